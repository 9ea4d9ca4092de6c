#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/ScreenLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "game/Game.h"
#include "support/HeadlessGame.h"

namespace {

using engine::Entity;
using testing_support::HeadlessGame;

// The smallest text a player can read on a phone held at arm's length, in pixels of the
// window at the game's own size.
constexpr float kSmallestText = 12.0f;

// The outermost canvas above `entity` (a canvas inside another is only a part of the outer one).
const engine::Canvas* RootCanvas(const Entity& entity) {
    const engine::Canvas* root = nullptr;
    for (const Entity* e = &entity; e; e = e->Parent())
        if (const auto* canvas = e->GetComponent<engine::Canvas>()) root = canvas;
    return root;
}

// Every label of every scene of the build list, hidden panels too, is at least kSmallestText
// pixels tall in the window the game opens by default, through its canvas's scale.
TEST(ReadableTextTest, EveryLabelOfEverySceneIsAtLeastTwelvePixelsTallAtTheDefaultWindow) {
    engine::LogCapture log;
    HeadlessGame game;
    engine::ScriptedInputSource idle;
    game.Input().SetSource(&idle);
    const float windowScale =
        static_cast<float>(game::Options{}.windowWidth) / static_cast<float>(engine::kReferenceWidth);
    ASSERT_EQ(static_cast<float>(game::Options{}.windowHeight) / static_cast<float>(engine::kReferenceHeight),
              windowScale)
        << "the default window shows the whole reference frame at one scale";
    const std::vector<engine::BuildEntry> scenes = game.Engine().Scenes().BuildList();
    ASSERT_FALSE(scenes.empty());
    for (const engine::BuildEntry& scene : scenes) {
        SCOPED_TRACE(scene.name);
        ASSERT_TRUE(game.Open(scene.name));
        int labels = 0;
        for (const auto& entity : game.Engine().Scenes().ActiveScene()->Entities()) {
            const auto* label = entity->GetComponent<engine::TextLabel>();
            if (!label) continue;
            const engine::Canvas* canvas = RootCanvas(*entity);
            ASSERT_NE(canvas, nullptr) << entity->Path() << " is outside every canvas";
            const float pixels = label->FontSize * canvas->ScaleFactor() * windowScale;
            EXPECT_GE(pixels, kSmallestText) << entity->Path() << " (\"" << label->Text << "\", size "
                                             << label->FontSize << ") is " << pixels << " px tall";
            ++labels;
        }
        EXPECT_GT(labels, 0) << "every scene says something";
    }
}

}  // namespace
