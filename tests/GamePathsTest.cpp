#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/scene/BuildList.h"
#include "game/GamePaths.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable (or unsets it) for as long as it lives.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
        Apply(value);
    }
    ~ScopedEnv() { Apply(old_); }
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
    std::optional<std::string> old_;
};

// The prefs file as PrefsPath finds it, or "refused: " and the reason.
std::string PrefsFor(const std::optional<std::string>& fromCommandLine) {
    std::string error;
    const auto path = game::PrefsPath(fromCommandLine, error);
    return path ? path->lexically_normal().string() : "refused: " + error;
}

TEST(GamePaths, ThePrefsFileComesFromTheCommandLineThenTheEnvironmentThenSdl) {
    const fs::path home = fs::path(::testing::TempDir()) / "tiderun-prefs-home";
    ScopedEnv dataHome("XDG_DATA_HOME", home.string());
    {
        ScopedEnv prefs("TIDERUN_PREFS", "/somewhere/else/my.sqlite");
        EXPECT_EQ(PrefsFor(std::string("given.sqlite")), "given.sqlite");
        EXPECT_EQ(PrefsFor({}), "/somewhere/else/my.sqlite");
    }
    ScopedEnv prefs("TIDERUN_PREFS", std::nullopt);
    EXPECT_EQ(PrefsFor({}), (home / "Tiderun" / "Tiderun" / "settings.sqlite").lexically_normal().string());
    fs::remove_all(home);
}

// An empty TIDERUN_PREFS is refused as an empty --prefs is, rather than quietly meaning the
// default file; a folder is refused from either, naming where it came from.
TEST(GamePaths, AnEmptyPrefsVariableOrAFolderIsRefusedNamingWhereItCameFrom) {
    const fs::path folder = fs::path(::testing::TempDir()) / "tiderun-prefs-folder";
    fs::create_directories(folder);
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
        EXPECT_EQ(PrefsFor(folder.string()), "refused: --prefs names a folder, not a file: " + folder.string() +
                                                 " (name a file in it, such as " + inFolder + ")");
    }
    fs::remove_all(folder);
}

TEST(GamePaths, TheContentFolderIsFoundBesideTheProgramWithItsBuildList) {
    std::string error;
    const auto root = game::FindContentRoot(error);
    ASSERT_TRUE(root) << error;
    EXPECT_TRUE(fs::is_regular_file(*root / engine::kBuildListFile));
    EXPECT_EQ(root->filename(), "content");
}

}  // namespace
