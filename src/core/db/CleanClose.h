#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The record of a database as Ventarel left it after its last write: while the file still
// matches it, no other program, crash or copy has touched it, and it is used without reading
// it whole for damage. Kept in the preferences, one per file, so that the file itself is not
// written to hold it.
namespace CleanClose {

// What the record compares: the file's size, SQLite's file change counter and schema version
// (header bytes 24..27 and 60..63), and its modification time and inode, which change with any
// write, SQLite's or another program's.
struct FileMark
{
    int64_t size = 0;
    uint32_t changeCounter = 0;
    uint32_t schemaVersion = 0;
    int64_t modifiedNs = 0;
    uint64_t inode = 0;

    bool operator==(const FileMark&) const = default;
};

// The file's mark now; nullopt when it cannot be read or is no SQLite file.
std::optional<FileMark> markOf(const QString& path);

// Whether the record of path is there and the file still matches it.
bool matches(const QString& path);

// Records path as it is now, sound to the caller's knowledge; not while a journal beside it
// shows a write under way.
void take(const QString& path);

// Removes the record of path: from now on its next open checks it whole.
void forget(const QString& path);

// Held around a write: the record goes before the write starts and comes back once it has
// ended well, when the file was trusted before it.
class WriteScope
{
public:
    explicit WriteScope(const QString& path);
    ~WriteScope();
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

    // The write failed: the file is left to be checked on its next open.
    void failed() { m_trusted = false; }

private:
    QString m_path;
    bool m_trusted = false;
};

} // namespace CleanClose
