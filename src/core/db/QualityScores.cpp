#include "core/db/QualityScores.h"

#include "core/db/SqlConnection.h"

#include <SQLiteCpp/Database.h>

using namespace Qt::StringLiterals;

namespace QualityScores {

const std::array<ValueColumn, kValueCount>& valueColumns()
{
    static const std::array<ValueColumn, kValueCount> columns = {{
        {Score, "QualityScore"_L1, "Quality Score"_L1},
        {ExpectedCtr, "ExpCtr"_L1, "Exp. CTR"_L1},
        {AdRelevance, "AdRelevance"_L1, "Ad relevance"_L1},
        {LandingPage, "LandingPageExp"_L1, "Landing page exp."_L1},
    }};
    return columns;
}

void create(SQLite::Database& db)
{
    // Keyed by the line it came with: it is stored exactly when its line is, so the first line
    // of an identity keeps its values as it keeps its figures, and a node's conditions on the
    // line's columns select its values through a join.
    SqlConnection::run(db, "CREATE TABLE tblQualityScores (\n"
                           "  LineId INTEGER NOT NULL,\n"
                           "  PeriodLine INTEGER NOT NULL,\n"
                           "  QualityScore INTEGER,\n"
                           "  ExpCtr TEXT,\n"
                           "  AdRelevance TEXT,\n"
                           "  LandingPageExp TEXT,\n"
                           "  Carried INTEGER NOT NULL,\n"
                           "  PRIMARY KEY (PeriodLine, LineId)\n"
                           ")");
}

const char* insertOrIgnoreSql()
{
    return "INSERT OR IGNORE INTO tblQualityScores (LineId, PeriodLine, QualityScore, ExpCtr, "
           "AdRelevance, LandingPageExp, Carried) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";
}

void eraseAll(SQLite::Database& db)
{
    SqlConnection::run(db, "DELETE FROM tblQualityScores");
}

} // namespace QualityScores
