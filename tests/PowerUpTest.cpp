#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "runner/PowerUpRechargeDisplay.h"
#include "support/PowerUpFixture.h"

namespace {

using engine::Entity;
using engine::Vec2;
using engine::Vec3;
using game::PowerUpScript;

constexpr double kActive = PowerUpScript::kActiveSeconds;
constexpr double kRest = PowerUpScript::kRechargeSeconds;
constexpr double kLate = 0.05;  // a little past a moment, for the routine's step to have run

struct PowerUpTest : testing_support::PowerUpFixture {
    void StandWithPowerUps() {
        Block("Ground", -50.0f, 600.0f, 0.0f);
        BuildRunner({0.0f, kHalfHeight});
        BuildPowerUps();
        Step(5);
        engine::Time::SetScale(1.0f);
    }
    // A pickup as the level's templates build one: a holder whose child carries the tagged
    // trigger (or, with `holder` false, one entity with it all).
    Entity& Pickup(const std::string& name, const std::string& tag, Vec3 at, bool holder = true) {
        engine.BeginBuild();
        Entity& top = scene.CreateEntity(name);
        top.SetPosition(at);
        Entity& shaped = holder ? scene.CreateEntity("Pickup", &top) : top;
        shaped.SetTag(tag);
        auto& shape = shaped.AddComponent<engine::CircleCollider>();
        shape.IsTrigger = true;
        shape.Radius = 0.3f;
        engine.EndBuild();
        return top;
    }
    static float Distance(const Entity& e, Vec2 to) { return std::hypot(e.Position().x - to.x, e.Position().y - to.y); }
};

// The pull: pickups tagged "Gem" or "Trinket" whose shape lies inside the reach come in at 35
// units a second in the plane of play and stop on the centre; nothing else moves.
TEST_F(PowerUpTest, TheMagnetPullsOnlyGemsAndCoinsInItsReachAt35PerSecondAndStopsOnItsCentre) {
    const Vec2 centre{0.0f, 5.0f};
    BuildPowerUps(centre, false);
    EXPECT_EQ(log.Count("No catcher in this scene."), 1);
    Entity& gem = Pickup("Gem", "Gem", {2.0f, 5.0f, 1.0f});
    Entity& coin = Pickup("Coin", "Trinket", {0.0f, 2.6f, 1.0f});
    Entity& single = Pickup("LoneCoin", "Trinket", {-1.5f, 6.0f, 2.0f}, false);
    Entity& far = Pickup("FarGem", "Gem", {4.5f, 5.0f, 1.0f});
    Entity& leaf = Pickup("Leaf", "Untagged", {1.0f, 4.0f, 1.0f});
    Step();  // the pickups' contacts with the reach begin
    EXPECT_EQ(gem.Position(), Vec3(2.0f, 5.0f, 1.0f)) << "nothing moves while the magnet is off";

    ASSERT_TRUE(magnetButton->Click());
    std::vector<Entity*> pulled{&gem, &coin, &single};
    std::vector<float> before;
    for (Entity* e : pulled) before.push_back(Distance(*e, centre));
    Step();
    const float stepLength = 35.0f * kStep;
    for (std::size_t i = 0; i < pulled.size(); ++i) {
        SCOPED_TRACE(pulled[i]->Name());
        EXPECT_NEAR(before[i] - Distance(*pulled[i], centre), stepLength, 1e-4f);
        EXPECT_EQ(pulled[i]->Position().z, 0.0f);
    }
    for (int step = 0; step < 10; ++step) {
        for (std::size_t i = 0; i < pulled.size(); ++i) before[i] = Distance(*pulled[i], centre);
        Step();
        for (std::size_t i = 0; i < pulled.size(); ++i)
            EXPECT_LE(Distance(*pulled[i], centre), before[i] + 1e-6f) << "never past the centre";
    }
    for (Entity* e : pulled) EXPECT_EQ(e->Position(), Vec3(centre.x, centre.y, 0.0f)) << e->Name();
    EXPECT_EQ(far.Position(), Vec3(4.5f, 5.0f, 1.0f));
    EXPECT_EQ(leaf.Position(), Vec3(1.0f, 4.0f, 1.0f));
}

// The power-ups go with the character in either form, keeping their own depth: a magnet that is
// on when the character dives goes on pulling towards the swimmer.
TEST_F(PowerUpTest, ThePowerUpsGoWithTheRunnerAndThenWithTheSwimmer) {
    StandWithPowerUps();
    powerUpEntity->SetPosition({0.0f, 0.0f, 0.4f});
    Step(10);
    EXPECT_EQ(powerUpEntity->Position(), Vec3(runnerEntity->Position().x, runnerEntity->Position().y, 0.4f));
    Entity& swimmer = scene.CreateEntity("Swimmer");
    swimmer.SetTag("Player");
    swimmer.SetPosition({40.0f, -12.0f, 0.0f});
    runnerEntity->SetActive(false);
    ASSERT_FALSE(magnetButton->Click()) << "no power-ups in the water";
    powerUps->ActivateMagnet();
    Entity& coin = Pickup("Coin", "Trinket", {42.0f, -11.0f, 1.0f});
    Step(20);
    EXPECT_EQ(powerUpEntity->Position(), Vec3(40.0f, -12.0f, 0.4f));
    EXPECT_EQ(coin.Position(), Vec3(40.0f, -12.0f, 0.0f)) << "pulled to the swimmer";
}

// A pause or the level's end (time scale 0) holds the pull and both power-ups' clocks.
TEST_F(PowerUpTest, AtTimeScaleZeroThePullAndBothRoutinesStandStill) {
    StandWithPowerUps();
    const Vec2 at{runnerEntity->Position().x + 2.5f, runnerEntity->Position().y + 1.5f};
    Entity& coin = Pickup("Coin", "Trinket", {at.x, at.y, 1.0f});
    Step();
    ASSERT_TRUE(magnetButton->Click());
    powerUps->ActivateDestroyer();  // the buttons are hidden now: straight to the click's action
    const double start = engine::Time::Now();
    engine::Time::SetScale(0.0f);
    const Vec3 frozenAt = coin.Position();
    Frames(300, kStep);  // six real seconds
    EXPECT_EQ(coin.Position(), frozenAt);
    EXPECT_TRUE(powerUps->IsMagnetOn());
    EXPECT_TRUE(powerUps->IsDestroyerOn());
    EXPECT_EQ(Companions().size(), 1u);
    EXPECT_EQ(engine::Time::Now(), start);
    engine::Time::SetScale(1.0f);
    RunUntil(start, kActive + kLate);
    EXPECT_FALSE(powerUps->IsMagnetOn());
    EXPECT_FALSE(powerUps->IsDestroyerOn());
}

// Both power-ups run 10 seconds and rest 20, in game time: at time scale 2 that is 15 real
// seconds in all.
TEST_F(PowerUpTest, EachPowerUpIsOnForTenSecondsAndItsButtonRestsTwentyMoreInGameTime) {
    StandWithPowerUps();
    engine::Time::SetScale(2.0f);
    const double start = engine::Time::Now();
    const double realStart = engine::Time::RealNow();
    ASSERT_TRUE(magnetButton->Click());
    powerUps->ActivateDestroyer();  // the buttons are hidden now: straight to the click's action

    EXPECT_TRUE(powerUps->IsMagnetOn());
    EXPECT_TRUE(pull->IsEmitting());
    EXPECT_TRUE(hum->IsPlaying());
    EXPECT_TRUE(phychicPortrait->ActiveSelf());
    EXPECT_TRUE(dogBoyPortrait->ActiveSelf());
    EXPECT_FALSE(buttons->ActiveSelf());
    EXPECT_FALSE(magnetButton->Interactable);
    EXPECT_FALSE(destroyButton->Interactable);
    ASSERT_EQ(Companions().size(), 1u);
    Entity& bo = *Companions().front();
    EXPECT_EQ(bo.Position(), spawn->Position());
    EXPECT_EQ(runner->DogBoy(), bo.GetComponent<game::DogBoyScript>());
    EXPECT_FALSE(catcher->getDmg());

    RunUntil(start, kActive - kLate);
    EXPECT_TRUE(powerUps->IsMagnetOn());
    EXPECT_EQ(Companions().size(), 1u);
    RunUntil(start, kActive + kLate);
    EXPECT_FALSE(powerUps->IsMagnetOn());
    EXPECT_FALSE(pull->IsEmitting());
    EXPECT_FALSE(hum->IsPlaying());
    EXPECT_FALSE(phychicPortrait->ActiveSelf());
    EXPECT_FALSE(dogBoyPortrait->ActiveSelf());
    EXPECT_TRUE(buttons->ActiveSelf());
    EXPECT_TRUE(Companions().empty());
    EXPECT_EQ(runner->DogBoy(), nullptr);
    EXPECT_TRUE(catcher->getDmg());
    EXPECT_FALSE(magnetButton->Interactable);
    EXPECT_FALSE(destroyButton->Interactable);

    RunUntil(start, kActive + kRest - kLate);
    EXPECT_FALSE(magnetButton->Interactable);
    EXPECT_FALSE(destroyButton->Interactable);
    RunUntil(start, kActive + kRest + kLate);
    EXPECT_TRUE(magnetButton->Interactable);
    EXPECT_TRUE(destroyButton->Interactable);
    EXPECT_NEAR(engine::Time::RealNow() - realStart, (kActive + kRest) / 2.0, 0.1);
}

// The runner switched on makes both buttons work whatever they were doing, and a click then
// starts a second routine beside the first; each runs all its own steps. The buttons are
// hidden while a power-up is on, until the other power-up's end shows them again.
TEST_F(PowerUpTest, ASecondMagnetIsCutShortByTheFirstOnesEndAndFreedByItsRest) {
    StandWithPowerUps();
    const double start = engine::Time::Now();
    ASSERT_TRUE(destroyButton->Click());
    RunUntil(start, 5.0);
    ASSERT_FALSE(magnetButton->Click()) << "hidden while the destroyer is on";
    buttons->SetActive(true);
    ASSERT_TRUE(magnetButton->Click());  // the first magnet: on from 5 to 15
    RunUntil(start, kActive + kLate);    // the destroyer's end shows the buttons
    ASSERT_TRUE(buttons->ActiveSelf());
    ASSERT_FALSE(magnetButton->Click());
    runnerEntity->SetActive(false);
    EXPECT_FALSE(magnetButton->Interactable);
    EXPECT_FALSE(destroyButton->Interactable);
    runnerEntity->SetActive(true);
    EXPECT_TRUE(magnetButton->Interactable);
    EXPECT_TRUE(destroyButton->Interactable);
    ASSERT_TRUE(magnetButton->Click());  // the second magnet: on from 10 to 20

    RunUntil(start, 5.0 + kActive + kLate);
    EXPECT_FALSE(powerUps->IsMagnetOn()) << "the first magnet's end switched it off in the second's time";
    EXPECT_FALSE(pull->IsEmitting());
    EXPECT_TRUE(buttons->ActiveSelf());
    EXPECT_FALSE(phychicPortrait->ActiveSelf());
    RunUntil(start, 5.0 + kActive + kRest + kLate);
    EXPECT_TRUE(magnetButton->Interactable) << "the first magnet's rest is over, the second's is not";
}

// A magnet click while a magnet is on still starts a routine of its own, and that routine's end
// switches the magnet off ten seconds after its click, even when a later click has it on again.
TEST_F(PowerUpTest, AMagnetClickedWhileOneIsOnEndsAtItsOwnTime) {
    StandWithPowerUps();
    const auto clickAgain = [&] {
        buttons->SetActive(true);
        powerUps->enablePowerUps();  // as the runner does when it is back on land
        return magnetButton->Click();
    };
    const double start = engine::Time::Now();
    ASSERT_TRUE(magnetButton->Click());  // on from 0 to 10
    RunUntil(start, 4.0);
    ASSERT_TRUE(clickAgain());  // the click under test: on from 4 to 14
    RunUntil(start, kActive + kLate);
    ASSERT_FALSE(powerUps->IsMagnetOn()) << "the first click's end";
    ASSERT_TRUE(clickAgain());  // on again, until 20
    RunUntil(start, 4.0 + kActive - kLate);
    EXPECT_TRUE(powerUps->IsMagnetOn());
    RunUntil(start, 4.0 + kActive + kLate);
    EXPECT_FALSE(powerUps->IsMagnetOn()) << "the second click's routine ended 10 s after it";
    EXPECT_FALSE(pull->IsEmitting());
    EXPECT_FALSE(hum->IsPlaying());
}

// A land scene without a catcher says so once, though both the runner and its power-ups look for it.
TEST_F(PowerUpTest, WithoutACatcherTheRunnerAndItsPowerUpsSaySoOnce) {
    Block("Ground", -50.0f, 600.0f, 0.0f);
    BuildRunner({0.0f, kHalfHeight}, false);
    BuildPowerUps();
    Step(5);
    EXPECT_EQ(log.Count("No catcher in this scene."), 1);
}

TEST_F(PowerUpTest, ASecondDestroyerBringsItsOwnBoAndTheFirstOnesEndLeavesHimOut) {
    StandWithPowerUps();
    const double start = engine::Time::Now();
    ASSERT_TRUE(magnetButton->Click());
    RunUntil(start, 5.0);
    buttons->SetActive(true);
    ASSERT_TRUE(destroyButton->Click());  // the first Bo: out from 5 to 15
    ASSERT_EQ(Companions().size(), 1u);
    engine::Ref<Entity> first = Companions().front();
    RunUntil(start, kActive + kLate);  // the magnet's end shows the buttons
    runnerEntity->SetActive(false);
    runnerEntity->SetActive(true);
    ASSERT_TRUE(destroyButton->Click());  // the second Bo: out from 10 to 20
    ASSERT_EQ(Companions().size(), 2u);
    engine::Ref<Entity> second = Companions().back();
    EXPECT_EQ(runner->DogBoy(), second->GetComponent<game::DogBoyScript>());

    RunUntil(start, 5.0 + kActive + kLate);
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    EXPECT_TRUE(catcher->getDmg()) << "the first routine gave the flag back while the second Bo is out";
    EXPECT_EQ(runner->DogBoy(), nullptr);
    EXPECT_TRUE(buttons->ActiveSelf());
    RunUntil(start, 2 * kActive + kLate);
    EXPECT_FALSE(second);
    EXPECT_TRUE(catcher->getDmg());
}

// With the destroyer on (and a catcher in the scene) neither an enemy nor a box takes a heart;
// a cave wall still does. Each lands on the runner behind Bo, so only the catcher's flag counts.
TEST_F(PowerUpTest, TheDestroyerKeepsEnemiesAndBoxesOffButNotCaveWalls) {
    StandWithPowerUps();
    auto& follow = catcherEntity->AddComponent<game::FollowObjectScipt>();
    follow.FollowX = follow.FollowY = true;
    follow.ObjectToFollow = runnerEntity;
    ASSERT_TRUE(destroyButton->Click());
    Step(5);
    struct Case {
        const char* tag;
        int heartsLost;
    };
    for (const Case& c : {Case{"Enemy", 0}, Case{"AboveBox", 0}, Case{"Cave", 1}}) {
        SCOPED_TRACE(c.tag);
        const int hearts = manager.HeartCount();
        const float x = runnerEntity->Position().x;
        Block(std::string("Thing") + c.tag, x - 0.3f, x + 0.9f, 1.6f, 1.6f, c.tag, true);
        Step(40);
        EXPECT_EQ(manager.HeartCount(), hearts - c.heartsLost);
    }
    EXPECT_EQ(log.Count("ENEMY HIT"), 0);
}

// Each button says how long it still rests, with a countdown and a bar that fills up, or, when
// it cannot be pressed with no rest running (the character swims), shows a lock. The portrait's
// bar drains over the ten active seconds.
TEST_F(PowerUpTest, TheRechargeDisplayCountsDownTheRestAndShowsALockWhileTheButtonWaitsForLand) {
    StandWithPowerUps();
    engine.BeginBuild();
    Entity& face = scene.CreateEntity("Display");
    Entity& recharge = scene.CreateEntity("Recharge", &face);
    auto& progress = recharge.AddComponent<engine::Image>();
    auto& countdown = scene.CreateEntity("Countdown", &recharge).AddComponent<engine::TextLabel>();
    Entity& lock = scene.CreateEntity("Lock", &face);
    auto& activeBar = scene.CreateEntity("ActiveBar", &face).AddComponent<engine::Image>();
    auto& display = face.AddComponent<game::PowerUpRechargeDisplay>();
    display.PowerButton = magnetButton;
    display.Recharge = &recharge;
    display.Progress = &progress;
    display.Countdown = &countdown;
    display.Blocked = &lock;
    display.ActiveBar = &activeBar;
    engine.EndBuild();
    Step();
    EXPECT_FALSE(recharge.ActiveSelf());
    EXPECT_FALSE(lock.ActiveSelf());
    EXPECT_FLOAT_EQ(activeBar.FillAmount, 0.0f);

    const double start = engine::Time::Now();
    ASSERT_TRUE(magnetButton->Click());
    RunUntil(start, kActive / 2);
    EXPECT_NEAR(activeBar.FillAmount, 0.5f, 0.01f);
    RunUntil(start, kActive + kLate);
    EXPECT_TRUE(recharge.ActiveSelf());
    EXPECT_EQ(countdown.Text, "20");
    EXPECT_NEAR(progress.FillAmount, 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(activeBar.FillAmount, 0.0f);
    RunUntil(start, kActive + kRest / 2 + kLate);
    EXPECT_EQ(countdown.Text, "10");
    EXPECT_NEAR(progress.FillAmount, 0.5f, 0.01f);

    runnerEntity->SetActive(false);  // into the water mid-rest: the countdown goes on
    Step();
    EXPECT_TRUE(display.ShowsRecharge());
    EXPECT_FALSE(lock.ActiveSelf());
    RunUntil(start, kActive + kRest + kLate);
    EXPECT_TRUE(magnetButton->Interactable) << "a rest that ends under water frees the button";
    EXPECT_FALSE(recharge.ActiveSelf());
    EXPECT_FALSE(lock.ActiveSelf());

    runnerEntity->SetActive(true);
    runnerEntity->SetActive(false);
    Step();
    EXPECT_TRUE(lock.ActiveSelf()) << "no rest runs: the button waits for land";
    EXPECT_FALSE(recharge.ActiveSelf());
    runnerEntity->SetActive(true);
    Step();
    EXPECT_FALSE(lock.ActiveSelf());
}

}  // namespace
