#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "level/GameManager.h"
#include "runner/NotAboveBoxCheck.h"
#include "runner/PlayerRunningScript.h"
#include "runner/PowerUpRechargeDisplay.h"
#include "runner/PowerUpScript.h"
#include "support/HeadlessGame.h"
#include "support/LandBots.h"

namespace {

using engine::Entity;
using engine::Vec2;
using testing_support::HeadlessGame;

constexpr const char* kLevel = "SunnyForestLevel1";
constexpr float kGroundTop = -6.0f;
constexpr float kPondBed = -22.0f;
constexpr float kPondSurface = -6.8f;
constexpr const char* kButtons = "HUD/PowerUps/Buttons";

// Taps where the test says, and lets the level's bot play in between when asked to.
class Player : public engine::InputSource {
public:
    explicit Player(engine::Engine& engine) : bot(engine, kPondBed + 0.6f, kPondSurface - 0.6f) {}
    std::vector<engine::InputEvent> Poll(std::uint64_t frame) override {
        std::vector<engine::InputEvent> events = taps.Poll(frame);
        if (botPlays) {
            std::vector<engine::InputEvent> more = bot.Poll(frame);
            events.insert(events.end(), more.begin(), more.end());
        }
        return events;
    }
    engine::ScriptedInputSource taps;
    testing_support::RunnerBot bot;
    bool botPlays = false;
};

// SunnyForestLevel1 from the real build list, headless, with a fresh settings store; the
// power-up buttons are pressed the way a finger presses them.
struct PowerUpLevelTest : ::testing::Test {
    engine::LogCapture log;
    HeadlessGame game{testing_support::HeadlessGameOptions().Seeded(3)};
    Player player{game.Engine()};
    game::GameManager* manager = nullptr;
    game::PowerUpScript* powerUps = nullptr;
    Entity* runner = nullptr;

    void SetUp() override {
        game.Input().SetSource(&player);
        ASSERT_TRUE(game.Open(kLevel));
        game.Frames(2);
        manager = game.Find("GameManager").GetComponent<game::GameManager>();
        powerUps = game.Find("PowerUps").GetComponent<game::PowerUpScript>();
        runner = &game.Find("Runner");
        ASSERT_NE(powerUps, nullptr);
    }

    // The middle of a button in window pixels, where a finger would press it.
    Vec2 Middle(const std::string& path) {
        const auto rect = engine::RectLayout::FrameRect(game.Find(path));
        EXPECT_TRUE(rect.has_value()) << path;
        return game.Engine().Find<engine::UiSystem>()->WindowLetterbox().ReferenceToWindow(rect->Center());
    }
    void Tap(const std::string& button) {
        const Vec2 at = Middle(button);
        ASSERT_TRUE(game.Input().IsOverUi(at)) << button;
        player.taps.Tap(engine::Time::FrameCount() + 1, at);
        game.Frames(2);
    }
    void RunUntilX(float x, int mostFrames = 3000) {
        for (int i = 0; i < mostFrames && runner->Position().x < x && !manager->getLifeState(); ++i) game.Frames(1);
        ASSERT_GE(runner->Position().x, x) << "with " << manager->HeartCount() << " hearts";
    }
};

// Over the start hangs a row of coins higher than the runner goes without jumping: a tap on the
// magnet button pulls all of them into the character, and the count shows them.
TEST_F(PowerUpLevelTest, TheMagnetButtonPullsTheHighRowOfCoinsIntoTheCharacter) {
    std::vector<Entity*> highRow;
    for (Entity* coin : game.Find("Trinkets").Children())
        if (std::fabs(coin->Position().y - (kGroundTop + 4.4f)) < 0.01f) highRow.push_back(coin);
    ASSERT_EQ(highRow.size(), 6u);

    Tap(std::string(kButtons) + "/Magnet");
    EXPECT_TRUE(powerUps->IsMagnetOn());
    EXPECT_FALSE(runner->GetComponent<game::PlayerRunningScript>()->IsInAir()) << "the tap was the button's";
    EXPECT_FALSE(game.Find(kButtons).ActiveSelf());
    EXPECT_TRUE(game.Find("HUD/PowerUps/PhychicPortrait").ActiveSelf());
    EXPECT_TRUE(game.Find("PowerUps/MagnetEffect").GetComponent<engine::ParticleEffect>()->IsEmitting());
    EXPECT_EQ(game.TimesPlayed("magnet"), 1);

    RunUntilX(24.0f);
    for (Entity* coin : highRow) {
        SCOPED_TRACE(coin->Name());
        EXPECT_FALSE(engine::FirstCollider(*coin->FindChild("Pickup"))->IsAttached()) << "taken";
        EXPECT_LT(coin->Position().y, kGroundTop + 3.0f) << "pulled down to the character";
        EXPECT_EQ(coin->Position().z, 0.0f);
    }
    const int coins = manager->GetTrinketNum();
    EXPECT_GE(coins, 13) << "the row along the ground and the high row";
    EXPECT_EQ(game.Find("HUD/Trinkets/Count").GetComponent<engine::TextLabel>()->Text, std::to_string(coins));
    EXPECT_EQ(manager->HeartCount(), 3);
}

// The first carnie waits in the stretch after the crates. Bo, brought out by his button, runs
// ahead of the character, knocks it down through the ground, and no heart goes; ten seconds on he
// is gone and his button counts down its rest.
TEST_F(PowerUpLevelTest, TheDestroyerButtonBringsBoWhoKnocksTheCarnieAwayThenHisButtonRests) {
    player.botPlays = true;
    RunUntilX(148.0f);
    player.botPlays = false;
    const int hearts = manager->HeartCount();
    Entity& carnie = game.Find("Carnie1");
    auto& catcher = *game.Find("Catcher").GetComponent<game::NotAboveBoxCheck>();

    Tap(std::string(kButtons) + "/Destroyer");
    const double clickedAt = engine::Time::Now();
    const std::vector<Entity*> bos = game.Engine().FindAllWithTag("DogBoy");
    ASSERT_EQ(bos.size(), 1u);
    EXPECT_EQ(bos.front()->Parent(), &game.Find("PowerUps/DogBoySpawn"));
    EXPECT_TRUE(game.Find("HUD/PowerUps/DogBoyPortrait").ActiveSelf());
    EXPECT_FALSE(game.Find(kButtons).ActiveSelf());
    EXPECT_FALSE(catcher.getDmg());
    EXPECT_EQ(game.TimesPlayed("dogboy_spawn"), 1);

    bool knocked = false;
    for (int i = 0; i < 360 && !knocked; ++i) {
        game.Frames(1);
        knocked = !engine::FirstCollider(carnie)->IsAttached();
    }
    ASSERT_TRUE(knocked) << "the carnie never met Bo";
    EXPECT_GT(carnie.Position().x, runner->Position().x + 1.0f) << "Bo met it before the character did";
    EXPECT_EQ(game.TimesPlayed("dogboy_kill"), 1);
    EXPECT_EQ(manager->HeartCount(), hearts);

    player.botPlays = true;
    while (engine::Time::Now() < clickedAt + game::PowerUpScript::kActiveSeconds + 0.1) game.Frames(1);
    EXPECT_LT(carnie.Position().y, kGroundTop - 3.0f) << "it dropped through the ground";
    EXPECT_TRUE(game.Engine().FindAllWithTag("DogBoy").empty());
    EXPECT_FALSE(game.Find("HUD/PowerUps/DogBoyPortrait").ActiveSelf());
    EXPECT_TRUE(game.Find(kButtons).ActiveSelf());
    EXPECT_TRUE(catcher.getDmg());
    EXPECT_EQ(manager->HeartCount(), hearts);

    const std::string destroyer = std::string(kButtons) + "/Destroyer";
    EXPECT_FALSE(game.Find(destroyer).GetComponent<engine::Button>()->Interactable);
    EXPECT_TRUE(game.Find(destroyer + "/Recharge").ActiveSelf()) << "the button shows its rest";
    EXPECT_EQ(game.Find(destroyer + "/Recharge/Count").GetComponent<engine::TextLabel>()->Text, "20");
    EXPECT_FALSE(game.Find(destroyer + "/Lock").ActiveSelf());
    EXPECT_TRUE(game.Find(std::string(kButtons) + "/Magnet").GetComponent<engine::Button>()->Interactable);
    EXPECT_FALSE(game.Find(std::string(kButtons) + "/Magnet/Recharge").ActiveSelf());
}

// The buttons are thumb-sized, side by side at the top left, and well away from the pause
// button in the top right corner; each takes the touches over it.
TEST_F(PowerUpLevelTest, TheButtonsAreThumbSizedAndClearOfThePauseButton) {
    const auto pause = engine::RectLayout::FrameRect(game.Find("HUD/Menu/PauseButton"));
    ASSERT_TRUE(pause.has_value());
    std::vector<engine::UiRect> rects;
    for (const char* name : {"Magnet", "Destroyer"}) {
        SCOPED_TRACE(name);
        const auto rect = engine::RectLayout::FrameRect(game.Find(std::string(kButtons) + "/" + name));
        ASSERT_TRUE(rect.has_value());
        EXPECT_GE(rect->size.x, 96.0f);
        EXPECT_GE(rect->size.y, 96.0f);
        EXPECT_GE(rect->min.x, 0.0f);
        EXPECT_LE(rect->Max().y, 1200.0f);
        const bool apart = rect->Max().x < pause->min.x - 48.0f || rect->min.y > pause->Max().y + 48.0f;
        EXPECT_TRUE(apart) << "too near the pause button";
        Entity& button = game.Find(std::string(kButtons) + "/" + name);
        EXPECT_EQ(game.Engine().Find<engine::UiSystem>()->RaycastAt(rect->Center()), &button) << "nothing lies over it";
        rects.push_back(*rect);
    }
    EXPECT_LE(rects[0].Max().x, rects[1].min.x) << "side by side, not overlapping";

    // The pause panel lies over them: paused, a tap on a power-up button reaches the panel.
    Tap("HUD/Menu/PauseButton");
    ASSERT_EQ(engine::Time::Scale(), 0.0f);
    EXPECT_EQ(game.Engine().Find<engine::UiSystem>()->RaycastAt(rects[0].Center()), &game.Find("HUD/Menu/PausePanel"));
    player.taps.Tap(engine::Time::FrameCount() + 1, Middle(std::string(kButtons) + "/Magnet"));
    game.Frames(3);
    EXPECT_FALSE(powerUps->IsMagnetOn());
}

}  // namespace
