/*
 * Upgrades the layout of an open database by running, in ascending order, the steps its
 * user_version has not reached.
 */
#include "db/SchemaSteps.h"

#include "db/DatabaseFile.h"
#include "db/ImportLog.h"
#include "db/Schema.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Transaction.h>

#include <string>

using namespace Qt::StringLiterals;

const std::vector<SchemaStep>& schemaSteps()
{
    static const std::vector<SchemaStep> steps = {
        {3, &createImportLog},
    };
    return steps;
}

Status upgradeSchema(SQLite::Database& db)
{
    try {
        const int version = db.execAndGet("PRAGMA user_version").getInt();
        // A file with a higher user_version also passes here, without a write.
        if (version >= kSchemaVersion)
            return Status::success();
        SQLite::Transaction tx(db);
        for (const SchemaStep& step : schemaSteps()) {
            // The version read at the start decides: a file at 2 runs step 3, a file at 3 does
            // not.
            if (step.version > version)
                step.apply(db);
        }
        db.exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
        // Steps and new number are committed together; an exception before this rolls both back.
        tx.commit();
        return Status::success();
    } catch (const SQLite::Exception& e) {
        return Status::failure(u"It cannot be brought up to this version of Ventarel. "_s +
                               engineErrorText(e));
    }
}
