#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace halvo::sqlite {

// Every failure throws SyncStoreError::database with SQLite's message as the detail.

class Statement;

class Connection {
public:
    enum class Mode { readWrite, readOnly };

    // Opens (and, read-write, creates) the file. Busy timeout in milliseconds.
    explicit Connection(const std::string &path, Mode mode = Mode::readWrite, int busyTimeoutMs = 5000);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void exec(std::string_view sql); // one or more statements without parameters
    Statement prepare(std::string_view sql);
    std::int64_t lastInsertRowID() const;
    int changes() const;
    sqlite3 *handle() const { return m_db; }
    // The whole text or blob of one row's column, copied straight out of the file's pages into
    // the string; nothing when the row is not there or holds no text.
    std::optional<std::string> readValue(const char *table, const char *column, std::int64_t row);

private:
    sqlite3 *m_db = nullptr;
};

class Statement {
public:
    Statement(sqlite3 *db, std::string_view sql);
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&) = delete;
    Statement(const Statement &) = delete;

    // Parameters are numbered from 1.
    Statement &bind(int index, std::string_view text);
    Statement &bind(int index, std::int64_t value);
    Statement &bind(int index, double value);
    Statement &bindBlob(int index, std::string_view bytes);
    Statement &bindNull(int index);

    bool step(); // true while a row is available; false when done
    void run(); // steps to the end
    void reset();

    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string_view text(int column) const; // valid until the next step
    std::string_view blob(int column) const;

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// BEGIN IMMEDIATE on construction; rolls back on destruction unless committed.
class Transaction {
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Connection &m_connection;
    bool m_done = false;
};

} // namespace halvo::sqlite
