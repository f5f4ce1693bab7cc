/*
 * Fills a fresh database with lines computed from a running number and a random generator with a
 * fixed seed. The number decides names and day, the generator the figures, so the same shape gives
 * the same lines each time. All lines go through one prepared statement inside one transaction.
 * Planner statistics and the summed tables follow after the commit, since both are derived from
 * the finished lines.
 */
#include "BenchDatabase.h"

#include "core/db/Columns.h"
#include "core/db/DatabaseFile.h"
#include "core/db/Rollups.h"
#include "core/import/LineValues.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <QDate>
#include <QFile>
#include <QStringList>

#include <random>

using namespace Qt::StringLiterals;

bool generateBenchDatabase(const QString& path, const BenchDbShape& s)
{
    QFile::remove(path);
    if (!createDatabaseFile(path).ok())
        return false;
    auto opened = openDatabaseFile(path);
    if (!opened)
        return false;
    SQLite::Database& db = *opened.value();
    // SQLite no longer waits for the disk after writes, which speeds up the filling. The setting
    // belongs to this connection and is not stored in the file.
    db.exec("PRAGMA synchronous = OFF");

    // Names and marks are collected in the same order, so parameter i belongs to dataColumns()[i -
    // 1]. The default loop below relies on this.
    QStringList names, marks;
    for (const ColumnDef& c : dataColumns()) {
        names << QString(c.name);
        marks << u"?"_s;
    }
    SQLite::Statement ins(db, (u"INSERT INTO tblGoogleDays ("_s + names.join(u',') +
                               u") VALUES ("_s + marks.join(u',') + u')')
                                  .toStdString());
    // Column indexes count from 0 and SQLite parameters from 1. The name must be a known column,
    // because the result is dereferenced unchecked.
    auto at = [](const char* name) { return *columnIndex(QLatin1StringView(name)) + 1; };
    const int cCampaign = at("Campaign"), cAdgroup = at("Adgroup"), cKeyword = at("KeyWord"),
              cType = at("kwType"), cNet = at("AdwordsTyp"), cDate = at("GoogleDate"),
              cClicks = at("Clicks"), cImps = at("Impressions"), cCost = at("cost"),
              cCpc = at("cpc"), cPos = at("Pos"), cConv = at("conv"), cValue = at("ConvValue"),
              cCtr = at("ctr"), cBudget = at("Budget"), cMaxCpc = at("MaxCpc"),
              cTrans = at("Transactions"), cMonth = at("GoogleMonth"), cWeek = at("GoogleWeek");
    const char* types[] = {"Broad", "Phrase", "Exact"};
    // By default 20 * 10 * 50 * 3 = 30,000, so 1,000,000 lines make 33 full rounds and a third of
    // another.
    const int keywordTypes = s.campaigns * s.adgroups * s.keywords * s.kwTypes;
    const QDate first(s.firstYear, 1, 1);
    std::mt19937 rng(20070301);

    SQLite::Transaction tx(db);
    for (int n = 0; n < s.lines; ++n) {
        // For n = 30,001, kt is 1 in round 1 and the day offset is 11 + 1 = 12, 13 January. As 11
        // and 365 share no factor, days repeat for a keyword type only after 365 rounds.
        const int kt = n % keywordTypes;
        // Day (n / keywordTypes * 11 + kt) mod 365 keeps every (keyword type, day) unique.
        const QDate day = first.addDays((n / keywordTypes * 11 + kt) % 365);
        // Type, keyword, ad group and campaign are the digits of kt, fastest first. With the
        // default shape, kt = 10,986 gives type 0, keyword 12, ad group 3 and campaign 7.
        const int type = kt % s.kwTypes;
        const int keyword = kt / s.kwTypes % s.keywords;
        const int adgroup = kt / (s.kwTypes * s.keywords) % s.adgroups;
        const int campaign = kt / (s.kwTypes * s.keywords * s.adgroups);
        // SQLite refuses new bindings on a statement that has been stepped and not reset. Clearing
        // leaves NULLs, so the loop gives each column 0 or an empty text before the real values
        // overwrite some of them.
        ins.reset();
        ins.clearBindings();
        for (int i = 1; i <= int(names.size()); ++i) {
            const ColumnType t = dataColumns()[i - 1].type;
            if (t == ColumnType::Number)
                ins.bind(i, 0);
            else
                ins.bind(i, "");
        }
        const int imps = int(rng() % 5000);
        // At most one click per 20 impressions: 4,999 impressions allow 0 to 249. The + 1 keeps
        // the divisor above zero.
        const int clicks = imps ? int(rng() % (imps / 20 + 1)) : 0;
        const long long cpc = clicks ? 50'000 + rng() % 2'000'000 : 0;
        const int conv = clicks ? int(rng() % (clicks / 10 + 1)) : 0;
        ins.bind(cCampaign, ("Campaign "_L1 + QString::number(campaign)).toStdString());
        ins.bind(cAdgroup, ("Group "_L1 + QString::number(adgroup)).toStdString());
        ins.bind(cKeyword, ("keyword "_L1 + QString::number(keyword)).toStdString());
        ins.bind(cType, types[type]);
        ins.bind(cNet, keyword % 5 == 4 ? "Content Only" : "Search Only");
        ins.bind(cDate, day.toString(Qt::ISODate).toStdString()); // ISO day text
        ins.bind(cImps, imps);
        ins.bind(cClicks, clicks);
        ins.bind(cCpc, static_cast<int64_t>(cpc));
        ins.bind(cCost, static_cast<int64_t>(cpc * clicks));
        ins.bind(cCtr, imps ? double(clicks) / imps : 0.0);
        ins.bind(cPos, imps ? 1.0 + double(rng() % 80) / 10.0 : 0.0);
        ins.bind(cConv, conv);
        ins.bind(cValue, double(conv) * double(rng() % 10000) / 100.0);
        ins.bind(cTrans, conv ? int(rng() % (conv + 1)) : 0);
        ins.bind(cBudget, static_cast<int64_t>(50'000'000 + 10'000'000 * (campaign % 5)));
        ins.bind(cMaxCpc, static_cast<int64_t>(cpc ? cpc + 500'000 : 0));
        // Month and week texts come from the same day as GoogleDate, so the three columns agree.
        const LineValues::DayTexts texts =
            LineValues::dayTexts({day.year(), day.month(), day.day()});
        ins.bind(cMonth, texts.month);
        ins.bind(cWeek, texts.week);
        ins.exec();
    }
    tx.commit();
    db.exec("ANALYZE");
    // As an import leaves the file: the sums match the lines.
    return Rollups::rebuild(db).ok();
}
