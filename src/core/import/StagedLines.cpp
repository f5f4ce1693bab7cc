#include "core/import/StagedLines.h"

#include "core/db/Columns.h"
#include "core/db/QualityScores.h"
#include "core/db/Schema.h"
#include "core/db/SqlConnection.h"

#include <sqlite3.h>

#include <QStringList>

#include <array>

using namespace Qt::StringLiterals;

namespace {

constexpr const char* kDropSql = "DROP TABLE IF EXISTS temp.vtrHeldLines";

QString columnNames()
{
    QStringList names;
    for (const ColumnDef& c : dataColumns())
        names << QString(c.name);
    return names.join(u',');
}

// ",QualityScore,ExpCtr,...": a line's Quality Score values, held after its line number.
QString qualityColumnNames()
{
    QString names;
    for (const QualityScores::ValueColumn& q : QualityScores::valueColumns())
        names += u',' + q.column;
    return names;
}

QString heldColumnNames()
{
    return columnNames() + u",LineNumber"_s + qualityColumnNames();
}

// Columns without a type keep each value as it was bound, for the table's own columns to
// convert as they always do; the statement stays short, as the engine's length limit wants.
QString createSql()
{
    return u"CREATE TEMP TABLE vtrHeldLines ("_s + heldColumnNames() + u")"_s;
}

QString holdSql()
{
    QStringList marks;
    for (int i = 0; i <= kDataColumnCount + QualityScores::kValueCount; ++i)
        marks << u"?"_s;
    return u"INSERT INTO temp.vtrHeldLines ("_s + heldColumnNames() + u") VALUES ("_s +
           marks.join(u',') + u')';
}

// In the identity index's order and collations; lines of equal identity in the order they
// were held, which the rowid counts.
QString sortedSql()
{
    QStringList order;
    for (const QString& name : QString::fromLatin1(kIdentityColumns).split(u", "_s)) {
        const bool text =
            dataColumns()[size_t(*columnIndex(QLatin1StringView(name.toLatin1())))].type ==
            ColumnType::Text;
        order << (text ? name + u" COLLATE NOCASE"_s : name);
    }
    order << u"rowid"_s;
    return u"SELECT LineNumber,"_s + columnNames() + qualityColumnNames() +
           u" FROM temp.vtrHeldLines ORDER BY "_s + order.join(u", "_s);
}

std::string utf8(const QString& sql)
{
    return sql.toStdString();
}

} // namespace

StagedLines::HeldTable::HeldTable(sqlite3* handle) : db(handle)
{
    // A table left by an import that ended without its destructor holds nothing of ours.
    rc = SqlConnection::exec(handle, kDropSql);
    if (rc == SQLITE_OK)
        rc = SqlConnection::exec(handle, utf8(createSql()));
}

StagedLines::HeldTable::~HeldTable()
{
    SqlConnection::exec(db, kDropSql);
}

StagedLines::StagedLines(sqlite3* handle)
    : m_db(handle), m_table(handle), m_hold(handle, utf8(holdSql())),
      m_sorted(handle, utf8(sortedSql())), m_empty(handle, "DELETE FROM temp.vtrHeldLines")
{
}

StagedLines::~StagedLines() = default;

int StagedLines::prepareStatus() const
{
    if (m_table.rc != SQLITE_OK)
        return m_table.rc;
    for (const SqlStatement* st : {&m_hold, &m_sorted, &m_empty}) {
        if (!st->ok())
            return st->failure().code;
    }
    return SQLITE_OK;
}

int StagedLines::hold()
{
    m_hold.step();
    const int rc = m_hold.ok() ? SQLITE_DONE : m_hold.failure().code;
    if (rc == SQLITE_DONE)
        ++m_held;
    else if ((rc & 0xff) != SQLITE_TOOBIG)
        fail(m_hold.failure());
    m_hold.reset();
    return rc;
}

StagedLines::Outcome StagedLines::fail(const EngineFailure& failure)
{
    m_failure = failure;
    m_reason = failure.userText();
    return Outcome::Failed;
}

bool StagedLines::store(LineStore& lines, const Sink& sink)
{
    bool ok = true;
    const RowSource row(m_sorted, 1, kSortedQualityColumn);
    while (ok && m_sorted.step()) {
        const Outcome o = lines.store(row);
        ok = o != Outcome::Failed;
        if (!ok) {
            m_failure = lines.failure();
            m_reason = lines.reason();
        }
        sink(o, m_sorted.columnInt64(0));
    }
    if (ok && !m_sorted.ok())
        ok = fail(m_sorted.failure()) != Outcome::Failed;
    m_sorted.reset();
    if (ok) {
        m_empty.step();
        if (!m_empty.ok())
            ok = fail(m_empty.failure()) != Outcome::Failed;
        m_empty.reset();
    }
    m_held = 0;
    return ok;
}
