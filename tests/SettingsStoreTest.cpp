#include "engine/Log.h"
#include "engine/store/SettingsStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;
using ::testing::HasSubstr;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return bytes;
}

// Runs SQL on the file through a plain connection, the way some other program would.
void ExecSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Whether `name` is "settings.sqlite.corrupt-YYYYMMDD-HHMMSS", maybe with "-N" after it.
bool IsMovedAsideName(std::string_view name) {
    constexpr std::string_view kPrefix = "settings.sqlite.corrupt-";
    if (!name.starts_with(kPrefix)) return false;
    std::string shape(name.substr(kPrefix.size()));
    for (char& c : shape) c = std::isdigit(static_cast<unsigned char>(c)) != 0 ? '9' : c;
    const std::string kStamp = "99999999-999999";
    if (shape == kStamp) return true;
    return shape.starts_with(kStamp + "-") && shape.size() > kStamp.size() + 1 &&
           shape.find_first_not_of('9', kStamp.size() + 1) == std::string::npos;
}

std::vector<fs::path> MovedAsideFiles(const fs::path& folder) {
    std::vector<fs::path> moved;
    for (const fs::path& file : FilesIn(folder)) {
        if (IsMovedAsideName(file.filename().string())) moved.push_back(file);
    }
    return moved;
}

// Escapes the characters of a temp path that mean something in a death-test regex.
std::string RegexLiteral(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (std::string_view(".+*?()[]{}|^$\\").find(c) != std::string_view::npos) escaped += '\\';
        escaped += c;
    }
    return escaped;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tiderun-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path StoreFolder() const { return folder_ / "prefs"; }
    fs::path StorePath() const { return StoreFolder() / "settings.sqlite"; }

    fs::path folder_;
};

// ---------------------------------------------------------------------------------------------
// Reading and writing

TEST_F(SettingsStoreTest, ReadsBackEachTypeAndFallsBackForAbsentKeys) {
    auto store = SettingsStore::Open(StorePath());
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("best.gems.1", 17);
    store->SetFloat("music.volume", 0.75f);
    store->SetString("stage.last", "reef");

    EXPECT_EQ(store->GetInt("best.gems.1"), 17);
    EXPECT_EQ(store->GetFloat("music.volume"), 0.75f);
    EXPECT_EQ(store->GetString("stage.last"), "reef");
    EXPECT_TRUE(store->HasKey("best.gems.1"));

    EXPECT_FALSE(store->HasKey("best.gems.2"));
    EXPECT_EQ(store->GetInt("best.gems.2"), 0);
    EXPECT_EQ(store->GetInt("best.gems.2", -3), -3);
    EXPECT_EQ(store->GetFloat("swim.speed"), 0.0f);
    EXPECT_EQ(store->GetFloat("swim.speed", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("scene.next"), "");
    EXPECT_EQ(store->GetString("scene.next", "intro"), "intro");
}

TEST_F(SettingsStoreTest, KeysAreCaseSensitive) {
    auto store = SettingsStore::Open(StorePath());
    store->SetInt("Best", 1);
    store->SetInt("best", 2);
    EXPECT_EQ(store->GetInt("Best"), 1);
    EXPECT_EQ(store->GetInt("best"), 2);
    EXPECT_FALSE(store->HasKey("BEST"));
}

TEST_F(SettingsStoreTest, WriteReplacesTheValueAndItsTypeAlsoAfterReopen) {
    {
        auto store = SettingsStore::Open(StorePath());
        store->SetInt("scene.next", 1);
        store->SetInt("scene.next", 2);
        EXPECT_EQ(store->GetInt("scene.next"), 2);
        store->SetString("scene.next", "finale");
        EXPECT_EQ(store->GetString("scene.next"), "finale");
    }
    engine::LogCapture capture;
    auto reopened = SettingsStore::Open(StorePath());
    EXPECT_EQ(reopened->GetString("scene.next"), "finale");
    EXPECT_EQ(reopened->GetInt("scene.next", -1), -1);
    EXPECT_EQ(capture.Lines().size(), 1u) << "only the int read should complain";
}

TEST_F(SettingsStoreTest, ReadingAnotherTypeReturnsTheFallbackAndLogsOneLine) {
    struct Case {
        const char* stored;
        const char* asked;
    };
    const Case cases[] = {{"int", "float"},    {"int", "string"}, {"float", "int"},
                          {"float", "string"}, {"string", "int"}, {"string", "float"}};
    auto store = SettingsStore::Open(StorePath());
    store->SetInt("as.int", 5);
    store->SetFloat("as.float", 5.5f);
    store->SetString("as.string", "five");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " read as " + c.asked);
        const std::string key = std::string("as.") + c.stored;
        engine::LogCapture capture;
        const std::string_view asked = c.asked;
        if (asked == "int") {
            EXPECT_EQ(store->GetInt(key, 77), 77);
        } else if (asked == "float") {
            EXPECT_EQ(store->GetFloat(key, 7.5f), 7.5f);
        } else {
            EXPECT_EQ(store->GetString(key, "fallback"), "fallback");
        }
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0], "SETTINGS TYPE MISMATCH key '" + key + "': read as " + c.asked +
                                          " but stored as " + c.stored + "; returning the fallback");
        EXPECT_TRUE(store->HasKey(key));
    }
}

TEST_F(SettingsStoreTest, ValuesSurviveCloseAndReopenExactly) {
    using Value = std::variant<int, float, std::string>;
    const std::vector<std::pair<std::string, Value>> cases = {
        {"int.zero", 0},
        {"int.min", INT_MIN},
        {"int.max", INT_MAX},
        {"float.score", 125.43f},
        {"float.third", 1.0f / 3.0f},
        {"float.max", FLT_MAX},
        {"float.tiny", FLT_TRUE_MIN},
        {"float.negative.zero", -0.0f},
        {"float.infinite", INFINITY},
        {"string.empty", std::string()},
        {"string.quotes", std::string(R"(she said "it's 'fine'")")},
        {"string.sql", std::string("x'); DROP TABLE settings; --")},
        {"string.unicode", std::string("Grüße, 海, 🌊")},
        {"string.nul", std::string("before\0after", 12)},
        {"key with 'quotes'; and ü", std::string("odd keys work too")},
    };
    {
        auto store = SettingsStore::Open(StorePath());
        for (const auto& [key, value] : cases) {
            if (const int* i = std::get_if<int>(&value)) store->SetInt(key, *i);
            if (const float* f = std::get_if<float>(&value)) store->SetFloat(key, *f);
            if (const std::string* s = std::get_if<std::string>(&value)) store->SetString(key, *s);
        }
    }
    engine::LogCapture capture;
    auto store = SettingsStore::Open(StorePath());
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        if (const int* i = std::get_if<int>(&value)) {
            EXPECT_EQ(store->GetInt(key, 1), *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            const float read = store->GetFloat(key, 1.0f);
            EXPECT_EQ(read, *f);
            EXPECT_EQ(std::signbit(read), std::signbit(*f));
        } else {
            EXPECT_EQ(store->GetString(key, "?"), std::get<std::string>(value));
        }
    }
    EXPECT_THAT(capture.Lines(), ::testing::IsEmpty());
}

TEST_F(SettingsStoreTest, WritesReachTheFileBeforeTheStoreCloses) {
    auto writer = SettingsStore::Open(StorePath());
    writer->SetInt("best.gems.1", 9);
    writer->SetString("stage.last", "kelp");
    auto reader = SettingsStore::Open(StorePath());
    EXPECT_EQ(reader->GetInt("best.gems.1"), 9);
    EXPECT_EQ(reader->GetString("stage.last"), "kelp");
}

// ---------------------------------------------------------------------------------------------
// Opening

TEST_F(SettingsStoreTest, OpenCreatesMissingParentFolders) {
    const fs::path deep = folder_ / "a" / "b" / "c" / "settings.sqlite";
    {
        auto store = SettingsStore::Open(deep);
        EXPECT_TRUE(store->IsPersistent());
        store->SetInt("best.endless", 4100);
    }
    EXPECT_TRUE(fs::is_regular_file(deep));
    EXPECT_EQ(SettingsStore::Open(deep)->GetInt("best.endless"), 4100);
}

TEST_F(SettingsStoreTest, FallsBackToMemoryWhenNoFileCanBeMade) {
    // A regular file where the folder should be: no folder can be created there, even as root.
    const fs::path blocker = folder_ / "blocker";
    WriteBytes(blocker, "not a folder");
    const fs::path file = blocker / "settings.sqlite";

    engine::LogCapture capture;
    auto store = SettingsStore::Open(file);
    EXPECT_FALSE(store->IsPersistent());
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_THAT(capture.Lines()[0], HasSubstr("SETTINGS FILE UNAVAILABLE " + file.string()));
    EXPECT_THAT(capture.Lines()[0], HasSubstr("keeping settings in memory for this run"));

    store->SetInt("best.gems.1", 3);
    store->SetString("stage.last", "wreck");
    EXPECT_EQ(store->GetInt("best.gems.1"), 3);
    EXPECT_EQ(store->GetString("stage.last"), "wreck");
    EXPECT_EQ(capture.Lines().size(), 1u) << "writes to a memory store stay quiet";
    EXPECT_EQ(ReadBytes(blocker), "not a folder");
}

TEST_F(SettingsStoreTest, AnEmptyPathKeepsSettingsInMemoryAndSaysSo) {
    engine::LogCapture capture;
    auto store = SettingsStore::Open("");
    EXPECT_FALSE(store->IsPersistent()) << "not SQLite's temporary database, which vanishes at exit";
    EXPECT_EQ(capture.Lines(),
              (std::vector<std::string>{"SETTINGS FILE UNAVAILABLE \"\" (no file named); keeping settings "
                                        "in memory for this run, nothing will be saved"}));
}

struct BadFileCase {
    const char* name;
    std::function<void(const fs::path& file)> make;
    const char* reason;
};

void PrintTo(const BadFileCase& badFile, std::ostream* out) { *out << badFile.name; }

class SettingsStoreBadFileTest : public SettingsStoreTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(SettingsStoreBadFileTest, MovesTheFileAsideAndStartsFresh) {
    fs::create_directories(StoreFolder());
    GetParam().make(StorePath());
    const std::string original = ReadBytes(StorePath());
    const fs::path journal = StorePath().string() + "-journal";
    const bool hadJournal = fs::exists(journal);
    const std::string originalJournal = hadJournal ? ReadBytes(journal) : "";

    {
        engine::LogCapture capture;
        auto store = SettingsStore::Open(StorePath());
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_FALSE(store->HasKey("best.gems.1"));

        const std::vector<fs::path> moved = MovedAsideFiles(StoreFolder());
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(ReadBytes(moved[0]), original) << "the moved file must be kept untouched";
        if (hadJournal) {
            ASSERT_TRUE(fs::exists(moved[0].string() + "-journal"));
            EXPECT_EQ(ReadBytes(moved[0].string() + "-journal"), originalJournal);
            EXPECT_FALSE(fs::exists(journal));
        }

        ASSERT_EQ(capture.Lines().size(), 1u);
        const std::string& line = capture.Lines()[0];
        EXPECT_THAT(line, HasSubstr("SETTINGS FILE CORRUPT " + StorePath().string() + " ("));
        EXPECT_THAT(line, HasSubstr(GetParam().reason));
        EXPECT_THAT(line, HasSubstr("moved it to " + moved[0].string()));

        store->SetInt("best.gems.1", 12);
    }
    engine::LogCapture capture;
    auto reopened = SettingsStore::Open(StorePath());
    EXPECT_EQ(reopened->GetInt("best.gems.1"), 12);
    EXPECT_THAT(capture.Lines(), ::testing::IsEmpty());
    EXPECT_EQ(MovedAsideFiles(StoreFolder()).size(), 1u);
}

void MakeGarbage(const fs::path& file) {
    WriteBytes(file, RandomBytes(8192, 7));
    WriteBytes(file.string() + "-journal", RandomBytes(512, 8));
}

void MakeForeignDatabase(const fs::path& file) {
    ExecSql(file,
            "CREATE TABLE scores (id INTEGER PRIMARY KEY, name TEXT);"
            "INSERT INTO scores (name) VALUES ('someone else');");
}

// Our application id, so the file claims to be ours but its contents disagree.
constexpr const char* kClaimsToBeOurs = "PRAGMA application_id = 1413763667;";

void MakeWrongColumns(const fs::path& file) {
    ExecSql(file, std::string(kClaimsToBeOurs) +
                      "PRAGMA user_version = 1;"
                      "CREATE TABLE settings (name TEXT, data BLOB);");
}

void MakeNewerVersion(const fs::path& file) {
    ExecSql(file, std::string(kClaimsToBeOurs) +
                      "PRAGMA user_version = 2;"
                      "CREATE TABLE settings (key, type, value);");
}

void MakeDamagedPage(const fs::path& file) {
    {
        auto store = SettingsStore::Open(file);
        for (int i = 0; i < 50; ++i) store->SetInt("level." + std::to_string(i), i);
    }
    // Page 2 is the settings table's root; 0xFF is no valid b-tree page type.
    std::string bytes = ReadBytes(file);
    ASSERT_GE(bytes.size(), 8192u);
    std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\xff');
    WriteBytes(file, bytes);
}

// Two keys' bytes changed in place: every page is sound, but the table is no longer in key order,
// so a write looking up its key missed the old row and added a second one, and the value set was
// lost at the next start.
void MakeKeysOutOfOrder(const fs::path& file) {
    {
        auto store = SettingsStore::Open(file);
        store->SetInt("stage.a", 1);
        store->SetInt("stage.b", 2);
    }
    std::string bytes = ReadBytes(file);
    const std::size_t at = bytes.find("stage.a");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 6] = 'z';
    WriteBytes(file, bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsStoreBadFileTest,
                         ::testing::Values(BadFileCase{"GarbageBytes", MakeGarbage, "file is not a database"},
                                           BadFileCase{"ForeignSchema", MakeForeignDatabase,
                                                       "some other program's SQLite database"},
                                           BadFileCase{"WrongColumns", MakeWrongColumns, "columns (name, data)"},
                                           BadFileCase{"NewerVersion", MakeNewerVersion, "settings version 2"},
                                           BadFileCase{"DamagedPage", MakeDamagedPage, "integrity check"},
                                           BadFileCase{"KeysOutOfOrder", MakeKeysOutOfOrder,
                                                       "(it failed SQLite's integrity check: row not in PRIMARY KEY "
                                                       "order for settings)"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, TwoCorruptOpensInARowKeepBothMovedFiles) {
    fs::create_directories(StoreFolder());
    const std::string first = RandomBytes(4096, 1);
    const std::string second = RandomBytes(4096, 2);

    WriteBytes(StorePath(), first);
    SettingsStore::Open(StorePath());
    WriteBytes(StorePath(), second);
    SettingsStore::Open(StorePath());

    const std::vector<fs::path> moved = MovedAsideFiles(StoreFolder());
    ASSERT_EQ(moved.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(moved[0]), ReadBytes(moved[1])};
    EXPECT_THAT(contents, ::testing::UnorderedElementsAre(first, second));
}

TEST_F(SettingsStoreTest, RowsWithBadDataAreIgnoredWithALineNamingFileKeyAndField) {
    struct Case {
        const char* key;
        const char* type;
        const char* value;
        const char* complaint;
    };
    const Case cases[] = {
        {"text.as.int", "int", "'seven'", "field 'value' is not an integer"},
        {"huge.int", "int", "1099511627776", "field 'value' is out of int range"},
        {"int.as.float", "float", "3", "field 'value' is not a real number"},
        {"real.as.string", "string", "2.5", "field 'value' is not text"},
        {"odd.type", "colour", "1", "field 'type' is 'colour'"},
    };
    {
        auto store = SettingsStore::Open(StorePath());
        store->SetInt("good", 1);
    }
    std::string sql = "PRAGMA ignore_check_constraints = ON;";
    for (const Case& c : cases) {
        sql += std::string("INSERT INTO settings VALUES ('") + c.key + "', '" + c.type + "', " + c.value + ");";
    }
    ExecSql(StorePath(), sql);

    engine::LogCapture capture;
    auto store = SettingsStore::Open(StorePath());
    EXPECT_EQ(store->GetInt("good"), 1);
    EXPECT_THAT(MovedAsideFiles(StoreFolder()), ::testing::IsEmpty());
    ASSERT_EQ(capture.Lines().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_FALSE(store->HasKey(c.key));
        EXPECT_TRUE(capture.Contains("SETTINGS FILE " + StorePath().string() + ": ignored key '" + c.key +
                                     "': " + c.complaint));
    }
}

// ---------------------------------------------------------------------------------------------
// Write failures

using SettingsStoreDeathTest = SettingsStoreTest;

// Runs in a child process: it caps file sizes so SQLite hits "disk full", then lifts the cap.
[[noreturn]] void WriteIntoFullDiskAndExit(const fs::path& file) {
    auto store = SettingsStore::Open(file);
    store->SetInt("before", 1);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit original{};
    getrlimit(RLIMIT_FSIZE, &original);
    rlimit capped = original;
    capped.rlim_cur = 256 * 1024;
    setrlimit(RLIMIT_FSIZE, &capped);

    std::vector<std::string> lines;
    {
        engine::LogCapture capture;
        store->SetString("big", std::string(1024 * 1024, 'x'));
        lines = capture.Lines();
    }
    setrlimit(RLIMIT_FSIZE, &original);
    const bool keptInMemory = store->GetString("big").size() == 1024 * 1024;
    store->SetInt("after", 2);

    auto reopened = SettingsStore::Open(file);
    const bool fileIsConsistent =
        !reopened->HasKey("big") && reopened->GetInt("before") == 1 && reopened->GetInt("after") == 2;
    for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
    std::fprintf(stderr, "lines=%zu kept=%d consistent=%d\n", lines.size(), keptInMemory, fileIsConsistent);
    std::fflush(stderr);
    std::_Exit(0);
}

TEST_F(SettingsStoreDeathTest, FailedWriteLogsKeyAndSqliteMessageAndKeepsTheValueInMemory) {
    const std::string file = StorePath().string();
    EXPECT_EXIT(WriteIntoFullDiskAndExit(StorePath()), ::testing::ExitedWithCode(0),
                "SETTINGS WRITE FAILED key 'big' in " + RegexLiteral(file) +
                    ": [^;]+; keeping the new value in memory for this run\n"
                    "lines=1 kept=1 consistent=1");
}

// ---------------------------------------------------------------------------------------------
// Kill safety

struct WriterLine {
    std::string verb;
    std::string type;
    std::string key;
    std::string value;
};

std::optional<WriterLine> ParseWriterLine(const std::string& line) {
    std::istringstream in(line);
    WriterLine parsed;
    if (!(in >> parsed.verb >> parsed.type >> parsed.key)) return std::nullopt;
    in.get();
    std::getline(in, parsed.value);
    return parsed;
}

// The settings_writer tool as a child process whose stdout we read through a pipe.
class WriterProcess {
public:
    explicit WriterProcess(const fs::path& store) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            const std::string tool = TIDERUN_TOOLS_DIR "/settings_writer";
            execl(tool.c_str(), tool.c_str(), store.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        output_ = fds[0];
    }
    ~WriterProcess() {
        Kill();
        if (output_ >= 0) close(output_);
    }
    WriterProcess(const WriterProcess&) = delete;
    WriterProcess& operator=(const WriterProcess&) = delete;

    bool Started() const { return pid_ > 0 && output_ >= 0; }

    // Reads until the line "ready"; false if the writer died or went silent first.
    bool WaitUntilReady() {
        return WaitUntil([this] { return Contains(buffer_, "ready\n"); });
    }

    // Reads until the writer has reported `count` finished writes; false if it died or went
    // silent first. Counting writes instead of waiting a fixed time keeps a slow machine (a
    // sanitizer build under load) from killing the writer before it has written anything.
    bool WaitUntilWritten(int count) {
        return WaitUntil([this, count] { return CountOf(buffer_, "\nwrote ") >= count; });
    }

    // SIGKILLs the writer and returns every complete line it printed.
    std::vector<std::string> KillAndCollectLines() {
        Kill();
        while (ReadSome()) {}
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = buffer_.find('\n', start)) != std::string::npos; start = end + 1) {
            lines.push_back(buffer_.substr(start, end - start));
        }
        return lines;
    }

    // How the writer ended, as waitpid reported it.
    int WaitStatus() const { return status_; }

private:
    static bool Contains(const std::string& text, std::string_view part) {
        return text.find(part) != std::string::npos;
    }

    static int CountOf(const std::string& text, std::string_view part) {
        int count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
        return count;
    }

    template <class Done>
    bool WaitUntil(Done done) {
        for (;;) {
            if (done()) return true;
            pollfd poll_fd{output_, POLLIN, 0};
            // Generous: only a wedged writer ever reaches it, and then the test fails.
            if (poll(&poll_fd, 1, 10'000) <= 0 || !ReadSome()) return false;
        }
    }

    bool ReadSome() {
        char chunk[4096];
        const ssize_t got = read(output_, chunk, sizeof chunk);
        if (got <= 0) return false;
        buffer_.append(chunk, static_cast<std::size_t>(got));
        return true;
    }

    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    int output_ = -1;
    int status_ = 0;
    std::string buffer_;
};

std::string FloatText(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// What the store holds under `key`, written the way settings_writer prints values.
std::string StoredText(const SettingsStore& store, const std::string& type, const std::string& key) {
    if (!store.HasKey(key)) return "<absent>";
    if (type == "int") return std::to_string(store.GetInt(key));
    if (type == "float") return FloatText(store.GetFloat(key));
    return store.GetString(key);
}

struct KeyState {
    std::string type;
    std::string committed = "<absent>";
};

TEST_F(SettingsStoreTest, KilledWriterLeavesEveryKeyAtItsLastOrInFlightValue) {
    constexpr int kRounds = 20;
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMicros(0, 30'000);
    std::uniform_int_distribution<int> writesBeforeDelay(3, 5);
    std::map<std::string, KeyState> keys;
    int roundsKilledMidWrite = 0;
    int acknowledged = 0;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        WriterProcess writer(StorePath());
        ASSERT_TRUE(writer.Started());
        // Half the rounds count the delay from the start, so some kills land while opening; the
        // others from a few finished writes, so some kills land in the middle of later ones.
        if (round % 2 == 1) {
            ASSERT_TRUE(writer.WaitUntilReady());
            ASSERT_TRUE(writer.WaitUntilWritten(writesBeforeDelay(random)));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        const std::vector<std::string> lines = writer.KillAndCollectLines();
        ASSERT_TRUE(WIFSIGNALED(writer.WaitStatus()) && WTERMSIG(writer.WaitStatus()) == SIGKILL)
            << "the writer ended by itself; see its stderr";

        std::optional<WriterLine> inFlight;
        for (const std::string& line : lines) {
            if (line == "ready") continue;
            const std::optional<WriterLine> parsed = ParseWriterLine(line);
            ASSERT_TRUE(parsed.has_value()) << line;
            keys[parsed->key].type = parsed->type;
            if (parsed->verb == "writing") {
                inFlight = parsed;
            } else {
                ASSERT_EQ(parsed->verb, "wrote");
                keys[parsed->key].committed = parsed->value;
                inFlight.reset();
                ++acknowledged;
            }
        }
        if (inFlight) ++roundsKilledMidWrite;

        engine::LogCapture capture;
        auto store = SettingsStore::Open(StorePath());
        ASSERT_TRUE(store->IsPersistent());
        for (auto& [key, state] : keys) {
            const std::string stored = StoredText(*store, state.type, key);
            if (inFlight && inFlight->key == key && stored == inFlight->value) {
                state.committed = stored;
                continue;
            }
            EXPECT_EQ(stored, state.committed) << "key " << key;
        }
        EXPECT_THAT(capture.Lines(), ::testing::IsEmpty());
    }

    EXPECT_THAT(MovedAsideFiles(StoreFolder()), ::testing::IsEmpty());
    std::set<std::string> typesSeen;
    for (const auto& [key, state] : keys) {
        if (state.committed != "<absent>") typesSeen.insert(state.type);
    }
    EXPECT_EQ(typesSeen, (std::set<std::string>{"int", "float", "string"}));
    EXPECT_GT(roundsKilledMidWrite, 0) << "no kill landed during a write";
    EXPECT_GT(acknowledged, kRounds) << "the writer barely wrote anything";
}

// ---------------------------------------------------------------------------------------------
// The after-write hook (the browser build copies the file to lasting storage from it)

TEST_F(SettingsStoreTest, TheAfterWriteHookRunsOnceForEveryWriteThatReachedTheFile) {
    auto store = SettingsStore::Open(StorePath());
    ASSERT_TRUE(store->IsPersistent());
    std::vector<std::string> seenOnDisk;
    store->SetAfterWrite([&] {
        // By the time it runs the value is in the file: a second connection reads it.
        auto reader = SettingsStore::Open(StorePath());
        seenOnDisk.push_back(reader->GetString("name", "-") + std::to_string(reader->GetInt("level", -1)));
    });
    store->SetString("name", "gem");
    store->SetInt("level", 3);
    store->SetString("name", "pearl");
    EXPECT_EQ(seenOnDisk, (std::vector<std::string>{"gem-1", "gem3", "pearl3"}));

    engine::LogCapture quiet;  // the store says once that it keeps to memory
    auto inMemory = SettingsStore::Open("");
    ASSERT_FALSE(inMemory->IsPersistent());
    int calls = 0;
    inMemory->SetAfterWrite([&] { ++calls; });
    inMemory->SetInt("level", 1);
    EXPECT_EQ(calls, 0) << "nothing reached a file";
}

}  // namespace
