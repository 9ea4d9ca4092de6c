#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// A small persistent key-value store backed by one SQLite file. Each key (case-sensitive)
/// holds one int, float or string. Reads come from an in-memory copy loaded at Open (and again
/// by Refresh), so they are cheap enough for every frame; each write goes straight through to
/// the file and is durable when the call returns. Several processes may share one file: their
/// writes wait for each other, and KeepHigherInt / KeepHigherFloat decide against what the file
/// holds, never against a stale copy. Not thread-safe: use it from one thread.
class SettingsStore {
public:
    /// Opens `file`, creating its parent folders and the file itself as needed. Never returns
    /// null. Safe while other processes open or write the same file. A file that is not a
    /// database, fails SQLite's integrity check or holds some other schema is moved aside under a
    /// new name beside it (logged) and a fresh store starts at `file`. If no file can be used at
    /// all (an empty path, a folder, a file from a newer version of the store, which is left
    /// exactly as it is), logs why and returns a store that lives in memory only (IsPersistent()
    /// is false).
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file);

    /// Closes the file; every write has already reached it.
    ~SettingsStore();
    /// One store owns one connection to its file, so it cannot be copied.
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The int stored under `key`; `fallback` when the key is absent, or (with a log line on
    /// every such read) when it holds another type.
    int GetInt(std::string_view key, int fallback = 0) const;
    /// The float stored under `key`; `fallback` when absent or (logged) of another type.
    float GetFloat(std::string_view key, float fallback = 0) const;
    /// The string stored under `key`; `fallback` when absent or (logged) of another type.
    std::string GetString(std::string_view key, std::string fallback = {}) const;

    /// Stores `value` under `key`, replacing any earlier value of any type. Durable on return;
    /// if the file cannot be written, logs the key and SQLite's message and keeps the value in
    /// memory for this run.
    void SetInt(std::string_view key, int value);
    /// Like SetInt, for a float.
    void SetFloat(std::string_view key, float value);
    /// Like SetInt, for a string (any bytes, including quotes, semicolons and UTF-8).
    void SetString(std::string_view key, std::string_view value);

    /// Keeps the higher of `value` and the int stored under `key` (an absent key, or one holding
    /// another type, counts as 0), and returns the one now stored. In one transaction it reads
    /// the file itself, not the in-memory copy, so a higher value another process wrote since
    /// Open is never lowered; `value` is written only when strictly higher. The in-memory copy
    /// of `key` then holds what the file holds. A store that lives in memory only does the same
    /// against its copy. If the file cannot be used, logs why and keeps the higher of `value`
    /// and the in-memory value for this run.
    int KeepHigherInt(std::string_view key, int value);
    /// Like KeepHigherInt, for a float (`value` must not be NaN).
    float KeepHigherFloat(std::string_view key, float value);

    /// Brings the in-memory copy up to date with what other connections committed to the file
    /// since it was loaded. Costs one small query when nothing changed, which is the usual case.
    /// Keys whose last write failed keep their in-memory value. Returns whether it reloaded.
    bool Refresh();

    /// Whether `key` holds a value of any type.
    bool HasKey(std::string_view key) const;

    /// Whether writes reach a file; false for a store that fell back to memory at Open.
    bool IsPersistent() const { return db_ != nullptr; }

    /// Called after every write that reached the file: where the file itself does not last (the
    /// browser's file system), the platform copies it to lasting storage then. Empty: nothing.
    void SetAfterWrite(std::function<void()> afterWrite) { afterWrite_ = std::move(afterWrite); }

private:
    using Value = std::variant<int, float, std::string>;

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    // A null db makes a store that lives in memory only.
    SettingsStore(std::filesystem::path file, sqlite3* db, sqlite3_stmt* write);

    template <typename T>
    const T* Find(std::string_view key) const;
    void Set(std::string_view key, Value value);
    // False (with a log line) when the file did not take the value.
    bool WriteThrough(std::string_view key, const Value& value);
    // The write alone: false with SQLite's message in `error` when it failed.
    bool Upsert(std::string_view key, const Value& value, std::string& error);
    void NoteWritten(std::string_view key, bool written);
    template <typename T>
    T KeepHigher(std::string_view key, T value);
    template <typename T>
    T KeepHigherInMemory(std::string_view key, T value);
    // Runs the read, the comparison and the write in one immediate transaction; false when the
    // file could not be used (SQLite's message in `error`).
    template <typename T>
    bool KeepHigherInFile(std::string_view key, T value, T& kept, std::string& error);
    void LogWriteFailed(std::string_view key, std::string_view why) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* write_ = nullptr;
    ValueMap values_;
    // Keys whose last write did not reach the file: a reload must not drop their values.
    std::set<std::string, std::less<>> unsaved_;
    // PRAGMA data_version when the rows were last loaded; it moves when another connection commits.
    long long dataVersion_ = 0;
    std::function<void()> afterWrite_;
};

}  // namespace engine
