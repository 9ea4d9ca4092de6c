/*
 * Builds a small level by hand around one game::GameManager and checks what hits, gems, trinkets
 * and finishing do to icons, panels, sounds, the time scale and the settings store. Build has to
 * run before a test uses `manager`, which is null until then, and a stored best has to be in the
 * store before Build. Hits and pick-ups show their effect as soon as the call returns, while the
 * frozen time, the cut scene request and the trinket reward need a frame to run.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/TextLabel.h"
#include "level/GameManager.h"
#include "level/HundredPlusOne.h"
#include "support/LevelFixture.h"
#include "support/StoreCommitWatch.h"

namespace {

using engine::Entity;

struct GameManagerTest : testing_support::GameFixture {
    Entity& managerEntity = scene.CreateEntity("GameManager");
    // Plain pointers to entities made in the scene; index i in each list is the same slot as index
    // i in the manager's own list.
    std::vector<Entity*> hearts, gems, finishGems;
    Entity& finishPanel = scene.CreateEntity("FinishPanel");
    Entity& gameOverPanel = scene.CreateEntity("GameOverPanel");
    engine::TextLabel& trinketText = scene.CreateEntity("TrinketText").AddComponent<engine::TextLabel>();
    game::GameManager* manager = nullptr;

    // Leaves three lit hearts, with the gem icons and both panels off, so one found active later
    // was switched on by the manager.
    void Build(const std::string& gemKey = "Stage1Level1Gems") {
        managerEntity.SetTag("GameManager");
        managerEntity.AddComponent<engine::SoundPlayer>();
        auto& gm = managerEntity.AddComponent<game::GameManager>();
        gm.LevelNameGemSave = gemKey;
        gm.HitSound = {"sounds/hit.json"};
        gm.GemSound = {"sounds/gem.json"};
        gm.WinSound = {"sounds/win.json"};
        for (int i = 0; i < 3; ++i) {
            hearts.push_back(&scene.CreateEntity("Heart" + std::to_string(i)));
            gems.push_back(&scene.CreateEntity("Gem" + std::to_string(i)));
            finishGems.push_back(&scene.CreateEntity("FinishGem" + std::to_string(i)));
            gems.back()->SetActive(false);
            finishGems.back()->SetActive(false);
            gm.Hearths.emplace_back(hearts.back());
            gm.GEMS.emplace_back(gems.back());
            gm.showColectedGems.emplace_back(finishGems.back());
        }
        finishPanel.SetActive(false);
        gameOverPanel.SetActive(false);
        gm.finishPanel = &finishPanel;
        gm.GameOverPanel = &gameOverPanel;
        gm.TrinketText = &trinketText;
        manager = &gm;
        // The gem key is set only after AddComponent, so the stored best can be read no earlier
        // than this frame, and the fields above must be filled in before it.
        Frames(1);
    }
    // Reads the icons themselves, lowest index first, so that a test can compare them with
    // HeartCount, which is kept apart from them.
    std::vector<bool> HeartsShown() const {
        std::vector<bool> shown;
        for (Entity* h : hearts) shown.push_back(h->ActiveSelf());
        return shown;
    }
};

// The hits take the count from 3 to 2, 1 and 0 and hide icons 2, 1 and 0. getLifeState turns true
// at 0, so true means dead. The fourth hit takes the count to -1 and still plays its sound.
TEST_F(GameManagerTest, EnemyHitsHideHeartsDownwardAndAFourthFindsNoIcon) {
    Build();
    manager->EnemyHit();
    EXPECT_EQ(HeartsShown(), (std::vector<bool>{true, true, false}));
    manager->EnemyHit();
    EXPECT_EQ(HeartsShown(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(manager->getLifeState());
    manager->EnemyHit();
    EXPECT_EQ(HeartsShown(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(manager->getLifeState());

    // Capturing starts only here, which keeps the lines of the first three hits out of the exact
    // comparison.
    engine::LogCapture log;
    manager->EnemyHit();
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"ENEMY HIT", "NO HEARTHS GRAPHICS"}));
    EXPECT_EQ(manager->HeartCount(), -1);
    EXPECT_TRUE(manager->getLifeState());
    EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>(4, "hit")));
}

// Unlike EnemyHit, CaveHit does not go below zero. The four sounds are two enemy hits and two cave
// hits.
TEST_F(GameManagerTest, CaveHitStopsAtZeroAndCaveHitDeadTakesEverything) {
    Build();
    manager->EnemyHit();
    manager->EnemyHit();  // one heart left
    manager->CaveHit();
    EXPECT_EQ(manager->HeartCount(), 0);
    EXPECT_TRUE(manager->getLifeState());
    // Lit by hand, because the unchanged count could not show that the next CaveHit hides the icon
    // again.
    hearts[0]->SetActive(true);
    manager->CaveHit();  // at 0: stays 0, icon 0 hidden again, the sound still plays
    EXPECT_EQ(manager->HeartCount(), 0);
    EXPECT_FALSE(hearts[0]->ActiveSelf());
    EXPECT_EQ(SoundsPlayed().size(), 4u);
}

// One call takes the count from 2 to 0 and hides both remaining icons, logging a single line
// rather than one for each heart.
TEST_F(GameManagerTest, CaveHitDeadAtAnyCountLosesAllHearts) {
    Build();
    manager->EnemyHit();
    engine::LogCapture log;
    manager->CaveHitDead();
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"CAVE HIT"}));
    EXPECT_EQ(manager->HeartCount(), 0);
    EXPECT_EQ(HeartsShown(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(manager->getLifeState());
}

// The count goes 3, 3, 1, 2, 0, 1. A regained heart lights the icon at the old count's index, so
// going from 1 to 2 lights icon 1. After death the count and icon still come back but getLifeState
// stays true, so a count above zero does not prove the player is alive.
TEST_F(GameManagerTest, HealthComesBackOneIconAtATimeButNeverRevives) {
    Build();
    manager->HealthPlusPlus();
    EXPECT_EQ(manager->HeartCount(), 3) << "nothing happens at three hearts";
    manager->EnemyHit();
    manager->EnemyHit();
    manager->HealthPlusPlus();
    EXPECT_EQ(manager->HeartCount(), 2);
    EXPECT_EQ(HeartsShown(), (std::vector<bool>{true, true, false}));
    manager->CaveHitDead();
    manager->HealthPlusPlus();
    EXPECT_EQ(manager->HeartCount(), 1);
    EXPECT_EQ(HeartsShown(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(manager->getLifeState());
}

TEST_F(GameManagerTest, GemsLightTheirIconsAndTheFinishPanelShowsThem) {
    Build();
    manager->GemHit();
    manager->GemHit();
    EXPECT_TRUE(gems[0]->ActiveSelf() && gems[1]->ActiveSelf());
    EXPECT_FALSE(gems[2]->ActiveSelf());
    for (int i = 0; i < 3; ++i) manager->TrinketHit();
    EXPECT_EQ(trinketText.Text, "3");
    manager->FinishHit();
    EXPECT_TRUE(finishPanel.ActiveSelf());
    EXPECT_TRUE(finishGems[0]->ActiveSelf() && finishGems[1]->ActiveSelf());
    EXPECT_FALSE(finishGems[2]->ActiveSelf());
    EXPECT_TRUE(manager->GetFinishState());
    // The win sound has to be the latest request. The emptiness check goes first because back() on
    // an empty list is undefined.
    const auto& events = audio.Silent()->Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, engine::SilentAudioBackend::EventKind::OneShot);
    EXPECT_EQ(events.back().clip, "win");
}

TEST_F(GameManagerTest, FinishingFreezesTimeFromTheNextLateStepAndDisablingRestoresIt) {
    Build();
    manager->FinishHit();
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 0.0f);
    // Undone by hand: a manager that froze time just once would leave the scale at 1 after the
    // next frame.
    engine::Time::SetScale(1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 0.0f) << "held at 0 in every late step";
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "TestLevel1") << "an ordinary level stays open";
    // The scale belongs to engine::Time, not to the manager, so a manager that goes inactive has
    // to give it back.
    managerEntity.SetActive(false);
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 1.0f);
}

// The second call must leave the panel shown, not toggle it off.
TEST_F(GameManagerTest, GameOverShowsThePanel) {
    Build();
    manager->GameOverHit();
    manager->GameOverHit();
    EXPECT_TRUE(gameOverPanel.ActiveSelf());
}

struct GemKeyCase {
    int storedBest;  // -1: no key
    int gemsTaken;
    int expectedOnDisk;  // -999: still no key
};
// GoogleTest finds this by argument-dependent lookup and uses it to describe the case; otherwise
// it would print the struct's raw bytes.
void PrintTo(const GemKeyCase& c, std::ostream* out) {
    *out << "best " << c.storedBest << ", " << c.gemsTaken << " gems taken, " << c.expectedOnDisk << " on disk";
}

class GemKeyTest : public GameManagerTest, public ::testing::WithParamInterface<GemKeyCase> {};

TEST_P(GemKeyTest, TheGemKeyIsWrittenOnlyForAStrictlyBetterCount) {
    const GemKeyCase c = GetParam();
    // Stored before Build, whose frame reads it; with no key the logged best is 0, hence the max
    // below.
    if (c.storedBest >= 0) store->SetInt("Stage1Level1Gems", c.storedBest);
    engine::LogCapture log;
    Build();
    EXPECT_EQ(log.Count("MAX GEMS:" + std::to_string(std::max(c.storedBest, 0))), 1);
    for (int i = 0; i < c.gemsTaken; ++i) manager->GemHit();
    manager->FinishHit();
    EXPECT_EQ(StoredIntOnDisk("Stage1Level1Gems"), c.expectedOnDisk);
}

// With no key, 0 gems do not beat a best of 0, so no key appears. Four gems against a best of 3
// show that the count goes on past the three icons.
INSTANTIATE_TEST_SUITE_P(Cases, GemKeyTest,
                         ::testing::Values(GemKeyCase{-1, 0, -999}, GemKeyCase{-1, 2, 2}, GemKeyCase{3, 3, 3},
                                           GemKeyCase{3, 4, 4}, GemKeyCase{3, 2, 3}));

struct OtherCopyCase {
    int otherBest;  // saved by another copy after this one read 1 at the start
    int expected;   // this level's best after finishing with 3 gems, in the file and in BestGems
    bool written;   // whether this copy wrote the key
};

class OtherCopyTest : public GameManagerTest, public ::testing::WithParamInterface<OtherCopyCase> {};

// Two copies of the game on one file: the other one finished the level after this one read its
// best. Its best is never lowered, and becomes this level's best when it is the higher.
TEST_P(OtherCopyTest, FinishingNeverLowersABestAnotherCopySavedDuringTheLevel) {
    const OtherCopyCase c = GetParam();
    store->SetInt("Stage1Level1Gems", 1);
    Build();
    ASSERT_EQ(manager->BestGems(), 1);
    // A second store opened on the same file plays the other copy, so this manager still holds the
    // 1 it read.
    engine::SettingsStore::Open(folder / "settings.sqlite")->KeepHigherInt("Stage1Level1Gems", c.otherBest);
    for (int i = 0; i < 3; ++i) manager->GemHit();
    // Made after the other copy's write, so that a commit it sees comes from FinishHit.
    const testing_support::StoreCommitWatch watch(folder / "settings.sqlite");
    manager->FinishHit();
    EXPECT_EQ(watch.SawCommit(), c.written ? 1 : 0);
    EXPECT_EQ(StoredIntOnDisk("Stage1Level1Gems"), c.expected);
    EXPECT_EQ(manager->BestGems(), c.expected);
    EXPECT_EQ(store->GetInt("Stage1Level1Gems"), c.expected);
}

// Three gems beat the 1 read at the start in each case, but only the file's 2 is lower than 3. The
// tie at 3 ends with the same number either way, so the commit watch is what shows that nothing
// was written.
INSTANTIATE_TEST_SUITE_P(Cases, OtherCopyTest,
                         ::testing::Values(OtherCopyCase{5, 5, false}, OtherCopyCase{3, 3, false},
                                           OtherCopyCase{2, 3, true}));

// The scene cannot be loaded here, so the level stays open and the manager asks again: two frames,
// two log lines.
TEST_F(GameManagerTest, TheFinalLevelAsksForTheClosingCutSceneInEveryLateStep) {
    Build();
    manager->LastStage = true;
    engine::LogCapture log;
    manager->FinishHit();
    Frames(2);
    EXPECT_EQ(store->GetString("StageScene"), "Stage5Outro");
    EXPECT_EQ(log.Count("Scene \"CutScene\" is not in the build list; nothing loaded"), 2);
}

struct TrinketRewardCase {
    std::vector<int> trinketsPerFrame;  // trinkets taken before each frame
    int heartsBefore;
    std::vector<int> expectedHearts;  // after each frame
};
void PrintTo(const TrinketRewardCase& c, std::ostream* out) {
    *out << "hearts " << c.heartsBefore << ", trinkets a frame";
    for (int taken : c.trinketsPerFrame) *out << " " << taken;
    *out << ", hearts after";
    for (int hearts : c.expectedHearts) *out << " " << hearts;
}

class TrinketRewardTest : public GameManagerTest, public ::testing::WithParamInterface<TrinketRewardCase> {};

TEST_P(TrinketRewardTest, EveryHundredthTrinketGivesAHeartBack) {
    const TrinketRewardCase c = GetParam();
    // Added before Build, so it is already on the entity when the first frame runs.
    managerEntity.AddComponent<game::HundredPlusOne>();
    Build();
    // Takes 3 - heartsBefore hits: for 1 heart the loop runs at lost 3 and 2.
    for (int lost = 3; lost > c.heartsBefore; --lost) manager->EnemyHit();
    std::vector<int> hearts;
    for (int taken : c.trinketsPerFrame) {
        // The whole batch lands before the frame, so the reward can only go by the total it finds
        // there, not by totals passed on the way.
        for (int i = 0; i < taken; ++i) manager->TrinketHit();
        Frames(1);
        hearts.push_back(manager->HeartCount());
    }
    EXPECT_EQ(hearts, c.expectedHearts);
}

// The last case has totals of 99, 101, 200 and 400: the hearts go 1, 1, 2, 3, and the 300 passed
// inside the last batch gives nothing extra.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrinketRewardTest,
    ::testing::Values(TrinketRewardCase{{0, 0}, 2, {2, 2}},            // 0 is no multiple that counts
                      TrinketRewardCase{{100, 50, 50}, 2, {3, 3, 3}},  // 100 gives one; 150 nothing; 200 at full
                      TrinketRewardCase{{100, 100}, 1, {2, 3}},        // 100 and 200
                      TrinketRewardCase{{100, 100}, 3, {3, 3}},        // a reward at full hearts is lost...
                      TrinketRewardCase{{100, 1, 99}, 1, {2, 2, 3}},   // ...and the next one needs 200
                      TrinketRewardCase{{99, 2, 99, 200}, 1, {1, 1, 2, 3}}));  // 99 -> 101 skips 100; 200, then 400

}  // namespace
