#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TextLabel.h"
#include "game/Game.h"
#include "level/GameManager.h"
#include "level/HintKeys.h"
#include "support/HeadlessGame.h"
#include "swimmer/DiveHint.h"

namespace {

using testing_support::HeadlessGame;

constexpr const char* kFirstWaterLevel = "UnderWaterKingdomLevel1";
constexpr const char* kHint = "HUD/DiveHint/Show";
constexpr engine::Vec2 kFinger{225.0f, 375.0f};

// The first water level headless, with a fresh settings store, played by a script of taps.
struct FirstRunHintTest : ::testing::Test {
    engine::LogCapture log;
    HeadlessGame game;
    engine::ScriptedInputSource finger;

    void Open() {
        game.Input().SetSource(&finger);
        ASSERT_TRUE(game.Open(kFirstWaterLevel));
    }
    engine::Entity& Hint() { return game.Find(kHint); }
    float HintAlpha() { return Hint().GetComponent<engine::FadingGroup>()->Alpha; }
    // Holds the screen from the next frame for `frames` frames, then lets go and runs one more.
    void Dive(int frames) {
        const std::uint64_t now = engine::Time::FrameCount();
        finger.Hold(now + 1, now + 1 + static_cast<std::uint64_t>(frames), kFinger);
        game.Frames(frames + 1);
    }
};

// A newcomer sees "Hold to dive" and, left alone, keeps it: the hint waits for the first dive,
// which it remembers, and fades out over its seconds. Replayed, the level shows it no more.
TEST_F(FirstRunHintTest, TheHintWaitsForTheFirstDiveThenFadesAndNeverShowsAgain) {
    Open();
    EXPECT_TRUE(Hint().ActiveInHierarchy());
    EXPECT_EQ(game.Find(std::string(kHint) + "/Words/Text").GetComponent<engine::TextLabel>()->Text, "Hold to dive");
    // A finger on the hint is a finger on the water: the hint takes no pointer input.
    const float windowScale =
        static_cast<float>(game::Options{}.windowWidth) / static_cast<float>(engine::kReferenceWidth);
    for (const char* part : {"/Hand", "/Words"}) {
        const auto rect = engine::RectLayout::FrameRect(game.Find(std::string(kHint) + part));
        ASSERT_TRUE(rect.has_value()) << part;
        EXPECT_FALSE(game.Input().IsOverUi(rect->Center() * windowScale)) << part;
    }
    game.Frames(5 * 60);
    EXPECT_TRUE(Hint().ActiveInHierarchy()) << "no dive yet";
    EXPECT_EQ(HintAlpha(), 1.0f);
    EXPECT_FALSE(game.Store().HasKey(game::HintKeys::kDiveDone));

    Dive(6);
    EXPECT_EQ(game.Store().GetInt(game::HintKeys::kDiveDone), 1);
    EXPECT_TRUE(Hint().ActiveInHierarchy()) << "fading, not gone at once";
    EXPECT_LT(HintAlpha(), 1.0f);
    EXPECT_GT(HintAlpha(), 0.0f);
    game.Frames(60);
    EXPECT_FALSE(Hint().ActiveInHierarchy());

    ASSERT_TRUE(game.Open(kFirstWaterLevel));
    EXPECT_FALSE(Hint().ActiveInHierarchy()) << "a replay after the dive";
    game.Frames(60);
    EXPECT_FALSE(Hint().ActiveInHierarchy());
}

// What the store holds under the hint's key decides whether the level opens with the hint: only
// the 1 the hint itself writes counts as done.
struct StoredHint {
    const char* what;
    std::optional<int> stored;
    bool shown;
};
void PrintTo(const StoredHint& c, std::ostream* out) { *out << c.what; }

class StoredHintTest : public FirstRunHintTest, public ::testing::WithParamInterface<StoredHint> {};

TEST_P(StoredHintTest, TheStoredKeyDecidesWhetherTheHintShows) {
    if (GetParam().stored) game.Store().SetInt(game::HintKeys::kDiveDone, *GetParam().stored);
    Open();
    game.Frames(2);
    EXPECT_EQ(Hint().ActiveInHierarchy(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(FirstWaterLevel, StoredHintTest,
                         ::testing::Values(StoredHint{"absent", std::nullopt, true}, StoredHint{"zero", 0, true},
                                           StoredHint{"done", 1, false}, StoredHint{"garbage", -7, true}));

// While the hint waits, a swimmer left alone rises to the roof: the first stretch has no rock
// hanging there, so the newcomer keeps every heart for the seconds it takes to read the hint.
TEST_F(FirstRunHintTest, AnIdleNewcomerKeepsEveryHeartWhileReadingTheHint) {
    Open();
    auto* manager = game.Find("GameManager").GetComponent<game::GameManager>();
    ASSERT_NE(manager, nullptr);
    game.Frames(6 * 60);
    EXPECT_TRUE(Hint().ActiveInHierarchy());
    EXPECT_EQ(manager->HeartCount(), 3) << "hurt at x " << game.Find("Swimmer").Position().x;
}

// Only the first water level has the hint; the later ones open without it.
TEST(DiveHintLevelsTest, NoLaterWaterLevelHasTheHint) {
    engine::LogCapture log;
    HeadlessGame game;
    engine::ScriptedInputSource idle;
    game.Input().SetSource(&idle);
    for (int level = 2; level <= 5; ++level) {
        const std::string name = "UnderWaterKingdomLevel" + std::to_string(level);
        SCOPED_TRACE(name);
        ASSERT_TRUE(game.Open(name));
        EXPECT_EQ(game.Engine().Scenes().ActiveScene()->FindEntity("HUD/DiveHint"), nullptr);
    }
}

// The first land level teaches with signs by the way: each is there, drawn, inside the view's
// height and as tall as a heart must be to be known at a glance (48 px) in the default window.
TEST(FirstLandLevelSignsTest, EverySignIsDrawnInViewAndLargeEnoughToRead) {
    engine::LogCapture log;
    HeadlessGame game;
    engine::ScriptedInputSource idle;
    game.Input().SetSource(&idle);
    ASSERT_TRUE(game.Open("SunnyForestLevel1"));
    const auto* camera = game.Find("Main Camera").GetComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    const engine::WorldView view = camera->View();
    const float windowScale =
        static_cast<float>(game::Options{}.windowHeight) / static_cast<float>(engine::kReferenceHeight);
    for (const char* name : {"SignJump", "SignDouble", "SignKeepLow"}) {
        SCOPED_TRACE(name);
        engine::Entity& sign = game.Find(std::string("Scenery/") + name);
        const auto* look = sign.GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(look, nullptr);
        EXPECT_TRUE(look->IsLive());
        EXPECT_FALSE(look->Sprite.path.empty());
        const float tall = look->Size.y * sign.LossyScale().y * view.pixelsPerUnit * windowScale;
        EXPECT_GE(tall, 48.0f);
        const engine::Vec2 top = view.ToScreen({sign.Position().x, sign.Position().y + 0.5f * look->Size.y});
        const engine::Vec2 bottom = view.ToScreen({sign.Position().x, sign.Position().y - 0.5f * look->Size.y});
        EXPECT_GE(top.y, 0.0f);
        EXPECT_LE(bottom.y, static_cast<float>(engine::kReferenceHeight));
    }
}

}  // namespace
