#pragma once

struct sqlite3;

// The one transaction guard: it begins when made and rolls back when it goes out of scope
// unless commit() succeeded, so an early return or an exception leaves nothing half written.
class SqlTransaction
{
public:
    enum class Mode
    {
        Deferred,
        Immediate, // takes the write lock at once, so a busy file fails here, not midway
        Exclusive
    };

    // Never throws; beginCode() tells whether the transaction began.
    explicit SqlTransaction(sqlite3* db, Mode mode = Mode::Deferred);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    // For the code that reports engine failures as exceptions: throws SQLite::Exception when
    // the transaction did not begin.
    void throwUnlessBegun() const;

    // SQLITE_OK once begun.
    int beginCode() const { return m_beginCode; }
    bool active() const { return m_active; }

    // SQLITE_OK once committed; on a failure the transaction stays open for the rollback.
    int commit();
    // Throws SQLite::Exception when the commit fails (the destructor then rolls back).
    void commitOrThrow();
    // Gives the writes back. After a failed write the engine may have given the transaction
    // up without putting the file back; the read that follows plays the journal back, so the
    // file is whole again before anything goes on.
    void rollBack();

private:
    sqlite3* m_db;
    int m_beginCode = 0;
    bool m_active = false;
};
