#include "db/Migrations.h"

#include "db/DatabaseFile.h"
#include "db/Rollups.h"
#include "db/Schema.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Transaction.h>

#include <string>

using namespace Qt::StringLiterals;

namespace {

// Sums kept ahead by the import; they are built from the lines the first time they are read.
// The sums answer every date range, so the date index only slowed the import down.
void addRollups(SQLite::Database& db)
{
    Rollups::create(db);
    db.exec("DROP INDEX IF EXISTS ixGoogleDaysDate");
}

} // namespace

const std::vector<Migration>& migrations()
{
    static const std::vector<Migration> steps = {
        {4, addRollups},
    };
    return steps;
}

Status upgradeSchema(SQLite::Database& db)
{
    try {
        const int version = db.execAndGet("PRAGMA user_version").getInt();
        for (const Migration& m : migrations()) {
            if (m.version <= version)
                continue;
            SQLite::Transaction tx(db);
            m.apply(db);
            db.exec("PRAGMA user_version = " + std::to_string(m.version));
            tx.commit();
        }
        return Status::success();
    } catch (const SQLite::Exception& e) {
        return Status::failure(u"It could not be brought up to this version's format. "_s +
                               engineErrorText(e));
    }
}
