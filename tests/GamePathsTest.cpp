/*
 * Checks where the game finds its prefs file and content folder, and how saves from the older
 * nested folder are brought into today's. The prefs tests steer game::PrefsPath through
 * environment variables held by ScopedEnv, and PrefsFor turns a path or a refusal into one string
 * to compare. The move test writes small folder trees, runs game::MoveOldSaveFolder and reads both
 * trees back as maps from relative path to bytes. Environment variables belong to the whole
 * process, so each change lasts only for its scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/scene/BuildList.h"
#include "engine/store/SettingsStore.h"
#include "game/GamePaths.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable (or unsets it) for as long as it lives.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
        // The old value is copied before Apply runs, because the pointer from getenv may stop
        // being valid once the environment changes.
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        Apply(value);
    }
    // Scoped objects are destroyed in reverse order, so two nested settings of one variable unwind
    // correctly: the inner one restores the outer value, then the outer one restores the original.
    ~ScopedEnv() { Apply(old_); }
    // A copy would restore the variable a second time, at whatever moment it happened to be
    // destroyed.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value)
            setenv(name_.c_str(), value->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    std::string name_;
    // Empty optional means the variable was not set at all. That is kept apart from a variable set
    // to an empty string, which PrefsPath treats differently.
    std::optional<std::string> old_;
};

// The prefs file as PrefsPath finds it, or "refused: " and the reason.
std::string PrefsFor(const std::optional<std::string>& fromCommandLine) {
    std::string error;
    const auto path = game::PrefsPath(fromCommandLine, error);
    // Normalising tidies only the spelling of the path and does not touch the disk, so a doubled
    // slash or a "." cannot fail a comparison.
    return path ? path->lexically_normal().string() : "refused: " + error;
}

TEST(GamePaths, ThePrefsFileComesFromTheCommandLineThenTheEnvironmentThenSdl) {
    const fs::path home = fs::path(::testing::TempDir()) / "tiderun-prefs-home";
    // On Linux, SDL builds its per-user data folder from XDG_DATA_HOME. Pointing it at a temporary
    // folder keeps the test out of the real user's saves.
    ScopedEnv dataHome("XDG_DATA_HOME", home.string());
    {
        ScopedEnv prefs("TIDERUN_PREFS", "/somewhere/else/my.sqlite");
        // The variable is still set here, so this result shows that the command line wins over it.
        EXPECT_EQ(PrefsFor(std::string("given.sqlite")), "given.sqlite");
        EXPECT_EQ(PrefsFor({}), "/somewhere/else/my.sqlite");
    }
    // Unset on purpose, not merely left alone: a value in the shell that runs the tests would
    // otherwise hide the default path.
    ScopedEnv prefs("TIDERUN_PREFS", std::nullopt);
    EXPECT_EQ(PrefsFor({}), (home / "Tiderun" / "settings.sqlite").lexically_normal().string());
    fs::remove_all(home);
}

// An empty TIDERUN_PREFS is refused as an empty --prefs is, rather than quietly meaning the
// default file; a folder is refused from either, naming where it came from.
TEST(GamePaths, AnEmptyPrefsVariableOrAFolderIsRefusedNamingWhereItCameFrom) {
    const fs::path folder = fs::path(::testing::TempDir()) / "tiderun-prefs-folder";
    fs::create_directories(folder);
    // Serves twice: as a valid path to ask for, though no such file is created here, and as the
    // suggestion expected at the end of the refusals.
    const std::string inFolder = (folder / "settings.sqlite").string();
    {
        ScopedEnv prefs("TIDERUN_PREFS", "");
        EXPECT_EQ(PrefsFor({}), "refused: TIDERUN_PREFS is set but empty: name a file to keep saved progress in, "
                                "or unset it for the default one");
        EXPECT_EQ(PrefsFor(inFolder), inFolder) << "--prefs wins over the variable, empty or not";
    }
    {
        ScopedEnv prefs("TIDERUN_PREFS", folder.string());
        EXPECT_EQ(PrefsFor({}), "refused: TIDERUN_PREFS names a folder, not a file: " + folder.string() +
                                    " (name a file in it, such as " + inFolder + ")");
        // Both sources name the same folder at this point, so only the words "--prefs" show which
        // one was consulted.
        EXPECT_EQ(PrefsFor(folder.string()), "refused: --prefs names a folder, not a file: " + folder.string() +
                                                 " (name a file in it, such as " + inFolder + ")");
    }
    fs::remove_all(folder);
}

// Every file below `folder`, by its path inside it, with its bytes.
std::map<std::string, std::string> FilesBelow(const fs::path& folder) {
    std::map<std::string, std::string> files;
    // A missing folder gives the same empty map as an empty one. A test that cares about the
    // difference has to ask fs::exists itself.
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), folder).string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the caller goes on.
    std::ofstream(file, std::ios::binary) << bytes;
}

// The older folder "Tiderun/Tiderun/" sits inside today's "Tiderun/". What it held arrives
// byte for byte; what today's folder already held is never overwritten.
TEST(GamePaths, AnOlderSaveFolderMovesIntoTodaysWithoutLoss) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> older;  // inside Tiderun/Tiderun/
        std::map<std::string, std::string> today;  // inside Tiderun/
        game::SaveFolderMove outcome;
        std::map<std::string, std::string> olderAfter;
        std::map<std::string, std::string> todayAfter;
    };
    // SQLite may keep recent commits in the "-wal" file until they are folded into the database,
    // so the companions have to travel with it. The contents here are plain words, since only
    // bytes are compared.
    const std::map<std::string, std::string> store = {{"settings.sqlite", "db"},
                                                      {"settings.sqlite-wal", "wal"},
                                                      {"settings.sqlite-shm", "shm"},
                                                      {"screenshots/run1/Menu/_0.png", "png1"},
                                                      {"screenshots/run2/Endless/_0.png", "png2"}};
    // With screenshots in both folders, run1 clashes: "mine" stays in today's folder, "png1" stays
    // in the older one, and the rest moves, which still counts as Moved. With a store in both,
    // nothing moves at all, not even the screenshots that have no rival.
    const Case cases[] = {
        {"nothing older", {}, {{"settings.sqlite", "mine"}}, game::SaveFolderMove::NothingToMove, {},
         {{"settings.sqlite", "mine"}}},
        {"only older", store, {}, game::SaveFolderMove::Moved, {}, store},
        {"older without companions", {{"settings.sqlite", "db"}}, {}, game::SaveFolderMove::Moved, {},
         {{"settings.sqlite", "db"}}},
        {"screenshots in both", store,
         {{"screenshots/run1/Menu/_0.png", "mine"}, {"screenshots/run3/Menu/_0.png", "png3"}},
         game::SaveFolderMove::Moved, {{"screenshots/run1/Menu/_0.png", "png1"}},
         {{"settings.sqlite", "db"},
          {"settings.sqlite-wal", "wal"},
          {"settings.sqlite-shm", "shm"},
          {"screenshots/run1/Menu/_0.png", "mine"},
          {"screenshots/run2/Endless/_0.png", "png2"},
          {"screenshots/run3/Menu/_0.png", "png3"}}},
        {"a store in both", store, {{"settings.sqlite", "mine"}}, game::SaveFolderMove::BothKept, store,
         {{"settings.sqlite", "mine"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testing_support::ScratchFolder scratch("old-save");
        const fs::path today = scratch / "Tiderun";
        const fs::path older = today / "Tiderun";
        fs::create_directories(today);
        for (const auto& [file, bytes] : c.older) WriteFile(older / file, bytes);
        for (const auto& [file, bytes] : c.today) WriteFile(today / file, bytes);
        engine::LogCapture log;
        EXPECT_EQ(game::MoveOldSaveFolder(today), c.outcome);
        EXPECT_EQ(FilesBelow(older), c.olderAfter);
        std::map<std::string, std::string> todayAfter = FilesBelow(today);
        // The older folder lies inside today's, so its leftovers are listed here too, under
        // "Tiderun/". They were compared above and are taken out before today's own files are
        // checked.
        std::erase_if(todayAfter, [](const auto& file) { return file.first.starts_with("Tiderun/"); });
        EXPECT_EQ(todayAfter, c.todayAfter);
        EXPECT_EQ(fs::exists(older), !c.olderAfter.empty()) << "the emptied older folder is removed";
        // A warning naming the older folder is expected exactly when files stay behind in it, so a
        // complete move and an absent older folder must both pass without one.
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, older.string()),
                  c.outcome == game::SaveFolderMove::BothKept || !c.olderAfter.empty());
    }
}

// A real store of the older folder opens with its progress at the path the game now takes.
TEST(GamePaths, TheDefaultPrefsPathTakesOverTheOlderStore) {
    const testing_support::ScratchFolder home("old-save-home");
    ScopedEnv dataHome("XDG_DATA_HOME", home.Path().string());
    ScopedEnv prefs("TIDERUN_PREFS", std::nullopt);
    engine::SettingsStore::Open(home / "Tiderun" / "Tiderun" / "settings.sqlite")->SetInt("LastStage", 3);
    // A refusal would also turn into a path here, one starting with "refused: ", and fail the next
    // comparison with its reason in view.
    const fs::path path = PrefsFor({});
    EXPECT_EQ(path.lexically_normal(), (home / "Tiderun" / "settings.sqlite").lexically_normal());
    EXPECT_EQ(engine::SettingsStore::Open(path)->GetInt("LastStage"), 3);
    EXPECT_FALSE(fs::exists(home / "Tiderun" / "Tiderun"));
}

TEST(GamePaths, TheContentFolderIsFoundBesideTheProgramWithItsBuildList) {
    std::string error;
    const auto root = game::FindContentRoot(error);
    ASSERT_TRUE(root) << error;
    EXPECT_TRUE(fs::is_regular_file(*root / engine::kBuildListFile));
    EXPECT_EQ(root->filename(), "content");
}

}  // namespace
