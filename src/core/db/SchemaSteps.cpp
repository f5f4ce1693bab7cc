#include "core/db/SchemaSteps.h"

#include "core/db/CarriedFigures.h"
#include "core/db/DatabaseFile.h"
#include "core/db/ImportLog.h"
#include "core/db/PeriodLines.h"
#include "core/db/QualityScores.h"
#include "core/db/Rollups.h"
#include "core/db/Schema.h"
#include "core/db/SearchTermLines.h"
#include "core/db/SqlConnection.h"
#include "core/db/SqlStatement.h"
#include "core/db/SqlTransaction.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

#include <string>

using namespace Qt::StringLiterals;

namespace {

// The network joins the identity, so a search and a content line of one keyword, ad and day
// are two lines. Relaxing a unique key cannot make two stored records collide.
void addNetworkToIdentity(SQLite::Database& db)
{
    SqlConnection::run(db, "DROP INDEX ixGoogleDaysIdentity");
    // The tree's ordered DISTINCT over the first four columns keeps using the index.
    SqlConnection::run(db,
                       "CREATE UNIQUE INDEX ixGoogleDaysIdentity ON tblGoogleDays "
                       "(Campaign, Adgroup, KeyWord, kwType, AdwordsTyp, CreativeId, GoogleDate)");
}

// Sums kept ahead by the import; a file with lines gets them built when it is first read. The
// sums answer every date range, so the date index only slowed the import down.
void addRollups(SQLite::Database& db)
{
    Rollups::create(db);
    SqlConnection::run(db, "DROP INDEX IF EXISTS ixGoogleDaysDate");
}

// Which figures each line's report carried; the lines stored before count as carrying them all,
// so that they show what they showed.
void addCarriedFigures(SQLite::Database& db)
{
    SqlConnection::run(db, std::string("ALTER TABLE tblGoogleDays ADD COLUMN ") + kCarriedColumn +
                               " INTEGER NOT NULL DEFAULT " + std::to_string(CarriedFigures::kAll));
    Rollups::addCarriedColumn(db);
}

// The state of the sums sees a line rewritten under its own id (a REPLACE, a delete and an
// insert): a checksum of what the sums read of each line, kept by the triggers.
void addRollupChecksums(SQLite::Database& db)
{
    Rollups::addChecksums(db);
}

int userVersion(SQLite::Database& db)
{
    return int(SqlStatement::queryInt64(db, "PRAGMA user_version"));
}

} // namespace

const std::vector<SchemaStep>& schemaSteps()
{
    static const std::vector<SchemaStep> steps = {
        {2, &addNetworkToIdentity},
        {3, &createImportLog},
        {4, &addRollups},
        {5, &addCarriedFigures},
        {6, &PeriodLines::create},
        {7, &addRollupChecksums},
        {8, &SearchTermLines::create},
        {9, &QualityScores::create},
    };
    return steps;
}

void applySchemaSteps(SQLite::Database& db, int from)
{
    for (const SchemaStep& step : schemaSteps()) {
        if (step.version <= from)
            continue;
        step.apply(db);
        SqlConnection::run(db, "PRAGMA user_version = " + std::to_string(step.version));
    }
}

Status upgradeSchema(SQLite::Database& db)
{
    if (userVersion(db) >= kSchemaVersion)
        return Status::success();
    try {
        // Taken before reading the version again: two programs opening an old file at once
        // upgrade it once.
        SqlTransaction tx(db.getHandle(), SqlTransaction::Mode::Immediate);
        tx.throwUnlessBegun();
        applySchemaSteps(db, userVersion(db));
        tx.commitOrThrow();
        return Status::success();
    } catch (const SQLite::Exception& e) {
        return Status::failure(u"It was made by an earlier version of Ventarel and could not be "
                               u"brought up to date. "_s +
                               engineErrorText(e));
    }
}
