#include "engine/store/SettingsStore.h"

#include "engine/LocalTime.h"
#include "engine/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using StoredValue = std::variant<int, float, std::string>;

// "TDRS" in the file header tells our settings file from any other SQLite database.
constexpr int kApplicationId = 0x54445253;
constexpr int kSchemaVersion = 1;
// A second copy of the game briefly holding the file should delay a write, not fail it.
constexpr int kBusyTimeoutMs = 1000;
// Some of SQLite's waits at open do not go through the busy timeout (a log being recovered,
// the switch to WAL while another copy reads): such an open is tried again after a pause.
constexpr int kOpenAttempts = 8;
constexpr std::chrono::milliseconds kOpenRetryPause{50};
// Indexed like StoredValue's alternatives; these names are also what the file stores.
constexpr std::array<const char*, 3> kTypeNames = {"int", "float", "string"};
// SQLite keeps these beside the database; they belong to it and travel with it.
constexpr std::array<const char*, 3> kSideFileSuffixes = {"-wal", "-journal", "-shm"};

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DatabasePtr = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

struct Row {
    std::string key;
    StoredValue value;
};

// Why a file could not be used. A fault in its contents means the file is moved aside and
// replaced; a fault in reaching it (permissions, locks, missing folders) leaves it alone, and
// so does a file from a newer version of the game, which that version still wants. A busy
// file is tried again.
struct OpenProblem {
    std::string reason;
    bool fileIsBad = false;
    bool busy = false;
};

struct OpenedFile {
    DatabasePtr db;
    StatementPtr write;
    std::vector<Row> rows;
    long long dataVersion = 0;
    OpenProblem problem;  // Meaningful only when db is null.
};

template <typename T>
constexpr std::size_t IndexOf() {
    if constexpr (std::is_same_v<T, int>) return 0;
    if constexpr (std::is_same_v<T, float>) return 1;
    return 2;
}

template <typename T>
constexpr const char* TypeName() {
    static_assert(std::is_same_v<std::variant_alternative_t<IndexOf<T>(), StoredValue>, T>);
    return kTypeNames[IndexOf<T>()];
}

std::string Quoted(std::string_view key) { return "'" + std::string(key) + "'"; }

// Log lines are single lines; SQLite's check reports span several.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

OpenProblem ProblemFrom(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    std::string reason = OneLine(db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return {std::move(reason), primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT, IsBusy(rc)};
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

OpenedFile Failed(OpenProblem problem) {
    OpenedFile failed;
    failed.problem = std::move(problem);
    return failed;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

int Prepare(sqlite3* db, const char* sql, StatementPtr& statement) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    statement.reset(raw);
    return rc;
}

// Runs a query whose answer is the first column of its first row.
template <typename T>
int QuerySingle(sqlite3* db, const char* sql, T& answer) {
    StatementPtr statement;
    int rc = Prepare(db, sql, statement);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_OK : rc;
    if constexpr (std::is_same_v<T, int>) {
        answer = sqlite3_column_int(statement.get(), 0);
    } else {
        answer = ColumnText(statement.get(), 0);
    }
    return SQLITE_OK;
}

// Judges the header ourselves, so SQLite never opens a file that is not a database: it would
// take a -journal beside it for its own and roll it back or delete it.
std::optional<OpenProblem> CheckHeader(const fs::path& file) {
    std::error_code error;
    if (!fs::exists(file, error) || fs::file_size(file, error) == 0 || error) return std::nullopt;
    constexpr std::string_view kMagic("SQLite format 3\0", 16);
    std::ifstream in(file, std::ios::binary);
    std::string header(kMagic.size(), '\0');
    in.read(header.data(), static_cast<std::streamsize>(header.size()));
    if (!in) return std::nullopt;  // Unreadable: SQLite will say why.
    if (header != kMagic) return OpenProblem{"file is not a database", true};
    return std::nullopt;
}

std::optional<OpenProblem> CheckIntegrity(sqlite3* db) {
    std::string verdict;
    // The full check, not the quick one: only it sees keys out of order, and in such a table a
    // write misses the old row of its key and adds a second one, so the value set is lost.
    // The table holds a few dozen rows, so the full check costs nothing worth noticing.
    const int rc = QuerySingle(db, "PRAGMA integrity_check(1)", verdict);
    if (rc != SQLITE_OK) return ProblemFrom(db, rc);
    if (verdict != "ok") return OpenProblem{"it failed SQLite's integrity check: " + OneLine(verdict), true};
    return std::nullopt;
}

// Runs inside CheckOrCreateSchema's transaction.
std::optional<OpenProblem> CreateSchema(sqlite3* db) {
    // No CHECK constraints: integrity_check enforces them, so one odd row would condemn the whole
    // file. Rows are validated where they are loaded instead.
    const std::string sql =
        "CREATE TABLE settings (key TEXT NOT NULL PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)"
        "  WITHOUT ROWID;"
        "PRAGMA application_id = " +
        std::to_string(kApplicationId) +
        ";"
        "PRAGMA user_version = " +
        std::to_string(kSchemaVersion) + ";";
    if (const int rc = Exec(db, sql.c_str()); rc != SQLITE_OK) return ProblemFrom(db, rc);
    return std::nullopt;
}

std::optional<OpenProblem> CheckColumns(sqlite3* db) {
    StatementPtr statement;
    int rc = Prepare(db, "SELECT name FROM pragma_table_info('settings') ORDER BY cid", statement);
    if (rc != SQLITE_OK) return ProblemFrom(db, rc);
    std::string columns;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        columns += (columns.empty() ? "" : ", ") + ColumnText(statement.get(), 0);
    }
    if (rc != SQLITE_DONE) return ProblemFrom(db, rc);
    if (columns == "key, type, value") return std::nullopt;
    if (columns.empty()) return OpenProblem{"it has no settings table", true};
    return OpenProblem{"its settings table has columns (" + columns + ") instead of (key, type, value)", true};
}

std::optional<OpenProblem> CheckOrCreateSchemaInTransaction(sqlite3* db) {
    int objects = 0;
    int applicationId = 0;
    int version = 0;
    for (auto [sql, answer] :
         {std::pair{"SELECT count(*) FROM sqlite_master", &objects}, std::pair{"PRAGMA application_id", &applicationId},
          std::pair{"PRAGMA user_version", &version}}) {
        if (const int rc = QuerySingle(db, sql, *answer); rc != SQLITE_OK) return ProblemFrom(db, rc);
    }
    if (objects == 0 && applicationId == 0 && version == 0) return CreateSchema(db);
    if (applicationId != kApplicationId) {
        return OpenProblem{"it is some other program's SQLite database, not a settings store", true};
    }
    const std::string versions =
        "settings version " + std::to_string(version) + ", this build reads version " + std::to_string(kSchemaVersion);
    if (version > kSchemaVersion) {
        return OpenProblem{"it was written by a newer version of the game: " + versions + "; left it untouched", false};
    }
    if (version != kSchemaVersion) {
        return OpenProblem{"it has settings version " + std::to_string(version) + " but this build reads version " +
                               std::to_string(kSchemaVersion),
                           true};
    }
    return CheckColumns(db);
}

// Judges the schema, and makes it in a new file, in one immediate transaction: a second copy
// of the game opening the same new file at the same moment waits here, then finds the schema
// the first one made instead of making it again. A kill mid-way leaves an empty file, never a
// half-made one that would look foreign on the next start.
std::optional<OpenProblem> CheckOrCreateSchema(sqlite3* db) {
    if (const int rc = Exec(db, "BEGIN IMMEDIATE"); rc != SQLITE_OK) return ProblemFrom(db, rc);
    std::optional<OpenProblem> problem = CheckOrCreateSchemaInTransaction(db);
    if (!problem) {
        if (const int rc = Exec(db, "COMMIT"); rc != SQLITE_OK) problem = ProblemFrom(db, rc);
    }
    if (problem) Exec(db, "ROLLBACK");
    return problem;
}

// SQLite opens for reading a file whose header asks for a newer file format (its write version
// past 2) but refuses every write to it. Found at the open, such a file keeps the run in memory,
// saying so once, instead of every later write failing while the store claims to be saved. The
// check writes a row and takes it back, leaving nothing behind.
std::optional<OpenProblem> CheckWritable(sqlite3* db) {
    int rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) {
        rc = Exec(db,
                  "INSERT INTO settings (key, type, value) VALUES (char(1) || 'write check', 'int', 0) "
                  "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    }
    std::optional<OpenProblem> problem;
    if (rc != SQLITE_OK) {
        problem = ProblemFrom(db, rc);
        problem->reason = "it cannot be written: " + problem->reason;
    }
    Exec(db, "ROLLBACK");
    return problem;
}

// A row's value, or what is wrong with the row.
struct DecodedValue {
    std::optional<StoredValue> value;
    std::string fault;
};

DecodedValue Fault(std::string fault) { return {std::nullopt, std::move(fault)}; }

DecodedValue DecodeValue(sqlite3_stmt* row, std::string_view type) {
    const int storage = sqlite3_column_type(row, 2);
    if (type == kTypeNames[0]) {
        if (storage != SQLITE_INTEGER) return Fault("field 'value' is not an integer");
        const sqlite3_int64 value = sqlite3_column_int64(row, 2);
        if (value < INT_MIN || value > INT_MAX) return Fault("field 'value' is out of int range");
        return {static_cast<int>(value), {}};
    }
    if (type == kTypeNames[1]) {
        if (storage != SQLITE_FLOAT) return Fault("field 'value' is not a real number");
        return {static_cast<float>(sqlite3_column_double(row, 2)), {}};
    }
    if (type == kTypeNames[2]) {
        if (storage != SQLITE_TEXT) return Fault("field 'value' is not text");
        return {ColumnText(row, 2), {}};
    }
    return Fault("field 'type' is '" + std::string(type) + "', not int, float or string");
}

// What the file holds under one key (key, type, value as LoadRows reads them), or what is wrong.
std::optional<OpenProblem> ReadRow(sqlite3* db, std::string_view key, std::optional<DecodedValue>& row) {
    StatementPtr statement;
    int rc = Prepare(db, "SELECT key, type, value FROM settings WHERE key = ?1", statement);
    if (rc != SQLITE_OK) return ProblemFrom(db, rc);
    sqlite3_bind_text(statement.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) {
        row = DecodeValue(statement.get(), ColumnText(statement.get(), 1));
        rc = sqlite3_step(statement.get());
    }
    if (rc != SQLITE_DONE) return ProblemFrom(db, rc);
    return std::nullopt;
}

std::optional<OpenProblem> LoadRows(sqlite3* db, const fs::path& file, std::vector<Row>& rows) {
    StatementPtr statement;
    int rc = Prepare(db, "SELECT key, type, value FROM settings", statement);
    if (rc != SQLITE_OK) return ProblemFrom(db, rc);
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        std::string key = ColumnText(statement.get(), 0);
        DecodedValue decoded = DecodeValue(statement.get(), ColumnText(statement.get(), 1));
        if (decoded.value) {
            rows.push_back({std::move(key), std::move(*decoded.value)});
        } else {
            LogWarning("SETTINGS FILE " + file.string() + ": ignored key " + Quoted(key) + ": " + decoded.fault);
        }
    }
    if (rc != SQLITE_DONE) return ProblemFrom(db, rc);
    return std::nullopt;
}

// A connection that waits out brief locks and syncs every commit; a problem if none opens.
std::variant<DatabasePtr, OpenProblem> Connect(const fs::path& file) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.string().c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DatabasePtr db(raw);
    if (rc != SQLITE_OK) return ProblemFrom(db.get(), rc);
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // Until the file is known to be ours, closing must not checkpoint a -wal into it: a newer
    // version's file is left exactly as it was. OpenDatabase lifts this once the file is ours.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (sqlite3_db_readonly(db.get(), "main") == 1) return OpenProblem{"the file is read-only", false};
    // WAL with synchronous=FULL: each commit is fsynced into the log before the write returns,
    // so a kill or power cut keeps every key at its last written value, and recovery drops a
    // torn commit whole.
    sqlite3_exec(db.get(), "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    return db;
}

// Runs only after the checks: switching a foreign file to WAL would rewrite its header.
std::optional<OpenProblem> UseWriteAheadLog(sqlite3* db) {
    if (const int rc = sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        return ProblemFrom(db, rc);
    }
    // Settings change a few times per level; checkpointing often keeps the -wal file small on
    // a phone instead of letting it grow to SQLite's default of about 4 MB.
    sqlite3_exec(db, "PRAGMA wal_autocheckpoint = 64", nullptr, nullptr, nullptr);
    return std::nullopt;
}

std::optional<OpenProblem> PrepareUpsert(sqlite3* db, StatementPtr& upsert) {
    const int rc = Prepare(db,
                           "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                           upsert);
    if (rc != SQLITE_OK) return ProblemFrom(db, rc);
    return std::nullopt;
}

std::optional<OpenProblem> ReadDataVersion(sqlite3* db, long long& version) {
    int answer = 0;
    if (const int rc = QuerySingle(db, "PRAGMA data_version", answer); rc != SQLITE_OK) return ProblemFrom(db, rc);
    version = answer;
    return std::nullopt;
}

OpenedFile OpenDatabaseOnce(const fs::path& file) {
    if (auto problem = CheckHeader(file)) return Failed(std::move(*problem));
    auto connected = Connect(file);
    if (auto* problem = std::get_if<OpenProblem>(&connected)) return Failed(std::move(*problem));
    DatabasePtr db = std::move(std::get<DatabasePtr>(connected));
    for (auto step : {CheckIntegrity, CheckOrCreateSchema, UseWriteAheadLog, CheckWritable}) {
        if (auto problem = step(db.get())) return Failed(std::move(*problem));
    }
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    OpenedFile opened;
    if (auto problem = ReadDataVersion(db.get(), opened.dataVersion)) return Failed(std::move(*problem));
    if (auto problem = LoadRows(db.get(), file, opened.rows)) return Failed(std::move(*problem));
    if (auto problem = PrepareUpsert(db.get(), opened.write)) return Failed(std::move(*problem));
    opened.db = std::move(db);
    return opened;
}

OpenedFile OpenDatabase(const fs::path& file) {
    OpenedFile opened = OpenDatabaseOnce(file);
    for (int attempt = 1; attempt < kOpenAttempts && opened.db == nullptr && opened.problem.busy; ++attempt) {
        std::this_thread::sleep_for(kOpenRetryPause);
        opened = OpenDatabaseOnce(file);
    }
    return opened;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    return fs::path(file.string() + std::string(suffix));
}

bool NameTaken(const fs::path& candidate) {
    std::error_code ignored;
    if (fs::exists(candidate, ignored)) return true;
    for (const char* suffix : kSideFileSuffixes) {
        if (fs::exists(WithSuffix(candidate, suffix), ignored)) return true;
    }
    return false;
}

fs::path FreeCorruptName(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + LocalTimeText("%Y%m%d-%H%M%S");
    fs::path candidate = base;
    for (int attempt = 2; NameTaken(candidate); ++attempt) {
        candidate = base + "-" + std::to_string(attempt);
    }
    return candidate;
}

// Moves the file and its side files to one fresh name. Every side file must go too: a -wal
// left behind would be replayed into the fresh store.
std::error_code MoveAside(const fs::path& file, const fs::path& target) {
    std::error_code error;
    fs::rename(file, target, error);
    if (error) return error;
    for (const char* suffix : kSideFileSuffixes) {
        const fs::path side = WithSuffix(file, suffix);
        if (!fs::exists(side, error)) continue;
        fs::rename(side, WithSuffix(target, suffix), error);
        if (error) return error;
    }
    return {};
}

std::string MismatchLine(std::string_view key, const char* asked, std::size_t storedIndex, std::string_view outcome) {
    return "SETTINGS TYPE MISMATCH key " + Quoted(key) + ": read as " + asked + " but stored as " +
           kTypeNames[storedIndex] + "; " + std::string(outcome);
}

void LogInMemoryFallback(const fs::path& file, std::string_view reason) {
    const std::string name = file.empty() ? "\"\"" : file.string();
    LogError("SETTINGS FILE UNAVAILABLE " + name + " (" + std::string(reason) +
             "); keeping settings in memory for this run, nothing will be saved");
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::Open(const fs::path& file) {
    auto inMemory = [&] { return std::unique_ptr<SettingsStore>(new SettingsStore(file, nullptr, nullptr)); };
    // SQLite reads an empty name as "a temporary database", which would vanish at exit unseen.
    if (file.empty()) {
        LogInMemoryFallback(file, "no file named");
        return inMemory();
    }
    std::error_code error;
    // SQLite would only say "unable to open database file".
    if (fs::is_directory(file, error)) {
        LogInMemoryFallback(file, "it is a folder, not a file");
        return inMemory();
    }
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
    if (error) {
        LogInMemoryFallback(file, "cannot create its folder: " + error.message());
        return inMemory();
    }
    OpenedFile opened = OpenDatabase(file);
    if (opened.db == nullptr && opened.problem.fileIsBad) {
        const fs::path target = FreeCorruptName(file);
        if (const std::error_code moveError = MoveAside(file, target)) {
            LogInMemoryFallback(file, opened.problem.reason + "; moving it aside failed: " + moveError.message());
            return inMemory();
        }
        LogWarning("SETTINGS FILE CORRUPT " + file.string() + " (" + opened.problem.reason + "); moved it to " +
                   target.string() + " and started fresh settings");
        opened = OpenDatabase(file);
    }
    if (opened.db == nullptr) {
        LogInMemoryFallback(file, opened.problem.reason);
        return inMemory();
    }
    std::unique_ptr<SettingsStore> store(new SettingsStore(file, opened.db.release(), opened.write.release()));
    for (Row& row : opened.rows) store->values_.insert_or_assign(std::move(row.key), std::move(row.value));
    store->dataVersion_ = opened.dataVersion;
    return store;
}

SettingsStore::SettingsStore(fs::path file, sqlite3* db, sqlite3_stmt* write)
    : file_(std::move(file)), db_(db), write_(write) {}

SettingsStore::~SettingsStore() {
    sqlite3_finalize(write_);
    sqlite3_close_v2(db_);
}

template <typename T>
const T* SettingsStore::Find(std::string_view key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return nullptr;
    if (const T* value = std::get_if<T>(&found->second)) return value;
    LogWarning(MismatchLine(key, TypeName<T>(), found->second.index(), "returning the fallback"));
    return nullptr;
}

int SettingsStore::GetInt(std::string_view key, int fallback) const {
    const int* value = Find<int>(key);
    return value != nullptr ? *value : fallback;
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
    const float* value = Find<float>(key);
    return value != nullptr ? *value : fallback;
}

std::string SettingsStore::GetString(std::string_view key, std::string fallback) const {
    const std::string* value = Find<std::string>(key);
    return value != nullptr ? *value : std::move(fallback);
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::SetInt(std::string_view key, int value) { Set(key, value); }

void SettingsStore::SetFloat(std::string_view key, float value) {
    assert(!std::isnan(value) && "SQLite turns NaN into NULL, so a NaN setting cannot be stored");
    Set(key, value);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void SettingsStore::Set(std::string_view key, Value value) {
    auto found = values_.find(key);
    if (found == values_.end()) {
        found = values_.emplace(std::string(key), std::move(value)).first;
    } else {
        found->second = std::move(value);
    }
    if (db_ == nullptr) return;
    NoteWritten(found->first, WriteThrough(found->first, found->second));
}

void SettingsStore::NoteWritten(std::string_view key, bool written) {
    if (written) {
        if (const auto found = unsaved_.find(key); found != unsaved_.end()) unsaved_.erase(found);
        if (afterWrite_ && db_ != nullptr) afterWrite_();
    } else {
        unsaved_.emplace(key);
    }
}

void SettingsStore::LogWriteFailed(std::string_view key, std::string_view why) const {
    LogError("SETTINGS WRITE FAILED key " + Quoted(key) + " in " + file_.string() + ": " + std::string(why) +
             "; keeping the new value in memory for this run");
}

bool SettingsStore::WriteThrough(std::string_view key, const Value& value) {
    std::string error;
    const bool written = Upsert(key, value, error);
    if (!written) LogWriteFailed(key, error);
    return written;
}

bool SettingsStore::Upsert(std::string_view key, const Value& value, std::string& error) {
    assert(key.size() <= INT_MAX);
    sqlite3_bind_text(write_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(write_, 2, kTypeNames[value.index()], -1, SQLITE_STATIC);
    if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_int(write_, 3, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
        sqlite3_bind_double(write_, 3, static_cast<double>(*real));
    } else {
        const std::string& text = std::get<std::string>(value);
        assert(text.size() <= INT_MAX);
        sqlite3_bind_text(write_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    const bool written = sqlite3_step(write_) == SQLITE_DONE;
    if (!written) error = sqlite3_errmsg(db_);
    sqlite3_reset(write_);
    sqlite3_clear_bindings(write_);
    return written;
}

int SettingsStore::KeepHigherInt(std::string_view key, int value) { return KeepHigher(key, value); }

float SettingsStore::KeepHigherFloat(std::string_view key, float value) {
    assert(!std::isnan(value) && "NaN is never higher than anything, and SQLite cannot store it");
    return KeepHigher(key, value);
}

template <typename T>
T SettingsStore::KeepHigher(std::string_view key, T value) {
    if (db_ == nullptr) return KeepHigherInMemory(key, value);
    // A key this run failed to save offers its in-memory value again, so the file catches up.
    T offered = value;
    if (unsaved_.find(key) != unsaved_.end()) {
        const auto found = values_.find(key);
        if (const T* mine = found != values_.end() ? std::get_if<T>(&found->second) : nullptr) {
            offered = std::max(offered, *mine);
        }
    }
    T kept{};
    std::string error;
    if (KeepHigherInFile(key, offered, kept, error)) {
        NoteWritten(key, true);
        return kept;
    }
    LogWriteFailed(key, error);
    NoteWritten(key, false);
    return KeepHigherInMemory(key, value);
}

template <typename T>
T SettingsStore::KeepHigherInMemory(std::string_view key, T value) {
    const auto found = values_.find(key);
    const T* stored = found != values_.end() ? std::get_if<T>(&found->second) : nullptr;
    if (found != values_.end() && stored == nullptr) {
        LogWarning(MismatchLine(key, TypeName<T>(), found->second.index(), "counting it as 0"));
    }
    const T current = stored != nullptr ? *stored : T{};
    if (!(value > current)) return current;
    if (found == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        found->second = value;
    }
    return value;
}

template <typename T>
bool SettingsStore::KeepHigherInFile(std::string_view key, T value, T& kept, std::string& error) {
    // Immediate: from the read to the write no other process can change the key.
    if (Exec(db_, "BEGIN IMMEDIATE") != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    std::optional<DecodedValue> row;
    if (const auto problem = ReadRow(db_, key, row)) {
        error = problem->reason;
        Exec(db_, "ROLLBACK");
        return false;
    }
    if (row && !row->value) {
        LogWarning("SETTINGS FILE " + file_.string() + ": ignored key " + Quoted(key) + ": " + row->fault);
    }
    const std::optional<StoredValue> inFile = row ? row->value : std::nullopt;
    const T* stored = inFile ? std::get_if<T>(&*inFile) : nullptr;
    if (inFile && stored == nullptr) LogWarning(MismatchLine(key, TypeName<T>(), inFile->index(), "counting it as 0"));
    const bool higher = value > (stored != nullptr ? *stored : T{});
    if (higher && !Upsert(key, value, error)) {
        Exec(db_, "ROLLBACK");
        return false;
    }
    if (Exec(db_, higher ? "COMMIT" : "ROLLBACK") != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        Exec(db_, "ROLLBACK");
        return false;
    }
    // The in-memory copy of the key now says what the file says (absent stays as it was: only
    // a key this run failed to save can be in memory but not in the file, and those skip this).
    if (higher) {
        values_.insert_or_assign(std::string(key), value);
    } else if (inFile) {
        values_.insert_or_assign(std::string(key), *inFile);
    }
    kept = higher ? value : (stored != nullptr ? *stored : T{});
    return true;
}

bool SettingsStore::Refresh() {
    if (db_ == nullptr) return false;
    long long version = 0;
    std::vector<Row> rows;
    // The version first: rows read after it are at least that new, so nothing is missed.
    if (auto problem = ReadDataVersion(db_, version); problem || version == dataVersion_) {
        if (problem) LogWarning("SETTINGS FILE " + file_.string() + ": could not check for changes: " + problem->reason);
        return false;
    }
    if (auto problem = LoadRows(db_, file_, rows)) {
        LogWarning("SETTINGS FILE " + file_.string() + ": could not reload: " + problem->reason);
        return false;
    }
    dataVersion_ = version;
    for (Row& row : rows) {
        if (unsaved_.find(row.key) != unsaved_.end()) continue;
        values_.insert_or_assign(std::move(row.key), std::move(row.value));
    }
    return true;
}

}  // namespace engine
