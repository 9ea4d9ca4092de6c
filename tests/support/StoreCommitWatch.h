#pragma once

// Tells whether anyone wrote to a settings file, from a SQLite connection of its own, the way
// another copy of the game would see it: PRAGMA data_version moves for a connection only when
// some other connection has committed a change to the file.

#include <sqlite3.h>

#include <filesystem>

namespace testing_support {

class StoreCommitWatch {
public:
    /// Starts watching `file`, which must already hold a settings store.
    explicit StoreCommitWatch(const std::filesystem::path& file) {
        sqlite3_open_v2(file.string().c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
        start_ = Version();
    }
    ~StoreCommitWatch() { sqlite3_close_v2(db_); }
    StoreCommitWatch(const StoreCommitWatch&) = delete;
    StoreCommitWatch& operator=(const StoreCommitWatch&) = delete;

    /// Whether a change was committed to the file since the watch began (-1 if it can't tell).
    int SawCommit() const {
        const long long now = Version();
        if (now < 0 || start_ < 0) return -1;
        return now != start_ ? 1 : 0;
    }

private:
    long long Version() const {
        sqlite3_stmt* statement = nullptr;
        long long version = -1;
        if (sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            version = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
        return version;
    }

    sqlite3* db_ = nullptr;
    long long start_ = -1;
};

}  // namespace testing_support
