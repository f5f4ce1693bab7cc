/*
 * Keeps a fingerprint of each database file in the user's settings and tells whether the file
 * still has it. WriteScope compares the file with its record, removes the record before the write,
 * and takes a new one at its end if the old one matched. The write must therefore be complete,
 * with its journal gone, when the scope is destroyed. markOf reads the file's state, while textOf
 * and markFromText carry it through one settings value.
 */
#include "core/db/CleanClose.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace CleanClose {

namespace {

const QString kGroup = u"cleanClose"_s;

QSettings store()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, u"Morrowell"_s, u"Ventarel"_s);
}

QString canonical(const QString& path)
{
    // Resolving links lets different paths to one file share a record. The canonical path is empty
    // for a missing file, so the absolute one stands in.
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QFileInfo(path).absoluteFilePath() : c;
}

// Keys cannot hold every character of a path; the path itself is kept in the value.
QString keyOf(const QString& canonicalPath)
{
    return kGroup + u'/' +
           QString::fromLatin1(
               QCryptographicHash::hash(canonicalPath.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// Needs at + 3 to lie within bytes. The cast through uint8_t keeps a byte of 0x80 or more from
// being sign-extended into the higher bits.
uint32_t bigEndian(const QByteArray& bytes, int at)
{
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

QString textOf(const FileMark& m, const QString& path)
{
    // The path comes last, so spaces in it cannot shift the five numbers before it.
    return u"%1 %2 %3 %4 %5 %6"_s.arg(m.size)
        .arg(m.changeCounter)
        .arg(m.schemaVersion)
        .arg(m.modifiedNs)
        .arg(m.inode)
        .arg(path);
}

std::optional<FileMark> markFromText(const QString& text)
{
    const QStringList parts = text.split(u' ');
    // No record reads as an empty text, which splits into one part and ends here. More than six
    // parts are fine: the path may hold spaces.
    if (parts.size() < 6)
        return std::nullopt;
    FileMark m;
    bool ok[5] = {};
    m.size = parts[0].toLongLong(&ok[0]);
    m.changeCounter = parts[1].toUInt(&ok[1]);
    m.schemaVersion = parts[2].toUInt(&ok[2]);
    m.modifiedNs = parts[3].toLongLong(&ok[3]);
    m.inode = parts[4].toULongLong(&ok[4]);
    for (bool b : ok) {
        if (!b)
            return std::nullopt;
    }
    return m;
}

// Records of files that are gone would pile up with every temporary database.
void dropRecordsOfMissingFiles(QSettings& s)
{
    s.beginGroup(kGroup);
    const QStringList keys = s.childKeys();
    for (const QString& key : keys) {
        // Takes everything from the sixth field on, so a path with spaces comes back whole.
        const QString path = s.value(key).toString().section(u' ', 5);
        if (!QFileInfo::exists(path))
            s.remove(key);
    }
    s.endGroup();
}

} // namespace

std::optional<FileMark> markOf(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st = {};
    // Checked before opening, since opening something like a named pipe could block.
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray header = f.read(100);
    // A database just created and still empty has no full header, and so no mark.
    if (header.size() < 100 || !header.startsWith("SQLite format 3"))
        return std::nullopt;
    FileMark m;
    m.size = st.st_size;
    m.changeCounter = bigEndian(header, 24);
    m.schemaVersion = bigEndian(header, 60);
    m.modifiedNs = int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    m.inode = st.st_ino;
    return m;
}

bool matches(const QString& path)
{
    const std::optional<FileMark> now = markOf(path);
    if (!now)
        return false;
    QSettings s = store();
    s.sync(); // another Ventarel may have recorded it since this process first read them
    const std::optional<FileMark> kept = markFromText(s.value(keyOf(canonical(path))).toString());
    return kept && *kept == *now;
}

void take(const QString& path)
{
    const QString file = canonical(path);
    // With a journal or write-ahead log present, the file alone may not be the database's whole
    // state. Any earlier record is dropped too.
    if (QFileInfo::exists(file + u"-journal"_s) || QFileInfo::exists(file + u"-wal"_s))
        return forget(path);
    const std::optional<FileMark> now = markOf(file);
    if (!now)
        return forget(path);
    QSettings s = store();
    dropRecordsOfMissingFiles(s);
    s.setValue(keyOf(file), textOf(*now, file));
    s.sync();
}

void forget(const QString& path)
{
    QSettings s = store();
    s.remove(keyOf(canonical(path)));
    s.sync();
}

WriteScope::WriteScope(const QString& path) : m_path(path)
{
    if (m_path.isEmpty())
        return; // a database kept in memory
    // The comparison has to come before forget, which removes the record it needs. If the program
    // dies during the write, no record is left and the next matches returns false.
    m_trusted = matches(m_path);
    forget(m_path);
}

WriteScope::~WriteScope()
{
    // Skipped after failed(), for a database in memory, and when the file did not match
    // beforehand: a write cannot vouch for a file that was in doubt.
    if (m_trusted)
        take(m_path);
}

} // namespace CleanClose
