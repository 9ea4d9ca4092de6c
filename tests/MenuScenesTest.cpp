#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/anim/AnimationController.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "menus/MainMenuScript.h"
#include "support/HeadlessGame.h"

namespace {

using testing_support::HeadlessGame;

struct MenuScenesTest : ::testing::Test {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tiderun-menus-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::ScriptedInputSource idle;
    HeadlessGame game{Options(folder)};

    static testing_support::HeadlessGameOptions Options(const std::filesystem::path& folder) {
        std::filesystem::remove_all(folder);
        testing_support::HeadlessGameOptions options;
        options.storeFile = folder / "settings.sqlite";
        return options;
    }
    MenuScenesTest() { game.Input().SetSource(&idle); }
    ~MenuScenesTest() override { std::filesystem::remove_all(folder); }
};

TEST_F(MenuScenesTest, Debug) {
    ASSERT_TRUE(game.Open("MenuWithStage"));
    game.Frames(30);
    auto& card = game.Find("Menu/StoryPanel/Content/Cards/UnderWaterKingdom");
    auto* anim = card.GetComponent<engine::AnimationController>();
    std::cout << "state " << anim->CurrentState() << " active " << anim->GetBool("active") << " content "
              << game.Find("Menu/StoryPanel/Content/Cards/UnderWaterKingdom/Content").ActiveSelf() << " live "
              << anim->IsLive() << "\n";
}

}  // namespace
