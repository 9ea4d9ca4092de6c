/*
 * Checks how the game picks its settings file and finds its content folder. The settings test
 * walks down a precedence chain: an explicit path, then TIDERUN_PREFS, then a default under
 * XDG_DATA_HOME. A scope guard undoes each change to the process environment, so later tests see
 * the old values. The content test looks for the real folder, so it needs that folder and its
 * build list in place.
 */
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
        // The old value is copied into a string before Apply runs, because setenv may invalidate
        // the pointer getenv returned.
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

TEST(GamePaths, ThePrefsFileComesFromTheCommandLineThenTheEnvironmentThenSdl) {
    const fs::path home = fs::path(::testing::TempDir()) / "tiderun-prefs-home";
    ScopedEnv dataHome("XDG_DATA_HOME", home.string());
    {
        // The inner block restores TIDERUN_PREFS before the default is tested below.
        ScopedEnv prefs("TIDERUN_PREFS", "/somewhere/else/my.sqlite");
        EXPECT_EQ(game::PrefsPath(std::string("given.sqlite")), fs::path("given.sqlite"));
        EXPECT_EQ(game::PrefsPath({}), fs::path("/somewhere/else/my.sqlite"));
    }
    const fs::path sdlDefault = home / "Tiderun" / "Tiderun" / "settings.sqlite";
    for (const std::optional<std::string>& unset : {std::optional<std::string>(), std::optional<std::string>("")}) {
        SCOPED_TRACE(unset ? "TIDERUN_PREFS empty" : "TIDERUN_PREFS unset");
        ScopedEnv prefs("TIDERUN_PREFS", unset);
        EXPECT_EQ(game::PrefsPath({}).lexically_normal(), sdlDefault);
    }
    fs::remove_all(home);
}

TEST(GamePaths, TheContentFolderIsFoundBesideTheProgramWithItsBuildList) {
    std::string error;
    const auto root = game::FindContentRoot(error);
    ASSERT_TRUE(root) << error;
    EXPECT_TRUE(fs::is_regular_file(*root / engine::kBuildListFile));
    EXPECT_EQ(root->filename(), "content");
}

}  // namespace
