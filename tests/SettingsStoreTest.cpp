/*
 * Exercises the settings store from outside: through its public calls, through the raw bytes and
 * SQL of its file, and through child processes that write, race or get killed. The fixture gives a
 * test its own temporary folder, and a log capture placed around a step shows which complaints
 * that step produced. Helpers plant broken, foreign or locked files first; a test then opens the
 * store, checks whether it is persistent, and often opens the same path again to learn what really
 * reached the disk. The process tests talk to two command line tools over pipes and redirected
 * files, and compare what the tools reported with what the file holds afterwards.
 */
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
#include <tuple>
#include <variant>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;
using ::testing::HasSubstr;

// Goes through stream buffer iterators, which skip no whitespace and stop at no NUL, so two
// results can be compared byte for byte. A file that cannot be opened comes back as an empty
// string, so a comparison alone does not prove that the file exists.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncates what was there, so a shorter text leaves no old tail behind. An output stream creates
// no folders, which is why tests that plant a file create its folder first.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The standard fixes the output sequence of mt19937, so one seed gives the same bytes on every run
// and a failure can be repeated. Different seeds are used where two files must be told apart.
std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return bytes;
}

// Runs SQL on the file through a plain connection, the way some other program would.
void ExecSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper alone, not from the test that called it; that is
    // also why the helper returns void.
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message must be copied before sqlite3_free releases the buffer it lives in. SQLite
    // leaves the pointer null on success, and a std::string cannot be built from null.
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    // Closes before the result is asserted, so a failing statement does not leave a connection
    // holding a lock on the file the test opens next.
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Directory iteration has no defined order, so the paths are sorted to make an index such as
// moved[0] mean the same on every run. Throws if the folder does not exist.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Whether `name` is "settings.sqlite.corrupt-YYYYMMDD-HHMMSS", maybe with "-N" after it.
bool IsMovedAsideName(std::string_view name) {
    // Each digit is turned into 9 so that one comparison checks the whole shape:
    // "12345678-123456-2" becomes "99999999-999999-9". The stamp is 15 characters, so the optional
    // number starts at index 16. A moved "-journal" companion fails there on its "j" and is not
    // counted as a second moved file.
    constexpr std::string_view kPrefix = "settings.sqlite.corrupt-";
    if (!name.starts_with(kPrefix)) return false;
    std::string shape(name.substr(kPrefix.size()));
    for (char& c : shape) c = std::isdigit(static_cast<unsigned char>(c)) != 0 ? '9' : c;
    const std::string kStamp = "99999999-999999";
    if (shape == kStamp) return true;
    // The length check is needed because a bare trailing dash leaves nothing after index 16, and
    // find_first_not_of would then report npos as if digits had been found.
    return shape.starts_with(kStamp + "-") && shape.size() > kStamp.size() + 1 &&
           shape.find_first_not_of('9', kStamp.size() + 1) == std::string::npos;
}

// Looks at file names alone, so what a moved file holds is for the caller to compare. The result
// keeps the sorted order of FilesIn.
std::vector<fs::path> MovedAsideFiles(const fs::path& folder) {
    std::vector<fs::path> moved;
    for (const fs::path& file : FilesIn(folder)) {
        if (IsMovedAsideName(file.filename().string())) moved.push_back(file);
    }
    return moved;
}

// Escapes the characters of a temp path that mean something in a death-test regex.
std::string RegexLiteral(const std::string& text) {
    // A path ending in "settings.sqlite" becomes "settings\.sqlite", so the dot matches a dot
    // instead of any character. The backslash itself is in the list too, or an escape in the input
    // would change meaning.
    std::string escaped;
    for (char c : text) {
        if (std::string_view(".+*?()[]{}|^$\\").find(c) != std::string_view::npos) escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// Owns one fresh folder per test, so tests can run side by side without meeting each other's
// files. The store's own folder lies one level deeper and is not created here: Open has to create
// it, or a test does so before planting a file.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place and creates the folder, so it needs a
        // writable buffer, and the finished name is read back from the same string.
        std::string pattern = (fs::temp_directory_path() / "tiderun-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        // The overload with an error code does not throw for a file system error, so a failed
        // cleanup cannot turn a passed test into a failed one.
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
    // Covers the three value types and, for absent keys, both forms of each getter: the default
    // fallback (0, 0.0f or an empty string) and one the caller names. The non-default fallbacks
    // show that the argument is really returned.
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

// "BEST" was not written under that spelling, so HasKey would find it only if lookups folded case.
// The two differing values show that "Best" and "best" are separate entries and not one
// overwritten entry.
TEST_F(SettingsStoreTest, KeysAreCaseSensitive) {
    auto store = SettingsStore::Open(StorePath());
    store->SetInt("Best", 1);
    store->SetInt("best", 2);
    EXPECT_EQ(store->GetInt("Best"), 1);
    EXPECT_EQ(store->GetInt("best"), 2);
    EXPECT_FALSE(store->HasKey("BEST"));
}

// The inner scope closes the first store before the file is opened again, so the second half reads
// what was saved and not what the first object had in memory.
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
    // The int 2 stored earlier must be gone along with its type: the key is a string now, so an
    // int read gets the fallback -1 and one log line. The string read before it matches the type
    // and stays quiet.
    EXPECT_EQ(reopened->GetInt("scene.next", -1), -1);
    EXPECT_EQ(capture.Lines().size(), 1u) << "only the int read should complain";
}

TEST_F(SettingsStoreTest, ReadingAnotherTypeReturnsTheFallbackAndLogsOneLine) {
    struct Case {
        const char* stored;
        const char* asked;
    };
    // The three stored types, each read as the two others, make the six possible mismatches.
    const Case cases[] = {{"int", "float"},    {"int", "string"}, {"float", "int"},
                          {"float", "string"}, {"string", "int"}, {"string", "float"}};
    auto store = SettingsStore::Open(StorePath());
    store->SetInt("as.int", 5);
    store->SetFloat("as.float", 5.5f);
    store->SetString("as.string", "five");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " read as " + c.asked);
        // The stored type's name doubles as the end of the key, so "float" leads to "as.float",
        // which was written above the loop.
        const std::string key = std::string("as.") + c.stored;
        // Begins anew for each case, which is what makes the expected count exactly one line.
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
        // A read of the wrong type must not remove or convert the entry.
        EXPECT_TRUE(store->HasKey(key));
    }
}

TEST_F(SettingsStoreTest, ValuesSurviveCloseAndReopenExactly) {
    using Value = std::variant<int, float, std::string>;
    // Picks values that a careless round trip would change: the ends of the int range, a third
    // that has no exact decimal form, the smallest subnormal float, infinity, text with quotes and
    // SQL in it, and a string with a NUL inside. That last one needs its length given (6 + 1 + 5 =
    // 12), since the constructor would otherwise stop at the NUL.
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
            // A variant holds one alternative at a time, so exactly one of these three writes runs
            // per entry.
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
            // The fallbacks 1, 1.0f and "?" differ from all the stored values, so a lost row
            // cannot pass by returning its fallback.
            EXPECT_EQ(store->GetInt(key, 1), *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            const float read = store->GetFloat(key, 1.0f);
            EXPECT_EQ(read, *f);
            // Negative zero compares equal to zero, so the sign has to be checked on its own.
            EXPECT_EQ(std::signbit(read), std::signbit(*f));
        } else {
            EXPECT_EQ(store->GetString(key, "?"), std::get<std::string>(value));
        }
    }
    EXPECT_THAT(capture.Lines(), ::testing::IsEmpty());
}

// The writer stays open while the reader loads the file, so the values can be seen only if each
// write was committed before its call returned, and the reader can open only if no lock was left
// behind.
TEST_F(SettingsStoreTest, WritesReachTheFileBeforeTheStoreCloses) {
    auto writer = SettingsStore::Open(StorePath());
    writer->SetInt("best.gems.1", 9);
    writer->SetString("stage.last", "kelp");
    auto reader = SettingsStore::Open(StorePath());
    EXPECT_EQ(reader->GetInt("best.gems.1"), 9);
    EXPECT_EQ(reader->GetString("stage.last"), "kelp");
}

// ---------------------------------------------------------------------------------------------
// Keeping the best

struct KeepHigherCase {
    // One offer to a best and its expected outcome. Numbers are doubles so that one row can serve
    // both the int and the float run, because small whole numbers and quarters are exact in either
    // type. The text in name also becomes the end of the key, so rows must not share a name.
    const char* name;
    std::optional<std::variant<int, float, std::string>> stored;  // nothing: the key is absent
    double offered;
    double kept;   // returned, and then read back
    bool written;  // whether the offer replaced what was stored
    // True where the stored value has another type, so the offer must log exactly one mismatch
    // line.
    bool complains;
};

// A best is written only when strictly higher than what is stored; absent counts as 0, and a
// value of another type (bad data: the game only ever stores one type under a key) as 0 too.
class SettingsStoreKeepHigherTest : public SettingsStoreTest,
                                    public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

// Runs the whole table four times: int or float, against a file or in memory. Each row has its own
// key, so one store can serve all the rows without one result affecting the next.
TEST_P(SettingsStoreKeepHigherTest, WritesOnlyAStrictlyHigherValueAndReturnsWhatIsStored) {
    const auto [asFloat, persistent] = GetParam();
    const KeepHigherCase cases[] = {
        {"higher", 5, 7, 7, true, false},
        {"equal", 5, 5, 5, false, false},
        {"lower", 5, 3, 5, false, false},
        {"absentAndPositive", std::nullopt, 2, 2, true, false},
        {"absentAndZero", std::nullopt, 0, 0, false, false},
        {"absentAndNegative", std::nullopt, -4, 0, false, false},
        {"negativeStoredAndHigher", -8, -6, -6, true, false},
        {"storedAsString", std::string("seven"), 3, 3, true, true},
        {"storedAsStringAndZeroOffered", std::string("seven"), 0, 0, false, true},
    };
    // An empty path gives the memory store. Its log line about keeping settings in memory appears
    // here, before the per-row captures start, so it is not counted against a row.
    auto store = SettingsStore::Open(persistent ? StorePath() : fs::path());
    ASSERT_EQ(store->IsPersistent(), persistent);
    for (const KeepHigherCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string key = std::string("best.") + c.name;
        std::optional<std::variant<int, float, std::string>> stored = c.stored;
        // The int cases also run as floats (with a fraction, so nothing is rounded to an int).
        const double fraction = asFloat ? 0.25 : 0.0;
        // Puts the starting value in place through the ordinary setters. When nothing is stored,
        // neither branch runs and the key stays absent.
        if (stored && std::holds_alternative<int>(*stored)) {
            const int number = std::get<int>(*stored);
            if (asFloat) {
                store->SetFloat(key, static_cast<float>(number + fraction));
            } else {
                store->SetInt(key, number);
            }
        } else if (stored) {
            store->SetString(key, std::get<std::string>(*stored));
        }
        // Zero is left without the fraction because it stands for "nothing better": 0.25 would
        // turn the absentAndZero row into a winning offer. Other rows shift together, so 5 against
        // 7 becomes 5.25 against 7.25, and the offer of -4 becomes -3.75, still below zero.
        const double offered = c.offered == 0 ? 0 : c.offered + fraction;
        const double kept = c.kept == 0 ? 0 : c.kept + fraction;

        // Starts after the setup writes, so the count covers the KeepHigher call alone.
        engine::LogCapture capture;
        const double returned = asFloat ? store->KeepHigherFloat(key, static_cast<float>(offered))
                                        : store->KeepHigherInt(key, static_cast<int>(offered));
        EXPECT_EQ(returned, kept);
        EXPECT_EQ(capture.Lines().size(), c.complains ? 1u : 0u);
        if (c.complains && !capture.Lines().empty()) {
            EXPECT_EQ(capture.Lines()[0], "SETTINGS TYPE MISMATCH key '" + key + "': read as " +
                                              (asFloat ? "float" : "int") + " but stored as string; counting it as 0");
        }
        // What this store and a fresh open of the file now read.
        std::vector<SettingsStore*> readers = {store.get()};
        std::unique_ptr<SettingsStore> reopened;
        // The unique_ptr keeps the second store alive while the list holds its raw pointer.
        // Reading through both shows that the memory copy and the file agree after the offer; a
        // memory store has no file to reopen.
        if (persistent) readers.push_back((reopened = SettingsStore::Open(StorePath())).get());
        for (SettingsStore* reader : readers) {
            if (c.written) {
                EXPECT_EQ(asFloat ? reader->GetFloat(key) : reader->GetInt(key), kept);
            } else if (!stored) {
                EXPECT_FALSE(reader->HasKey(key)) << "an offer that is not higher creates no key";
            } else if (std::holds_alternative<std::string>(*stored)) {
                // An offer of 0 does not beat a string counted as 0, so the mistyped value must
                // stay as it was instead of being cleaned up.
                EXPECT_EQ(reader->GetString(key), std::get<std::string>(*stored));
            } else {
                EXPECT_EQ(asFloat ? reader->GetFloat(key) : reader->GetInt(key), kept);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsStoreKeepHigherTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()), [](const auto& info) {
                             // Builds names such as FloatInTheFile. googletest accepts only
                             // letters, digits and underscores here, and the names must differ
                             // between parameters.
                             return std::string(std::get<0>(info.param) ? "Float" : "Int") +
                                    (std::get<1>(info.param) ? "InTheFile" : "InMemory");
                         });

// The check and the write are one transaction against the file, so a best another connection
// (another copy of the game) stored after this store loaded is seen and kept.
TEST_F(SettingsStoreTest, KeepHigherJudgesAgainstTheFileNotTheCopyLoadedAtOpen) {
    // Must open before the other stores write, so that its copy is out of date when it makes its
    // own offers.
    auto mine = SettingsStore::Open(StorePath());
    mine->SetInt("best.gems.1", 4);
    mine->SetFloat("maxscore", 40.5f);
    // The temporary store closes at the end of the statement, so its better value is committed and
    // its connection gone before the next line.
    SettingsStore::Open(StorePath())->KeepHigherInt("best.gems.1", 9);
    SettingsStore::Open(StorePath())->KeepHigherFloat("maxscore", 80.25f);
    EXPECT_EQ(mine->GetInt("best.gems.1"), 4) << "reads still come from the copy";

    // The offer of 6 beats the 4 in the loaded copy but not the 9 in the file. A check against the
    // copy would write 6 and lose the other's best; here the call returns 9 and brings the copy up
    // to date.
    EXPECT_EQ(mine->KeepHigherInt("best.gems.1", 6), 9);
    EXPECT_EQ(mine->GetInt("best.gems.1"), 9) << "the copy now holds the file's best";
    EXPECT_EQ(mine->KeepHigherFloat("maxscore", 60.0f), 80.25f);
    EXPECT_EQ(mine->GetFloat("maxscore"), 80.25f);
    auto reopened = SettingsStore::Open(StorePath());
    EXPECT_EQ(reopened->GetInt("best.gems.1"), 9);
    EXPECT_EQ(reopened->GetFloat("maxscore"), 80.25f);
}

// ---------------------------------------------------------------------------------------------
// Seeing other connections' writes

TEST_F(SettingsStoreTest, RefreshReloadsOnlyAfterAnotherConnectionCommitted) {
    // Refresh reports whether it reloaded, so both answers matter: false after nothing happened or
    // after this store's own write, and true once after another connection committed.
    auto mine = SettingsStore::Open(StorePath());
    mine->SetInt("best.gems.1", 1);
    EXPECT_FALSE(mine->Refresh()) << "nothing changed since Open";
    mine->SetInt("best.gems.1", 2);
    EXPECT_FALSE(mine->Refresh()) << "its own writes are no change to reload";

    {
        auto other = SettingsStore::Open(StorePath());
        other->SetInt("best.gems.1", 5);
        other->SetString("StageScene", "Stage2Outro");
    }
    // The value written by the other store stays invisible until Refresh is called: reads give 2
    // before it and 5 after it.
    EXPECT_EQ(mine->GetInt("best.gems.1"), 2);
    EXPECT_TRUE(mine->Refresh());
    EXPECT_EQ(mine->GetInt("best.gems.1"), 5);
    EXPECT_EQ(mine->GetString("StageScene"), "Stage2Outro");
    EXPECT_FALSE(mine->Refresh()) << "reloaded once per change";

    // A memory store has no file that could replace its values, so Refresh must return false and
    // leave the 3 in place.
    auto memoryOnly = SettingsStore::Open("");
    memoryOnly->SetInt("best.gems.1", 3);
    EXPECT_FALSE(memoryOnly->Refresh());
    EXPECT_EQ(memoryOnly->GetInt("best.gems.1"), 3);
}

// ---------------------------------------------------------------------------------------------
// Opening

TEST_F(SettingsStoreTest, OpenCreatesMissingParentFolders) {
    // Three folder levels are missing, so creating just the last one would not be enough. The
    // store is closed before the file is checked and read again.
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
    // The blocker is an ordinary file, so a path going through it cannot be created whatever the
    // permissions; read-only folder permissions would not stop a test run as root.
    WriteBytes(blocker, "not a folder");
    const fs::path file = blocker / "settings.sqlite";

    engine::LogCapture capture;
    auto store = SettingsStore::Open(file);
    EXPECT_FALSE(store->IsPersistent());
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_THAT(capture.Lines()[0], HasSubstr("SETTINGS FILE UNAVAILABLE " + file.string()));
    EXPECT_THAT(capture.Lines()[0], HasSubstr("keeping settings in memory for this run"));

    // The fallback store has to work like a normal one for the rest of the run, and its writes
    // must not repeat the warning.
    store->SetInt("best.gems.1", 3);
    store->SetString("stage.last", "wreck");
    EXPECT_EQ(store->GetInt("best.gems.1"), 3);
    EXPECT_EQ(store->GetString("stage.last"), "wreck");
    EXPECT_EQ(capture.Lines().size(), 1u) << "writes to a memory store stay quiet";
    // The file standing in the way belongs to somebody else and must come through unchanged.
    EXPECT_EQ(ReadBytes(blocker), "not a folder");
}

TEST_F(SettingsStoreTest, AnEmptyPathKeepsSettingsInMemoryAndSaysSo) {
    engine::LogCapture capture;
    auto store = SettingsStore::Open("");
    EXPECT_FALSE(store->IsPersistent()) << "not SQLite's temporary database, which vanishes at exit";
    // Compares the complete list, so an extra line fails the test just as a changed wording would.
    EXPECT_EQ(capture.Lines(),
              (std::vector<std::string>{"SETTINGS FILE UNAVAILABLE \"\" (no file named); keeping settings "
                                        "in memory for this run, nothing will be saved"}));
}

// One way a settings file can be unusable. The make function writes it at the given path, whose
// folder already exists, and reason is a piece of the log line that names which check refused the
// file.
struct BadFileCase {
    const char* name;
    std::function<void(const fs::path& file)> make;
    const char* reason;
};

// googletest finds this overload by argument type and uses it to print the parameter. Without it,
// the struct would be shown as a dump of its raw bytes.
void PrintTo(const BadFileCase& badFile, std::ostream* out) { *out << badFile.name; }

// Takes the temporary folder from the base fixture and adds the bad file as the test parameter.
class SettingsStoreBadFileTest : public SettingsStoreTest, public ::testing::WithParamInterface<BadFileCase> {};

// Follows one bad file through its whole course: planted, opened, moved aside with its bytes
// intact, replaced by an empty store that saves, and then opened a second time without any
// complaint.
TEST_P(SettingsStoreBadFileTest, MovesTheFileAsideAndStartsFresh) {
    fs::create_directories(StoreFolder());
    GetParam().make(StorePath());
    // Has to be read before Open, because afterwards the path holds the fresh database.
    const std::string original = ReadBytes(StorePath());
    // SQLite looks for a rollback journal under the database's name plus "-journal". Left behind,
    // an old one would sit beside the fresh database and could be taken for its own, so it must
    // move along with the file it belongs to.
    const fs::path journal = StorePath().string() + "-journal";
    const bool hadJournal = fs::exists(journal);
    const std::string originalJournal = hadJournal ? ReadBytes(journal) : "";

    {
        engine::LogCapture capture;
        auto store = SettingsStore::Open(StorePath());
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_FALSE(store->HasKey("best.gems.1"));

        const std::vector<fs::path> moved = MovedAsideFiles(StoreFolder());
        // Stops the test unless exactly one file was moved, because moved[0] is used from here on.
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

        // Writes through the store that replaced the bad file, so that the second open can prove
        // the replacement is a sound file and not just a working memory copy.
        store->SetInt("best.gems.1", 12);
    }
    engine::LogCapture capture;
    auto reopened = SettingsStore::Open(StorePath());
    EXPECT_EQ(reopened->GetInt("best.gems.1"), 12);
    EXPECT_THAT(capture.Lines(), ::testing::IsEmpty());
    // Still one file: the second open must not take the fresh database for a bad one.
    EXPECT_EQ(MovedAsideFiles(StoreFolder()).size(), 1u);
}

void MakeGarbage(const fs::path& file) {
    // Plants noise as the journal too, with another seed, so the test can tell whether the two
    // files kept their own contents when they were moved.
    WriteBytes(file, RandomBytes(8192, 7));
    WriteBytes(file.string() + "-journal", RandomBytes(512, 8));
}

void MakeForeignDatabase(const fs::path& file) {
    // This is a sound SQLite database, so an integrity check alone would accept it. It sets no
    // application id and has a table the store does not use, which marks it as another program's.
    ExecSql(file,
            "CREATE TABLE scores (id INTEGER PRIMARY KEY, name TEXT);"
            "INSERT INTO scores (name) VALUES ('someone else');");
}

// Our application id, so the file claims to be ours but its contents disagree.
constexpr const char* kClaimsToBeOurs = "PRAGMA application_id = 1413763667;";

void MakeWrongColumns(const fs::path& file) {
    // Id and version are both the expected ones, which leaves the column names as the thing that
    // gives the file away.
    ExecSql(file, std::string(kClaimsToBeOurs) +
                      "PRAGMA user_version = 1;"
                      "CREATE TABLE settings (name TEXT, data BLOB);");
}

// Ours by its id, but with no settings version: no build of the game ever wrote that.
void MakeNoVersion(const fs::path& file) {
    ExecSql(file, std::string(kClaimsToBeOurs) +
                      "PRAGMA user_version = 0;"
                      "CREATE TABLE settings (key, type, value);");
}

void MakeDamagedPage(const fs::path& file) {
    {
        auto store = SettingsStore::Open(file);
        // Fifty keys give the table real rows to lose. The store closes at the end of the scope,
        // so the bytes read next are complete.
        for (int i = 0; i < 50; ++i) store->SetInt("level." + std::to_string(i), i);
    }
    // Page 2 is the settings table's root; 0xFF is no valid b-tree page type.
    std::string bytes = ReadBytes(file);
    // Pages are taken as 4096 bytes: page 1 covers bytes 0 to 4095 and page 2 covers 4096 to 8191,
    // so the file must be at least 8192 bytes long. Page 1 with the header is left alone, so the
    // file still opens as SQLite and still claims to be ours.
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
    // Index 6 of "stage.a" is its last letter, so the key becomes "stage.z" while it still sits in
    // front of "stage.b". The length does not change, so the sizes and offsets recorded in the
    // page stay right and the order is the only thing broken.
    const std::size_t at = bytes.find("stage.a");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 6] = 'z';
    WriteBytes(file, bytes);
}

// The reason texts differ between the cases, so a file refused by another check than the intended
// one fails its test even though it was moved aside.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsStoreBadFileTest,
                         ::testing::Values(BadFileCase{"GarbageBytes", MakeGarbage, "file is not a database"},
                                           BadFileCase{"ForeignSchema", MakeForeignDatabase,
                                                       "some other program's SQLite database"},
                                           BadFileCase{"WrongColumns", MakeWrongColumns, "columns (name, data)"},
                                           BadFileCase{"NoVersion", MakeNoVersion,
                                                       "settings version 0 but this build reads version 1"},
                                           BadFileCase{"DamagedPage", MakeDamagedPage, "integrity check"},
                                           BadFileCase{"KeysOutOfOrder", MakeKeysOutOfOrder,
                                                       "(it failed SQLite's integrity check: row not in PRIMARY KEY "
                                                       "order for settings)"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A newer version of the game may change what the file holds; this build must neither read it
// nor replace it, so that the newer version finds its progress again. With a -wal beside it
// too: closing must not fold that log into the file.
TEST_F(SettingsStoreTest, AFileFromANewerVersionIsLeftExactlyAsItIsAndThisRunKeepsSettingsInMemory) {
    for (const bool withLog : {false, true}) {
        SCOPED_TRACE(withLog ? "with a -wal" : "without a -wal");
        // Clears what the round without a log left behind, so the second round builds its database
        // from nothing.
        fs::remove_all(StoreFolder());
        fs::create_directories(StoreFolder());
        const fs::path wal = StorePath().string() + "-wal";
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(StorePath().c_str(), &db), SQLITE_OK);
            // When its last connection closes, SQLite normally copies the -wal into the database
            // and deletes it. This switch turns that off, so the log is still there for the store
            // to find.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            // The switch to WAL has to come first, so that the statements after it are written to
            // the log and not straight into the database file.
            const std::string sql = std::string(withLog ? "PRAGMA journal_mode = WAL;" : "") + kClaimsToBeOurs +
                                    "PRAGMA user_version = 2;"
                                    "CREATE TABLE settings (key, type, value, since);"
                                    "INSERT INTO settings VALUES ('best.gems.1', 'int', 9, 'v2');";
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        // Checks the setup itself: without a real -wal in the second round, the comparison at the
        // end would prove nothing.
        ASSERT_EQ(fs::exists(wal), withLog);
        const std::string original = ReadBytes(StorePath());
        const std::string originalLog = withLog ? ReadBytes(wal) : "";

        engine::LogCapture capture;
        {
            auto store = SettingsStore::Open(StorePath());
            EXPECT_FALSE(store->IsPersistent());
            // The file does hold a row for this key, with the value 9, so finding none shows that
            // nothing was read from it.
            EXPECT_FALSE(store->HasKey("best.gems.1"));
            store->SetInt("best.gems.1", 3);
            EXPECT_EQ(store->KeepHigherInt("best.gems.2", 4), 4);
            EXPECT_EQ(store->GetInt("best.gems.1"), 3);
        }
        // Looked at after the store has closed, so a complaint made while closing would show up as
        // well.
        EXPECT_EQ(capture.Lines(),
                  (std::vector<std::string>{"SETTINGS FILE UNAVAILABLE " + StorePath().string() +
                                            " (it was written by a newer version of the game: settings version 2, "
                                            "this build reads version 1; left it untouched); keeping settings in "
                                            "memory for this run, nothing will be saved"}));
        // The bytes are compared after the close too, since that is the moment SQLite would fold a
        // log into the file.
        EXPECT_EQ(ReadBytes(StorePath()), original);
        if (withLog) {
            EXPECT_EQ(ReadBytes(wal), originalLog);
        }
        EXPECT_FALSE(fs::exists(StorePath().string() + "-journal"));
        EXPECT_THAT(MovedAsideFiles(StoreFolder()), ::testing::IsEmpty());
    }
}

// A store file whose header asks for a file format SQLite will read but not write (its write
// version byte past 2; the fuzzer made one): the store says so at once and keeps the run in
// memory, rather than opening as saved and losing every value it then fails to write.
TEST_F(SettingsStoreTest, AFileSqliteWillNotWriteKeepsTheRunInMemoryAndIsLeftAsItIs) {
    fs::create_directories(StoreFolder());
    // Creates a valid store file and closes it at the end of the statement, so one changed byte is
    // all that sets the file apart from a good one.
    SettingsStore::Open(StorePath())->SetInt("best.gems.1", 2);
    {
        // Opening for both reading and writing keeps the existing contents; an output-only stream
        // would have emptied the file.
        std::fstream file(StorePath(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(18);  // the header's file format write version
        // The offset and the new value are both 18 by coincidence. What counts is that the value
        // is greater than 2.
        file.put(static_cast<char>(18));
    }
    const std::string original = ReadBytes(StorePath());
    engine::LogCapture capture;
    {
        auto store = SettingsStore::Open(StorePath());
        EXPECT_FALSE(store->IsPersistent());
        store->SetInt("best.gems.1", 3);
        EXPECT_EQ(store->GetInt("best.gems.1"), 3) << "kept for this run";
    }
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_THAT(capture.Lines()[0], HasSubstr("SETTINGS FILE UNAVAILABLE " + StorePath().string() +
                                              " (it cannot be written: attempt to write a readonly database)"));
    // The value set above must live in memory alone: the file keeps its bytes and is not treated
    // as corrupt, so nothing is moved aside.
    EXPECT_EQ(ReadBytes(StorePath()), original);
    EXPECT_THAT(MovedAsideFiles(StoreFolder()), ::testing::IsEmpty());
}

TEST_F(SettingsStoreTest, AFolderWhereTheFileShouldBeIsNamedAsOne) {
    // Creates a folder at the very path where the file belongs, parents included.
    fs::create_directories(StorePath());
    engine::LogCapture capture;
    auto store = SettingsStore::Open(StorePath());
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"SETTINGS FILE UNAVAILABLE " + StorePath().string() +
                                                         " (it is a folder, not a file); keeping settings in memory "
                                                         "for this run, nothing will be saved"}));
    EXPECT_TRUE(fs::is_directory(StorePath()));
    // Shows that the failed open left no database or journal inside the folder either.
    EXPECT_TRUE(fs::is_empty(StorePath()));
}

// The stamp in a moved file's name counts whole seconds, and these two opens usually fall within
// one. The second move must then find a free name, or it would overwrite the file saved by the
// first.
TEST_F(SettingsStoreTest, TwoCorruptOpensInARowKeepBothMovedFiles) {
    fs::create_directories(StoreFolder());
    const std::string first = RandomBytes(4096, 1);
    const std::string second = RandomBytes(4096, 2);

    WriteBytes(StorePath(), first);
    // The returned store is dropped at once, so its connection is closed before the next line
    // overwrites the fresh database with the second lot of noise.
    SettingsStore::Open(StorePath());
    WriteBytes(StorePath(), second);
    SettingsStore::Open(StorePath());

    const std::vector<fs::path> moved = MovedAsideFiles(StoreFolder());
    ASSERT_EQ(moved.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(moved[0]), ReadBytes(moved[1])};
    // Compared without regard to order, because what matters is that both contents survived and
    // not which name each one got.
    EXPECT_THAT(contents, ::testing::UnorderedElementsAre(first, second));
}

TEST_F(SettingsStoreTest, RowsWithBadDataAreIgnoredWithALineNamingFileKeyAndField) {
    struct Case {
        const char* key;
        const char* type;
        const char* value;
        const char* complaint;
    };
    // Each row breaks one rule about how the type field and the stored value must agree. The
    // number 1099511627776 is 2 to the power of 40, a proper SQLite integer but far above the int
    // maximum of 2147483647. The complaint is the text expected in the log.
    const Case cases[] = {
        {"text.as.int", "int", "'seven'", "field 'value' is not an integer"},
        {"huge.int", "int", "1099511627776", "field 'value' is out of int range"},
        {"int.as.float", "float", "3", "field 'value' is not a real number"},
        {"real.as.string", "string", "2.5", "field 'value' is not text"},
        {"odd.type", "colour", "1", "field 'type' is 'colour'"},
    };
    {
        // Lets the store create its own table, so the rows added by hand land in a file that is
        // otherwise right.
        auto store = SettingsStore::Open(StorePath());
        store->SetInt("good", 1);
    }
    // Tells SQLite to skip CHECK constraints on this connection, so the table's own rules cannot
    // turn the bad rows away before the store sees them.
    std::string sql = "PRAGMA ignore_check_constraints = ON;";
    for (const Case& c : cases) {
        // The value goes in as raw SQL, so text brings its own quotes while numbers keep their
        // integer or real type.
        sql += std::string("INSERT INTO settings VALUES ('") + c.key + "', '" + c.type + "', " + c.value + ");";
    }
    ExecSql(StorePath(), sql);

    engine::LogCapture capture;
    auto store = SettingsStore::Open(StorePath());
    // Bad rows are dropped one at a time: the good key still loads, and the file stays in place
    // instead of being moved aside.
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
    // Written before the cap is set, so the file already exists and holds a value that the failed
    // write must not damage.
    store->SetInt("before", 1);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write call returns an error instead, and SQLite can report it.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit original{};
    getrlimit(RLIMIT_FSIZE, &original);
    rlimit capped = original;
    // The cap is 256 KiB and the value written below is 1 MiB, so that write cannot fit. The soft
    // limit alone is lowered, because a process may raise it again up to the hard limit.
    capped.rlim_cur = 256 * 1024;
    setrlimit(RLIMIT_FSIZE, &capped);

    std::vector<std::string> lines;
    {
        engine::LogCapture capture;
        store->SetString("big", std::string(1024 * 1024, 'x'));
        lines = capture.Lines();
    }
    // The cap has to go before the next write, which shows that the store can save again after a
    // failure.
    setrlimit(RLIMIT_FSIZE, &original);
    const bool keptInMemory = store->GetString("big").size() == 1024 * 1024;
    store->SetInt("after", 2);

    auto reopened = SettingsStore::Open(file);
    const bool fileIsConsistent =
        !reopened->HasKey("big") && reopened->GetInt("before") == 1 && reopened->GetInt("after") == 2;
    // The death test matches what the child prints to stderr, so the captured lines are passed on
    // there, followed by a summary of the checks made in this process.
    for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
    std::fprintf(stderr, "lines=%zu kept=%d consistent=%d\n", lines.size(), keptInMemory, fileIsConsistent);
    std::fflush(stderr);
    // Ends the child at once, without running destructors or exit handlers, so the explicit flush
    // comes first.
    std::_Exit(0);
}

// Suites whose names end in DeathTest are run first by googletest, before other tests can leave
// threads behind that a fork would not carry over.
TEST_F(SettingsStoreDeathTest, FailedWriteLogsKeyAndSqliteMessageAndKeepsTheValueInMemory) {
    const std::string file = StorePath().string();
    // The path is escaped because the expectation is a regular expression. SQLite's own wording is
    // matched loosely as any text without a semicolon, while the counts in the summary must be
    // exact.
    EXPECT_EXIT(WriteIntoFullDiskAndExit(StorePath()), ::testing::ExitedWithCode(0),
                "SETTINGS WRITE FAILED key 'big' in " + RegexLiteral(file) +
                    ": [^;]+; keeping the new value in memory for this run\n"
                    "lines=1 kept=1 consistent=1");
}

// ---------------------------------------------------------------------------------------------
// Kill safety

struct WriterLine {
    // Either "writing", printed before a write begins, or "wrote", printed once it has finished.
    std::string verb;
    std::string type;
    std::string key;
    std::string value;
};

// Splits off three words and keeps the rest as the value, spaces included. The single get removes
// the one space after the key, so "wrote string a b c" gives key "a" and value "b c". A line with
// nothing after the key gives an empty value, while one with fewer than three words gives nullopt.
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
        // Leaves the process id and descriptor at -1, which Started reports as false, so the test
        // stops there instead of waiting on a pipe that does not exist.
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            // Makes the write end of the pipe the child's standard output. Both original
            // descriptors are then closed, so the duplicate is the one write end the tool carries
            // with it.
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            const std::string tool = TIDERUN_TOOLS_DIR "/settings_writer";
            execl(tool.c_str(), tool.c_str(), store.c_str(), static_cast<char*>(nullptr));
            // Reached only if the tool could not be started. _exit leaves without running the exit
            // handlers inherited from the test process.
            _exit(127);
        }
        // The parent must give up its copy of the write end. While it stayed open, reading would
        // not reach the end of the pipe after the writer died, and collecting the lines would
        // hang.
        close(fds[1]);
        output_ = fds[0];
    }
    // Kills and reaps the writer even when a failed assertion leaves the test early, so no child
    // keeps writing to a folder that is about to be deleted.
    ~WriterProcess() {
        Kill();
        if (output_ >= 0) close(output_);
    }
    // A copy would kill the same process and close the same descriptor a second time.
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
        // The newline in front ties the match to the start of a line, so "wrote" inside a value is
        // not counted. The "ready" line comes earlier, so the first report has a newline before it
        // as well.
        return WaitUntil([this, count] { return CountOf(buffer_, "\nwrote ") >= count; });
    }

    // SIGKILLs the writer and returns every complete line it printed.
    std::vector<std::string> KillAndCollectLines() {
        // Killing comes first: with the writer gone, the pipe has an end, and the loop below can
        // drain what is still buffered and then stop. Reading before the kill could go on for as
        // long as the writer kept printing.
        Kill();
        while (ReadSome()) {}
        std::vector<std::string> lines;
        std::size_t start = 0;
        // Stops at the last newline, so a line cut short by the kill is dropped instead of being
        // parsed as a shorter value.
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
        // Carries on behind each match, so matches do not overlap.
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
        return count;
    }

    template <class Done>
    bool WaitUntil(Done done) {
        for (;;) {
            // The condition is tested before waiting, because an earlier read may already have
            // brought in the text. Waiting first could block although nothing was missing.
            if (done()) return true;
            pollfd poll_fd{output_, POLLIN, 0};
            // Generous: only a wedged writer ever reaches it, and then the test fails.
            if (poll(&poll_fd, 1, 10'000) <= 0 || !ReadSome()) return false;
        }
    }

    bool ReadSome() {
        char chunk[4096];
        // Blocks until there is data or the pipe ends. The end of the pipe and an error both give
        // false, which is what stops the two loops that call this.
        const ssize_t got = read(output_, chunk, sizeof chunk);
        if (got <= 0) return false;
        buffer_.append(chunk, static_cast<std::size_t>(got));
        return true;
    }

    // Calling it twice is harmless, since the id is reset after the first time. A writer that had
    // already ended is still unreaped, so the signal does nothing and waitpid reports how it
    // really ended; the test relies on this to notice a writer that stopped by itself.
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    int output_ = -1;
    // Means something only after Kill has reaped the process; until then it is 0, which would read
    // as a normal exit.
    int status_ = 0;
    // Holds everything read so far and is not trimmed, so the waits and the final line collection
    // all search the same text from its beginning.
    std::string buffer_;
};

std::string FloatText(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// What the store holds under `key`, written the way settings_writer prints values.
std::string StoredText(const SettingsStore& store, const std::string& type, const std::string& key) {
    // The same marker is the starting value of KeyState::committed, so a key whose first write did
    // not land compares equal to its expected state.
    if (!store.HasKey(key)) return "<absent>";
    if (type == "int") return std::to_string(store.GetInt(key));
    if (type == "float") return FloatText(store.GetFloat(key));
    return store.GetString(key);
}

// What the test expects to find under one key. It carries over from round to round, because the
// rounds all use one file.
struct KeyState {
    std::string type;
    std::string committed = "<absent>";
};

TEST_F(SettingsStoreTest, KilledWriterLeavesEveryKeyAtItsLastOrInFlightValue) {
    constexpr int kRounds = 20;
    // The fixed seed repeats the chosen delays, though where a kill lands still depends on the
    // machine.
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMicros(0, 30'000);
    std::uniform_int_distribution<int> writesBeforeDelay(3, 5);
    // Lives outside the loop, so a value acknowledged in round 3 must still be there after the
    // kill in round 9 unless a later write replaced it.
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
        // Shows that the kill is what ended the writer. If it had stopped on its own, the round
        // would say nothing about being killed.
        ASSERT_TRUE(WIFSIGNALED(writer.WaitStatus()) && WTERMSIG(writer.WaitStatus()) == SIGKILL)
            << "the writer ended by itself; see its stderr";

        // Holds the last write that was announced but not confirmed. At most one can be left,
        // since a "wrote" line clears it.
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
            // The interrupted key may hold its old or its new value. With 5 committed and 8 being
            // written, a stored 8 is accepted and becomes the committed value for later rounds; a
            // stored 5 passes the comparison below; anything else fails. This also covers a write
            // that reached the file before its "wrote" line could be printed.
            if (inFlight && inFlight->key == key && stored == inFlight->value) {
                state.committed = stored;
                continue;
            }
            EXPECT_EQ(stored, state.committed) << "key " << key;
        }
        // Recovering from a kill has to be silent: no mismatch, no ignored rows and no corrupt
        // file.
        EXPECT_THAT(capture.Lines(), ::testing::IsEmpty());
    }

    EXPECT_THAT(MovedAsideFiles(StoreFolder()), ::testing::IsEmpty());
    std::set<std::string> typesSeen;
    for (const auto& [key, state] : keys) {
        if (state.committed != "<absent>") typesSeen.insert(state.type);
    }
    // Guards the test itself, since a writer that skipped one of the types would leave that type
    // untested.
    EXPECT_EQ(typesSeen, (std::set<std::string>{"int", "float", "string"}));
    EXPECT_GT(roundsKilledMidWrite, 0) << "no kill landed during a write";
    // The ten odd rounds each wait for at least three finished writes, about 30 in all, which is
    // already more than the 20 asked for here.
    EXPECT_GT(acknowledged, kRounds) << "the writer barely wrote anything";
}

// ---------------------------------------------------------------------------------------------
// Several copies of the game on one file

// Starts the settings_racer tool with `args`, writing its standard output to `out` and its
// errors beside it (`out` + ".err"), reading `in` when given. Returns its process id.
pid_t StartRacer(const std::vector<std::string>& args, const fs::path& out, const fs::path& in = {}) {
    // The parent returns at once, with the child's id or with -1 if the fork failed. What follows
    // runs in the child, which has to end in execv or _exit so that it cannot carry on as a second
    // copy of the test.
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const std::string tool = TIDERUN_TOOLS_DIR "/settings_racer";
    // Exit code 126 means a stream could not be redirected and 127 that the tool did not start, so
    // the two can be told apart in a failure message.
    if (!in.empty() && !std::freopen(in.c_str(), "r", stdin)) _exit(126);
    if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen((out.string() + ".err").c_str(), "w", stderr))
        _exit(126);
    // execv wants an array of pointers to non-const characters, ended by a null pointer. It does
    // not change the strings, and they stay alive until the program is replaced.
    std::vector<char*> argv = {const_cast<char*>(tool.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(tool.c_str(), argv.data());
    _exit(127);
}

// The racer's exit code once it has ended (128 + the signal if one ended it).
int ExitCodeOf(pid_t pid) {
    // Waits for the process and reaps it, so it may be called once per id; a second call finds no
    // such child and returns -1. A process ended by SIGKILL (9) gives 137.
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs the racer to its end; its output, or "exit N: " and its errors when it failed.
std::string RunRacer(const std::vector<std::string>& args, const fs::path& out, const fs::path& in = {}) {
    const int code = ExitCodeOf(StartRacer(args, out, in));
    // Failure is folded into the returned text, so an ordinary comparison with the expected output
    // shows the exit code and the errors when it does not match.
    if (code != 0) return "exit " + std::to_string(code) + ": " + ReadBytes(out.string() + ".err") + ReadBytes(out);
    return ReadBytes(out);
}

// Uses the system clock because the number is handed to other processes, which have to agree on
// the same moment.
long long RealTimeMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The first start of several copies at once on a file that does not exist yet: every copy must
// get the file (none may fall back to memory because another made the table first), and each
// best must end at the highest any copy offered. Before the schema was judged inside one
// transaction, about half of such starts of two copies lost one copy's progress.
TEST_F(SettingsStoreTest, CopiesStartingTogetherOnANewFileAllSaveAndEachBestIsTheHighestOffered) {
    constexpr int kRounds = 8;
    constexpr int kCopies = 4;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path roundFolder = folder_ / ("round" + std::to_string(round));
        // The folder is created but the database is not: the copies' output files need the folder,
        // while the race is about who creates the database.
        fs::create_directories(roundFolder);
        const fs::path file = roundFolder / "settings.sqlite";
        // Far enough ahead that every copy is waiting for the same moment when it comes.
        const std::string start = std::to_string(RealTimeMs() + 200);
        std::vector<pid_t> copies;
        for (int copy = 0; copy < kCopies; ++copy) {
            // The third argument differs for each start: round * 10 + copy runs from 0 to 3 in
            // round 0 and from 70 to 73 in round 7, with no repeats because there are fewer than
            // ten copies.
            copies.push_back(StartRacer({"play", file.string(), std::to_string(round * 10 + copy), start},
                                        roundFolder / ("copy" + std::to_string(copy))));
        }
        std::string lines;
        float highestScore = 0;
        for (int copy = 0; copy < kCopies; ++copy) {
            const fs::path out = roundFolder / ("copy" + std::to_string(copy));
            // Collects every copy before the file is examined, so no process is still writing when
            // the results are checked.
            EXPECT_EQ(ExitCodeOf(copies[copy]), 0) << ReadBytes(out.string() + ".err");
            const std::string printed = ReadBytes(out);
            lines += printed;
            const std::size_t at = printed.find("offer float maxscore ");
            ASSERT_NE(at, std::string::npos) << printed;
            // The text searched for is 21 characters long, so the number starts right behind it.
            // The highest score of the round is worked out here from what the copies printed,
            // independently of the store.
            highestScore = std::max(highestScore, std::strtof(printed.c_str() + at + 21, nullptr));
        }
        // Joins the output of the copies and feeds it to the checking run as its standard input.
        WriteBytes(roundFolder / "lines", lines);
        // The comma before the 0 matters: searching for "0 wrong" alone would also accept "10
        // wrong".
        EXPECT_THAT(RunRacer({"check", file.string()}, roundFolder / "check", roundFolder / "lines"),
                    HasSubstr("keys checked, 0 wrong"));
        EXPECT_EQ(SettingsStore::Open(file)->GetFloat("maxscore"), highestScore);
    }
}

// Another copy holding the file locked for longer than one open's busy waits add up to (about
// 2 s), as a copy making a slow first write on a phone might: the open waits and tries again
// instead of giving up on the file for the whole run.
TEST_F(SettingsStoreTest, AFileLockedForSecondsOnlyDelaysTheOpen) {
    fs::create_directories(StoreFolder());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        sqlite3* db = nullptr;
        // BEGIN EXCLUSIVE takes the lock at once instead of at the first write, and it keeps other
        // connections out for as long as the transaction lasts.
        const bool locked = sqlite3_open(StorePath().c_str(), &db) == SQLITE_OK &&
                            sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
        const char byte = locked ? 'y' : 'n';
        // Tells the parent that the lock is held. Without this signal the parent might open the
        // file first and the test would measure nothing.
        if (write(ready[1], &byte, 1) != 1) _exit(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(3500));
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // The child must not return into the test body, where it would run the parent's checks a
        // second time.
        _exit(0);
    }
    // With the parent's copy of the write end closed, a child that dies before reporting makes the
    // read return 0 instead of blocking for good.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    ASSERT_EQ(byte, 'y') << "the other process could not lock the file";

    engine::LogCapture capture;
    const auto started = std::chrono::steady_clock::now();
    auto store = SettingsStore::Open(StorePath());
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(ExitCodeOf(holder), 0);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_THAT(capture.Lines(), ::testing::IsEmpty());
    // The lock lasts 3.5 seconds from the signal, so 2.5 leaves a second of slack for a parent
    // that is slow to start its clock, yet still lies above the roughly 2 seconds one open would
    // wait.
    EXPECT_GT(waited, std::chrono::milliseconds(2500)) << "the file was not locked while it opened";
    store->SetInt("best.gems.1", 2);
    EXPECT_EQ(SettingsStore::Open(StorePath())->GetInt("best.gems.1"), 2);
}

// One copy read its bests at the start; another process saved higher ones meanwhile. Neither
// copy's later offer may lower the other's.
TEST_F(SettingsStoreTest, ABestAnotherProcessSavedAfterThisOneOpenedIsNeverLowered) {
    auto mine = SettingsStore::Open(StorePath());
    mine->SetInt("Stage1Level1Gems", 4);
    mine->SetFloat("maxscore", 40.5f);
    const fs::path out = folder_ / "other";
    // The tool prints the best that stands after its offer. The same output file serves all the
    // runs here, because each run truncates it when it starts.
    EXPECT_EQ(RunRacer({"offer", StorePath().string(), "int", "Stage1Level1Gems", "9"}, out), "9\n");
    EXPECT_EQ(RunRacer({"offer", StorePath().string(), "float", "maxscore", "80.25"}, out), "80.25\n");
    EXPECT_EQ(mine->GetInt("Stage1Level1Gems"), 4) << "read from the copy loaded at the start";

    // The 6 offered is higher than the stale 4 but lower than the 9 now in the file, so the answer
    // must be 9.
    EXPECT_EQ(mine->KeepHigherInt("Stage1Level1Gems", 6), 9);
    EXPECT_EQ(mine->KeepHigherFloat("maxscore", 60.0f), 80.25f);
    // The same rule the other way round: this store saves 3 under a new key, and the other process
    // then offers 2 and must be told 3.
    EXPECT_EQ(mine->KeepHigherInt("Stage1Level2Gems", 3), 3);
    EXPECT_EQ(RunRacer({"offer", StorePath().string(), "int", "Stage1Level2Gems", "2"}, out), "3\n");
    EXPECT_EQ(RunRacer({"offer", StorePath().string(), "int", "Stage1Level1Gems", "7"}, out), "9\n");

    auto reopened = SettingsStore::Open(StorePath());
    EXPECT_EQ(reopened->GetInt("Stage1Level1Gems"), 9);
    EXPECT_EQ(reopened->GetInt("Stage1Level2Gems"), 3);
    EXPECT_EQ(reopened->GetFloat("maxscore"), 80.25f);
}

// ---------------------------------------------------------------------------------------------
// The after-write hook (the browser build copies the file to lasting storage from it)

TEST_F(SettingsStoreTest, TheAfterWriteHookRunsOnceForEveryWriteThatReachedTheFile) {
    auto store = SettingsStore::Open(StorePath());
    ASSERT_TRUE(store->IsPersistent());
    std::vector<std::string> seenOnDisk;
    // The hook opens its own connection to the file, which works only if the write has been
    // committed and its lock released before the hook is called.
    store->SetAfterWrite([&] {
        // By the time it runs the value is in the file: a second connection reads it.
        auto reader = SettingsStore::Open(StorePath());
        seenOnDisk.push_back(reader->GetString("name", "-") + std::to_string(reader->GetInt("level", -1)));
    });
    store->SetString("name", "gem");
    store->SetInt("level", 3);
    store->SetString("name", "pearl");
    // The first entry is "gem" followed by the fallback -1, because level had not been written
    // yet; the dash is its minus sign. Three writes give three entries, each showing the file as
    // it was right after that write.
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
