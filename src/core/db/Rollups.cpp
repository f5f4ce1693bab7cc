#include "core/db/Rollups.h"

#include "core/db/CarriedFigures.h"
#include "core/db/DatabaseFile.h"
#include "core/db/LineSums.h"
#include "core/db/Schema.h"
#include "core/db/SqlConnection.h"
#include "core/db/SqlStatement.h"
#include "core/db/SqlTransaction.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace Rollups {

namespace {

// The ad groups' day sums of the lines an import adds, while the tables take them.
const char* const kDelta = "temp.tblRollupNewDays";

struct Key
{
    const char* column; // in the sum table
    const char* line;   // the value of a line it sums
    const char* delta;  // the same from a row of the ad groups' day sums
    bool text;
};

const Key kCampaign{"campaign", "TRIM(Campaign)", "campaign", true};
const Key kAdgroup{"adgroup", "TRIM(Adgroup)", "adgroup", true};
const Key kNetwork{"network", "TRIM(AdwordsTyp)", "network", true};
const Key kKeyword{"keyword", "TRIM(KeyWord)", nullptr, true};
const Key kKwType{"kwType", "TRIM(kwType)", nullptr, true};
const Key kDay{"day", "GoogleDate", "day", false};
const Key kMonth{"month", "substr(GoogleDate, 1, 7)", "substr(day, 1, 7)", false};

enum class Merge
{
    Sum,
    Max,
    Any // a mask of bits: set when any row has it
};

struct Measure
{
    const char* column;
    std::string line; // aggregate over the lines of a group
    Merge merge;
};

// The aggregate that merges a measure's column over rows of sums; sums add up, a maximum
// stays one unless the rows' maxima add up (the campaigns' budgets of a day).
std::string merged(const Measure& m, const std::string& column, bool maximaAdd = false)
{
    switch (m.merge) {
    case Merge::Any:
        return CarriedFigures::anyOf(column);
    case Merge::Max:
        if (!maximaAdd)
            return "MAX(" + column + ")";
        break;
    case Merge::Sum:
        break;
    }
    // TOTAL, not SUM: a sum too large for 64 bits becomes approximate instead of failing
    // every later read of the file.
    return "TOTAL(" + column + ")";
}

// Everything the grid and the chart compute their figures from. TOTAL, not SUM: a sum too large
// for 64 bits becomes approximate instead of failing every later read of the file.
const std::vector<Measure> kMeasures = {
    {"lines", "COUNT(*)", Merge::Sum},
    {"clicks", "TOTAL(Clicks)", Merge::Sum},
    {"impressions", "TOTAL(Impressions)", Merge::Sum},
    {"cost", "TOTAL(cost)", Merge::Sum},
    {"conv", "TOTAL(conv)", Merge::Sum},
    {"convValue", "TOTAL(ConvValue)", Merge::Sum},
    {"transactions", "TOTAL(Transactions)", Merge::Sum},
    {"posWeighted", "TOTAL(CASE WHEN Pos <> 0 THEN Pos * Impressions ELSE 0 END)", Merge::Sum},
    {"posImpressions", "TOTAL(CASE WHEN Pos <> 0 THEN Impressions ELSE 0 END)", Merge::Sum},
    {"posSum", "TOTAL(CASE WHEN Pos <> 0 THEN Pos ELSE 0 END)", Merge::Sum},
    {"posCount", "TOTAL(Pos <> 0)", Merge::Sum},
    {"cpcCount", "TOTAL(cpc <> 0)", Merge::Sum},
    {"maxCpcSum", "TOTAL(CASE WHEN MaxCpc > 0 THEN MaxCpc ELSE 0 END)", Merge::Sum},
    {"maxCpcCount", "TOTAL(MaxCpc > 0)", Merge::Sum},
    {"maxContentCpcSum", "TOTAL(CASE WHEN MaxContentCpc > 0 THEN MaxContentCpc ELSE 0 END)",
     Merge::Sum},
    {"maxContentCpcCount", "TOTAL(MaxContentCpc > 0)", Merge::Sum},
    // Which figures some line of the group carried: the others are unknown, not 0.
    {"carried", CarriedFigures::anyOf(kCarriedColumn), Merge::Any},
};
// The report repeats a campaign's daily budget on its lines: the largest of a day counts.
const Measure kBudget{"budget", "MAX(Budget)", Merge::Max};
// Whether a stored name carries surrounding blanks: the lines then match only trimmed.
const std::vector<Measure> kPadded = {
    {"lines", "COUNT(*)", Merge::Sum},
    {"campaignPadded", "MAX(length(Campaign) <> length(TRIM(Campaign)))", Merge::Max},
    {"adgroupPadded", "MAX(length(Adgroup) <> length(TRIM(Adgroup)))", Merge::Max},
    {"keywordPadded", "MAX(length(KeyWord) <> length(TRIM(KeyWord)))", Merge::Max},
    {"kwTypePadded", "MAX(length(kwType) <> length(TRIM(kwType)))", Merge::Max},
};

// Where the new rows of a table come from: a pass over the new lines, or the ad groups' day
// sums of the new lines (far fewer rows, and the coarser tables are their sums).
enum class Source
{
    Lines,
    AdgroupDays,
    CampaignDays
};

struct TableDef
{
    Table table;
    const char* name;
    std::vector<Key> keys;
    std::vector<Measure> measures;
    Source source;
};

std::vector<Measure> withBudget()
{
    std::vector<Measure> m = kMeasures;
    m.push_back(kBudget);
    return m;
}

const std::vector<TableDef>& tables()
{
    using S = Source;
    static const std::vector<TableDef> t = {
        {Table::Day, "tblRollupDay", {kDay}, withBudget(), S::CampaignDays},
        {Table::CampaignDay,
         "tblRollupCampaignDay",
         {kCampaign, kDay},
         withBudget(),
         S::AdgroupDays},
        {Table::CampaignMonth,
         "tblRollupCampaignMonth",
         {kCampaign, kMonth},
         kMeasures,
         S::AdgroupDays},
        {Table::AdgroupDay,
         "tblRollupAdgroupDay",
         {kCampaign, kAdgroup, kNetwork, kDay},
         withBudget(),
         S::Lines},
        {Table::AdgroupMonth,
         "tblRollupAdgroupMonth",
         {kCampaign, kAdgroup, kNetwork, kMonth},
         kMeasures,
         S::AdgroupDays},
        // Without the match type: a keyword's own lines are few enough to sum them.
        {Table::KeywordMonth,
         "tblRollupKeywordMonth",
         {kCampaign, kAdgroup, kNetwork, kKeyword, kMonth},
         kMeasures,
         S::Lines},
        {Table::Keywords,
         "tblRollupKeywords",
         {kCampaign, kAdgroup, kKeyword, kKwType},
         kPadded,
         S::Lines},
    };
    return t;
}

const TableDef& def(Table t)
{
    return tables()[size_t(t)];
}

std::string join(const std::vector<std::string>& parts, const char* sep)
{
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : sep) + p;
    return out;
}

// A temporary table is short: its statement is stored as a value, which the engine's length
// limit bounds.
std::string createSql(const TableDef& t, const std::string& name, bool temporary = false)
{
    std::vector<std::string> cols, keys;
    for (const Key& k : t.keys) {
        cols.push_back(std::string(k.column) +
                       (temporary ? (k.text ? " COLLATE NOCASE" : "")
                                  : (k.text ? " TEXT NOT NULL COLLATE NOCASE" : " TEXT NOT NULL")));
        keys.push_back(k.column);
    }
    for (const Measure& m : t.measures)
        cols.push_back(std::string(m.column) + (temporary ? "" : " NUMERIC NOT NULL DEFAULT 0"));
    cols.push_back("PRIMARY KEY (" + join(keys, ", ") + ")");
    return "CREATE TABLE " + name + " (\n  " + join(cols, ",\n  ") + "\n) WITHOUT ROWID";
}

// The grouped sums of the lines that where selects, in the table's column order.
std::string selectFromLines(const TableDef& t, const std::string& where)
{
    std::vector<std::string> cols, groups;
    for (const Key& k : t.keys) {
        cols.push_back(k.line);
        groups.push_back(std::string(k.line) + (k.text ? " COLLATE NOCASE" : ""));
    }
    for (const Measure& m : t.measures)
        cols.push_back(m.line);
    return "SELECT " + join(cols, ", ") + " FROM tblGoogleDays WHERE " + where + " GROUP BY " +
           join(groups, ", ");
}

// The grouped sums of a coarser table from the ad groups' day sums of the new lines.
std::string selectFromDelta(const TableDef& t)
{
    std::vector<std::string> cols, groups;
    for (const Key& k : t.keys) {
        cols.push_back(k.delta);
        groups.push_back(k.delta);
    }
    for (const Measure& m : t.measures)
        cols.push_back(merged(m, m.column));
    return "SELECT " + join(cols, ", ") + " FROM " + kDelta + " WHERE true GROUP BY " +
           join(groups, ", ");
}

// The root's days from the campaigns' days: sums add up, the campaigns' budgets too.
std::string selectDaysFromCampaigns(const std::string& where)
{
    std::vector<std::string> cols{"day"};
    for (const Measure& m : def(Table::Day).measures)
        cols.push_back(merged(m, m.column, true));
    return "SELECT " + join(cols, ", ") + " FROM tblRollupCampaignDay WHERE " + where +
           " GROUP BY day";
}

// The root's days straight from the lines, the budget taken per campaign and day.
std::string daysFromLines(const std::string& where)
{
    std::vector<std::string> sums;
    for (const Measure& m : def(Table::Day).measures)
        sums.push_back(merged(m, m.column, true));
    std::vector<std::string> inner{"GoogleDate AS day"};
    for (const Measure& m : def(Table::CampaignDay).measures)
        inner.push_back(m.line + " AS " + m.column);
    return "SELECT day, " + join(sums, ", ") + " FROM (SELECT " + join(inner, ", ") +
           " FROM tblGoogleDays WHERE " + where +
           " GROUP BY TRIM(Campaign) COLLATE NOCASE, GoogleDate) GROUP BY day";
}

std::string columnList(const TableDef& t)
{
    std::vector<std::string> cols;
    for (const Key& k : t.keys)
        cols.push_back(k.column);
    for (const Measure& m : t.measures)
        cols.push_back(m.column);
    return join(cols, ", ");
}

std::string upsertSql(const TableDef& t, const std::string& select)
{
    std::vector<std::string> keys, sets;
    for (const Key& k : t.keys)
        keys.push_back(k.column);
    for (const Measure& m : t.measures) {
        const std::string c = m.column;
        switch (m.merge) {
        case Merge::Sum:
            sets.push_back(c + " = " + c + " + excluded." + c);
            break;
        case Merge::Max:
            sets.push_back(c + " = max(" + c + ", excluded." + c + ")");
            break;
        case Merge::Any:
            sets.push_back(c + " = " + c + " | excluded." + c);
            break;
        }
    }
    return "INSERT INTO " + std::string(t.name) + " (" + columnList(t) + ") " + select +
           " ON CONFLICT (" + join(keys, ", ") + ") DO UPDATE SET " + join(sets, ", ");
}

// The state counts ids and checksums modulo a prime below 2^30, so that every product of two
// reduced values fits 64 bits and no sum of the engine ever overflows or turns approximate.
const std::string kModulus = "999999937";

// An integer's remainder, from 0 to the modulus.
std::string reduced(const std::string& value)
{
    const std::string p = kModulus;
    return "((" + value + ")%" + p + "+" + p + ")%" + p;
}

// What the sums read of a line: its names, its day and its figures.
constexpr const char* kCheckedTexts[] = {"Campaign", "Adgroup", "AdwordsTyp", "KeyWord",
                                         "kwType"};
constexpr const char* kCheckedFigures[] = {"Clicks", "Impressions", "cost",   "conv",
                                           "ConvValue", "Transactions", "Pos", "cpc",
                                           "MaxCpc", "MaxContentCpc", "Budget", "Carried"};

// The checksum of a line of row ("NEW.", "OLD." or "") in parts, each from 0 to the modulus:
// every value weighted by its column, and their sum multiplied by the line's id, so that
// figures moved from one id to another change it too. In parts, because a trigger's statement
// must stay shorter than the engine's length limit, which may be set low; short, because the
// triggers' text lives in every file. A figure counts by its whole part and its millionths (a
// real beyond 64 bits by a fixed value instead of an error); a name by its length and its first
// and last characters.
std::vector<std::string> checksumParts(const std::string& row)
{
    constexpr size_t kPartLength = 600;
    const std::string p = kModulus;
    std::vector<std::string> terms;
    // Small distinct primes: every term stays far below 2^63 before the one reduction.
    constexpr int kWeights[] = {3,  5,  7,  11, 13, 17, 19, 23, 29,
                                31, 37, 41, 43, 47, 53, 59, 61, 67};
    const auto add = [&](const std::string& value) {
        terms.push_back("(" + value + ")*" + std::to_string(kWeights[terms.size()]));
    };
    for (const char* c : kCheckedTexts) {
        const std::string v = row + c;
        add("length(" + v + ")*1009+ifnull(unicode(" + v + "),0)*31+ifnull(unicode(substr(" + v +
            ",-1)),0)");
    }
    add("CAST(replace(" + row + "GoogleDate,'-','')AS INT)");
    for (const char* c : kCheckedFigures) {
        const std::string v = row + c;
        add(v + "%" + p + "+" + v + "*1e6%" + p);
    }
    const std::string id = "(" + reduced(row + "GoogleDayId") + "+1)";
    std::vector<std::string> parts, some;
    size_t length = 0;
    for (const std::string& t : terms) {
        some.push_back(t);
        length += t.size();
        if (length > kPartLength || &t == &terms.back()) {
            parts.push_back(id + "*" + reduced(join(some, "+")) + "%" + p);
            some.clear();
            length = 0;
        }
    }
    return parts;
}

// The state as the sums are built: every counter at 0 on both sides, counting on.
const char* const kStateRestarts =
    "lines = 0, idSum = 0, checksum = 0, changes = 0, builtLines = 0, builtIdSum = 0, "
    "builtChecksum = 0, builtChanges = 0, counting = 1";

const std::string kTouchedDays = std::string("day IN (SELECT day FROM ") + kDelta + ")";

void execWithId(SQLite::Database& db, const std::string& sql, int64_t afterId)
{
    SqlStatement st(db, sql);
    st.bindInt64(1, afterId);
    st.step();
    st.throwIfFailed();
}

// Adds the lines above afterId to the sums.
void addLines(SQLite::Database& db, int64_t afterId, const std::function<void(int, int)>& step,
              int firstStep, int steps)
{
    const std::string newLines = "GoogleDayId > ?1";
    int n = firstStep;
    const auto next = [&] {
        if (step)
            step(n++, steps);
    };
    const TableDef& adgroupDays = def(Table::AdgroupDay);
    SqlConnection::run(db, "DROP TABLE IF EXISTS " + std::string(kDelta));
    SqlConnection::run(db, createSql(adgroupDays, kDelta, true));
    next();
    execWithId(db,
               "INSERT INTO " + std::string(kDelta) + " " + selectFromLines(adgroupDays, newLines),
               afterId);
    for (const TableDef& t : tables()) {
        if (t.source == Source::CampaignDays)
            continue;
        if (t.table != Table::AdgroupDay)
            next();
        if (t.table == Table::AdgroupDay)
            SqlConnection::run(
                db, upsertSql(t, "SELECT * FROM " + std::string(kDelta) + " WHERE true"));
        else if (t.source == Source::Lines)
            execWithId(db, upsertSql(t, selectFromLines(t, newLines)), afterId);
        else
            SqlConnection::run(db, upsertSql(t, selectFromDelta(t)));
    }
    next();
    const TableDef& day = def(Table::Day);
    SqlConnection::run(db, "DELETE FROM " + std::string(day.name) + " WHERE " + kTouchedDays);
    SqlConnection::run(db, "INSERT INTO " + std::string(day.name) + " (" + columnList(day) + ") " +
                               selectDaysFromCampaigns(kTouchedDays));
    SqlConnection::run(db, "DROP TABLE " + std::string(kDelta));
}

// The triggers that keep the state: the count, the ids and the checksum of the lines.
void createTriggers(SQLite::Database& db)
{
    const std::string p = kModulus;
    const auto change = [&](const char* row, bool add) {
        std::string steps;
        const std::vector<std::string> parts = checksumParts(row);
        for (size_t i = 0; i < parts.size(); ++i) {
            std::string sets = add ? "checksum=(checksum+" + parts[i] + ")%" + p
                                   : "checksum=(checksum-" + parts[i] + "+" + p + ")%" + p;
            if (i + 1 == parts.size()) {
                const std::string id = reduced(std::string(row) + "GoogleDayId");
                sets += add ? ",lines=lines+1,idSum=(idSum+" + id + ")%" + p
                            : ",lines=lines-1,idSum=(idSum-" + id + "+" + p + ")%" + p;
            }
            steps += "UPDATE tblRollupState SET " + sets + "; ";
        }
        return steps;
    };
    // An import counts its own lines (suspendCounting): its inserts then cost no trigger.
    const std::string when = " WHEN (SELECT counting FROM tblRollupState) BEGIN ";
    SqlConnection::run(db, "CREATE TRIGGER trgGoogleDaysInsert AFTER INSERT ON tblGoogleDays" +
                               when + change("NEW.", true) + "END");
    SqlConnection::run(db, "CREATE TRIGGER trgGoogleDaysDelete AFTER DELETE ON tblGoogleDays" +
                               when + change("OLD.", false) + "END");
    // An update by another program counts; the import's own are taken with its lines.
    SqlConnection::run(db, "CREATE TRIGGER trgGoogleDaysUpdate AFTER UPDATE ON tblGoogleDays" +
                               when + "UPDATE tblRollupState SET changes = changes + 1; END");
}

// How many of the three triggers the file has.
int countingTriggers(SQLite::Database& db)
{
    return int(SqlStatement::queryInt64(
        db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = "
            "'tblGoogleDays' AND name IN ('trgGoogleDaysInsert', 'trgGoogleDaysDelete', "
            "'trgGoogleDaysUpdate')"));
}

void dropTriggers(SQLite::Database& db)
{
    for (const char* name : {"trgGoogleDaysInsert", "trgGoogleDaysDelete", "trgGoogleDaysUpdate"})
        SqlConnection::run(db, std::string("DROP TRIGGER IF EXISTS ") + name);
}

// Both ways: every expected row is stored with the same figures, and nothing else is.
std::string differenceSql(const TableDef& t, const std::string& expected)
{
    std::vector<std::string> on, same;
    for (const Key& k : t.keys)
        on.push_back("s." + std::string(k.column) + " = e." + k.column);
    for (const Measure& m : t.measures) {
        const std::string s = "s." + std::string(m.column), e = "e." + std::string(m.column);
        same.push_back("abs(" + s + " - " + e + ") <= 1e-9 * max(abs(" + s + "), abs(" + e +
                       "), 1)");
    }
    return "SELECT (SELECT COUNT(*) FROM " + expected + ") - (SELECT COUNT(*) FROM " + t.name +
           "), (SELECT COUNT(*) FROM " + t.name + " s JOIN " + expected + " e ON " +
           join(on, " AND ") + " WHERE NOT (" + join(same, " AND ") + ")), " +
           "(SELECT COUNT(*) FROM " + t.name + " s JOIN " + expected + " e ON " +
           join(on, " AND ") + ")";
}

} // namespace

std::string lineAggregate(const std::string& column)
{
    for (const Measure& m : withBudget()) {
        if (column == m.column)
            return m.line;
    }
    return {};
}

const char* tableName(Table t)
{
    return def(t).name;
}

void create(SQLite::Database& db)
{
    for (const TableDef& t : tables())
        SqlConnection::run(db, createSql(t, t.name));
    // lines, idSum and changes follow the lines; the built* columns what the sums hold.
    SqlConnection::run(
        db, "CREATE TABLE tblRollupState (lines INTEGER NOT NULL, idSum INTEGER NOT NULL, "
            "changes INTEGER NOT NULL, builtLines INTEGER NOT NULL, "
            "builtIdSum INTEGER NOT NULL, builtChanges INTEGER NOT NULL)");
    // The sums of a file without lines are complete from the start.
    SqlConnection::run(db,
                       "INSERT INTO tblRollupState VALUES (0, 0, 0, "
                       "CASE WHEN EXISTS (SELECT 1 FROM tblGoogleDays) THEN -1 ELSE 0 END, 0, 0)");
}

void addChecksums(SQLite::Database& db)
{
    SqlConnection::run(db,
                       "ALTER TABLE tblRollupState ADD COLUMN checksum INTEGER NOT NULL DEFAULT 0");
    SqlConnection::run(
        db, "ALTER TABLE tblRollupState ADD COLUMN builtChecksum INTEGER NOT NULL DEFAULT 0");
    SqlConnection::run(db,
                       "ALTER TABLE tblRollupState ADD COLUMN counting INTEGER NOT NULL DEFAULT 1");
    dropTriggers(db);
    createTriggers(db);
    // The counts of an older file could not see a line rewritten under the same id: its sums
    // are built once more. Those of a file without lines are complete.
    SqlConnection::run(db,
                       "UPDATE tblRollupState SET checksum = 0, builtChecksum = CASE WHEN EXISTS "
                       "(SELECT 1 FROM tblGoogleDays) THEN -1 ELSE 0 END");
}

void addCarriedColumn(SQLite::Database& db)
{
    for (const TableDef& t : tables()) {
        const auto m = std::find_if(t.measures.begin(), t.measures.end(),
                                    [](const Measure& x) { return x.merge == Merge::Any; });
        if (m == t.measures.end())
            continue;
        SqlStatement has(db, "SELECT COUNT(*) FROM pragma_table_info(?) WHERE name = ?");
        has.bindView(1, t.name);
        has.bindView(2, m->column);
        const bool row = has.step();
        has.throwIfFailed();
        if (row && has.columnInt(0) > 0)
            continue; // made with the column by this version
        SqlConnection::run(db, std::string("ALTER TABLE ") + t.name + " ADD COLUMN " + m->column +
                                   " NUMERIC NOT NULL DEFAULT " +
                                   std::to_string(CarriedFigures::kAll));
    }
}

void dropCountingTriggers(SQLite::Database& db)
{
    dropTriggers(db);
}

void createCountingTriggers(SQLite::Database& db)
{
    dropTriggers(db);
    createTriggers(db);
}

bool suspendCounting(SQLite::Database& db)
{
    const bool counting =
        countingTriggers(db) == 3 &&
        int(SqlStatement::queryInt64(db, "SELECT counting FROM tblRollupState")) == 1;
    SqlConnection::run(db, "UPDATE tblRollupState SET counting = 0");
    return counting;
}

void addOwnLines(SQLite::Database& db, LineSums& sums, bool wasCounting)
{
    sums.writeTo(db);
    // Lines changed while nothing counted them are not known: the sums stay out of date.
    SqlConnection::run(db, wasCounting
                               ? "UPDATE tblRollupState SET counting = 1"
                               : "UPDATE tblRollupState SET counting = 1, builtChecksum = -1");
}

std::string upsertRowSql(Table t)
{
    const TableDef& d = def(t);
    const size_t count = d.keys.size() + d.measures.size();
    std::string marks = "?";
    for (size_t i = 1; i < count; ++i)
        marks += ",?";
    return upsertSql(d, "VALUES (" + marks + ")");
}

void refreshDays(SQLite::Database& db, std::string_view first, std::string_view last)
{
    const TableDef& day = def(Table::Day);
    const std::string range = "day BETWEEN ?1 AND ?2";
    for (const std::string& sql :
         {"DELETE FROM " + std::string(day.name) + " WHERE " + range,
          "INSERT INTO " + std::string(day.name) + " (" + columnList(day) + ") " +
              selectDaysFromCampaigns(range)}) {
        SqlStatement st(db, sql);
        st.bindView(1, first);
        st.bindView(2, last);
        st.step();
        st.throwIfFailed();
    }
}

int64_t lastLineId(SQLite::Database& db)
{
    return SqlStatement::queryInt64(db, "SELECT COALESCE(MAX(GoogleDayId), 0) FROM tblGoogleDays");
}

bool current(SQLite::Database& db)
{
    try {
        // Without its triggers (dropped with the lines, or by another program) nothing counts
        // the changes of the lines any more.
        SqlStatement q(db, "SELECT lines = builtLines AND idSum = builtIdSum AND "
                           "checksum = builtChecksum AND changes = builtChanges AND "
                           "counting = 1 FROM tblRollupState");
        return q.step() && q.columnInt(0) == 1 && countingTriggers(db) == 3;
    } catch (const SQLite::Exception&) {
        return false;
    }
}

Status rebuild(SQLite::Database& db, const std::function<void(int, int)>& step)
{
    try {
        SqlTransaction tx(db.getHandle());
        tx.throwUnlessBegun();
        // Triggers another program dropped count again from here on.
        dropTriggers(db);
        createTriggers(db);
        for (const TableDef& t : tables())
            SqlConnection::run(db, "DELETE FROM " + std::string(t.name));
        addLines(db, std::numeric_limits<int64_t>::min(), step, 1, rebuildSteps());
        // The counters restart, whatever changed them before.
        SqlConnection::run(db, std::string("UPDATE tblRollupState SET ") + kStateRestarts);
        tx.commitOrThrow();
        return Status::success();
    } catch (const SQLite::Exception& e) {
        return Status::failure(u"The sums of the database could not be built. "_s +
                               engineErrorText(e));
    }
}

int rebuildSteps()
{
    return int(tables().size());
}

void eraseAll(SQLite::Database& db)
{
    // Without triggers the engine erases the lines at once instead of one by one.
    dropTriggers(db);
    SqlConnection::run(db, "DELETE FROM tblGoogleDays");
    for (const TableDef& t : tables())
        SqlConnection::run(db, "DELETE FROM " + std::string(t.name));
    SqlConnection::run(db, std::string("UPDATE tblRollupState SET ") + kStateRestarts);
    createTriggers(db);
}

Status verify(SQLite::Database& db)
{
    try {
        if (!current(db))
            return Status::failure(u"The sums are not up to date with the lines."_s);
        const std::string all = "GoogleDayId IS NOT NULL";
        for (const TableDef& t : tables()) {
            const std::string fromLines =
                t.table == Table::Day ? daysFromLines(all) : selectFromLines(t, all);
            // The sums as the lines give them, once, keyed like the table for the joins.
            const std::string expected = "temp.tblRollupExpected";
            SqlConnection::run(db, "DROP TABLE IF EXISTS " + expected);
            SqlConnection::run(db, createSql(t, expected, true));
            SqlConnection::run(db,
                               "INSERT INTO " + expected + " (" + columnList(t) + ") " + fromLines);
            SqlStatement q(db, differenceSql(t, expected));
            q.step();
            q.throwIfFailed();
            const int64_t countDiff = q.columnInt64(0);
            const int64_t differing = q.columnInt64(1);
            const int64_t matched = q.columnInt64(2);
            q.reset();
            SqlConnection::run(db, "DROP TABLE " + expected);
            const int64_t stored =
                SqlStatement::queryInt64(db, "SELECT COUNT(*) FROM " + std::string(t.name));
            if (countDiff != 0 || differing != 0 || matched != stored)
                return Status::failure(
                    u"The sums in %1 differ from the lines: %2 of its %3 rows match."_s
                        .arg(QString::fromLatin1(t.name))
                        .arg(matched - differing)
                        .arg(stored));
        }
        return Status::success();
    } catch (const SQLite::Exception& e) {
        return Status::failure(u"The sums could not be compared with the lines. "_s +
                               engineErrorText(e));
    }
}

} // namespace Rollups
