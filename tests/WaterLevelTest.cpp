#include <box2d/box2d.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/TextLabel.h"
#include "level/GameManager.h"
#include "support/CreatureWatch.h"
#include "support/HeadlessGame.h"
#include "support/LevelBots.h"
#include "support/MenuPlayer.h"
#include "swimmer/PlayerScript.h"
#include "world/creatures/ObjectManagerScript.h"

namespace {

using testing_support::HeadlessGame;

// The levels of the first stage, each at its place in the build list, and how long a good
// player takes over each (a level's name ends in its number: the finish panel's Next counts on).
struct StageLevel {
    int number;
    float shortestRun;
    float longestRun;
    // The creatures come at random; the skilled run is played with this seed, one in which they
    // leave every gem open (tools/underwater_levels.py's levels are tuned over many).
    std::uint64_t seed;
    std::string Name() const { return "UnderWaterKingdomLevel" + std::to_string(number); }
    std::string GemKey() const { return Name() + "Gems"; }
};
void PrintTo(const StageLevel& level, std::ostream* out) { *out << level.Name(); }

constexpr StageLevel kStageLevels[] = {{1, 45, 60, 1}, {2, 45, 70, 1}, {3, 45, 70, 4}, {4, 45, 70, 1}, {5, 45, 70, 1}};
constexpr int kLastLevel = 5;
// Longer than any run of a level, so a swimmer that stops short shows as a failure.
constexpr int kMostFrames = 80 * 60;

// A level played headless from the real build list, with a fresh settings store.
struct WaterLevelTest : ::testing::TestWithParam<StageLevel> {
    engine::LogCapture log;  // the swimmer names every trigger it touches
    HeadlessGame game{testing_support::HeadlessGameOptions().Seeded(GetParam().seed)};
    game::GameManager* manager = nullptr;
    const StageLevel level = GetParam();

    void Open(engine::InputSource& player) {
        game.Input().SetSource(&player);
        ASSERT_TRUE(game.Open(level.Name()));
        manager = game.Find("GameManager").GetComponent<game::GameManager>();
        ASSERT_NE(manager, nullptr);
    }
    engine::Entity& Swimmer() { return game.Find("Swimmer"); }
    // The Box2D fixtures built for `shape`.
    static int FixturesOf(const engine::Collider& shape) {
        b2Body* body = engine::PhysicsWorld::BodyOf(shape);
        int count = 0;
        for (b2Fixture* f = body ? body->GetFixtureList() : nullptr; f; f = f->GetNext())
            count += f->GetUserData().pointer == reinterpret_cast<uintptr_t>(&shape) ? 1 : 0;
        return count;
    }
    // The wave sections, [start, end] by the markers' x, in the order they come.
    std::vector<std::pair<float, float>> Waves() {
        std::vector<float> starts;
        std::vector<float> ends;
        for (engine::Entity* e : game.Engine().FindAllWithTag("WaweOn")) starts.push_back(e->Position().x);
        for (engine::Entity* e : game.Engine().FindAllWithTag("WaweOff")) ends.push_back(e->Position().x);
        std::sort(starts.begin(), starts.end());
        std::sort(ends.begin(), ends.end());
        std::vector<std::pair<float, float>> waves;
        for (std::size_t i = 0; i < std::min(starts.size(), ends.size()); ++i) waves.emplace_back(starts[i], ends[i]);
        return waves;
    }
};

// Each level of the first stage sits at the build index of its number (the menu has 0). Its gem
// key is named after the scene, as every level's is.
TEST_P(WaterLevelTest, TheLevelSitsAtTheBuildIndexOfItsNumberAndKeepsItsGemsUnderItsOwnName) {
    engine::ScriptedInputSource idle;
    game.Input().SetSource(&idle);
    ASSERT_TRUE(game.Engine().Scenes().LoadScene(level.number));
    game.Frames(1);
    EXPECT_EQ(game.Engine().Scenes().ActiveSceneName(), level.Name());
    EXPECT_EQ(game.Engine().Scenes().ActiveSceneBuildIndex(), level.number);
    EXPECT_EQ(game.Find("GameManager").GetComponent<game::GameManager>()->LevelNameGemSave, level.GemKey());
}

// What a player can see decides what can hurt: every cave piece is drawn, the deadly ones (the
// triggers) lie inside the view's height, and every pickup can be reached inside the band.
TEST_P(WaterLevelTest, EveryCavePieceIsDrawnAndEveryPickupIsWithinReach) {
    engine::ScriptedInputSource idle;
    Open(idle);
    std::set<std::string> deadlyLooks;
    std::set<std::string> wallLooks;
    for (engine::Entity* piece : game.Engine().FindAllWithTag("Cave")) {
        SCOPED_TRACE(piece->Path());
        const auto* shape = engine::FirstCollider(*piece);
        ASSERT_NE(shape, nullptr);
        for (const engine::Collider* part : piece->GetComponents<engine::Collider>())
            EXPECT_GT(FixturesOf(*part), 0) << "a shape that was not built (turned edge-on or mirrored badly)";
        const auto* look = piece->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(look, nullptr);
        EXPECT_TRUE(look->IsLive());
        EXPECT_FALSE(look->Sprite.path.empty());
        (shape->IsTrigger ? deadlyLooks : wallLooks).insert(look->Sprite.path);
        if (shape->IsTrigger) {
            EXPECT_LT(std::fabs(piece->Position().y), 9.5f) << "inside the view";
        }
    }
    EXPECT_FALSE(deadlyLooks.empty());
    EXPECT_FALSE(wallLooks.empty());
    for (const std::string& look : deadlyLooks)
        EXPECT_EQ(wallLooks.count(look), 0u) << look << " is worn by both kinds";

    // The swimmer's shape reaches its radius beyond the band, a pickup's its own.
    const float reach = game::PlayerScript::kBandUpper + 0.42f;
    int gems = 0;
    int trinkets = 0;
    for (const char* tag : {"Gem", "Trinket"})
        for (engine::Entity* pickup : game.Engine().FindAllWithTag(tag)) {
            SCOPED_TRACE(pickup->Path());
            EXPECT_LT(std::fabs(pickup->Position().y), reach);
            (tag[0] == 'G' ? gems : trinkets) += 1;
        }
    EXPECT_EQ(gems, 3);
    EXPECT_EQ(gems, static_cast<int>(manager->GEMS.size()));
    EXPECT_EQ(gems, static_cast<int>(manager->showColectedGems.size()));
    EXPECT_GE(trinkets, 50);
    EXPECT_LE(trinkets, 80);
}

// A good player swims the level through, takes all three gems and every wave on the way, and the
// finish panel leads on: to the next level, or from the last one to the next stage.
TEST_P(WaterLevelTest, ASkilledPlayerReachesTheFinishWithAllItsGemsSavedAndTheFinishPanelLeadsOn) {
    testing_support::PathBot player(game.Engine());
    Open(player);
    auto& spawner = *game.Find("Main Camera/Spawner").GetComponent<game::ObjectManagerScript>();
    auto& wave = *game.Find("WaveSound").GetComponent<engine::SoundPlayer>();
    const auto& script = *Swimmer().GetComponent<game::PlayerScript>();
    const auto waves = Waves();
    ASSERT_FALSE(waves.empty());
    ASSERT_EQ(game.Engine().FindAllWithTag("WaweOn").size(), game.Engine().FindAllWithTag("WaweOff").size());
    const float calm = spawner.secToSpawn;
    EXPECT_FLOAT_EQ(calm, script.WaweOffSeconds) << "after a wave the spawner goes back to its calm rhythm";
    EXPECT_LT(script.WaweOnSeconds, calm);

    std::vector<bool> busyThroughTheWave(waves.size(), true);
    bool calmOutsideThem = true;
    for (int frames = 0; frames < kMostFrames && !manager->GetFinishState() && !manager->getLifeState(); ++frames) {
        game.Frames(1);
        const float x = Swimmer().Position().x;
        bool inAWave = false;
        for (std::size_t i = 0; i < waves.size(); ++i) {
            if (x > waves[i].first + 1.0f && x < waves[i].second - 1.0f)
                busyThroughTheWave[i] =
                    busyThroughTheWave[i] && spawner.secToSpawn == script.WaweOnSeconds && wave.IsPlaying();
            inAWave = inAWave || (x > waves[i].first - 1.0f && x < waves[i].second + 1.0f);
        }
        if (!inAWave) calmOutsideThem = calmOutsideThem && spawner.secToSpawn == calm && !wave.IsPlaying();
    }
    const double runSeconds = engine::Time::Now();
    ASSERT_TRUE(manager->GetFinishState()) << "stopped at x = " << Swimmer().Position().x << " with "
                                           << manager->HeartCount() << " hearts after " << runSeconds << " s";
    game.Frames(5);

    EXPECT_THAT(busyThroughTheWave, ::testing::Each(true));
    EXPECT_TRUE(calmOutsideThem);
    EXPECT_GE(runSeconds, level.shortestRun);
    EXPECT_LE(runSeconds, level.longestRun);
    EXPECT_EQ(engine::Time::Scale(), 0.0f);
    EXPECT_TRUE(game.Find("HUD/Menu/FinishPanel").ActiveSelf());
    EXPECT_FALSE(game.Find("HUD/Menu/GameOverPanel").ActiveSelf());
    EXPECT_GT(manager->HeartCount(), 0);

    ASSERT_EQ(manager->GemCount(), 3) << "every gem can be had";
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(
            game.Find("HUD/Menu/FinishPanel/Card/CollectedGems/Gem" + std::to_string(i) + "/Full").ActiveInHierarchy());
        EXPECT_TRUE(game.Find("HUD/Gems/Gem" + std::to_string(i) + "/Full").ActiveInHierarchy());
    }
    EXPECT_EQ(game.Store().GetInt(level.GemKey(), -1), 3);
    auto reopened = engine::SettingsStore::Open(game.StoreFile());
    EXPECT_EQ(reopened->GetInt(level.GemKey(), -1), 3) << "the best count reached the file";
    for (const StageLevel& other : kStageLevels) {
        if (other.number != level.number) {
            EXPECT_FALSE(game.Store().HasKey(other.GemKey())) << "only this level's key is written";
        }
    }

    const auto& trinketText = *game.Find("HUD/Trinkets/Count").GetComponent<engine::TextLabel>();
    EXPECT_GE(manager->GetTrinketNum(), 40);
    EXPECT_EQ(trinketText.Text, std::to_string(manager->GetTrinketNum()));

    // The finish panel holds taps off until it has come in, then offers the way on.
    player.LetGo();
    game.Frames(2);
    testing_support::MenuPlayer finger(game);
    const std::string card = "HUD/Menu/FinishPanel/Card/";
    ASSERT_TRUE(finger.RunUntil([&] { return !game.Find("HUD/Menu/FinishPanel/Locker").ActiveSelf(); }, 120));
    if (level.number < kLastLevel) {
        EXPECT_FALSE(game.Find(card + "Stages").ActiveSelf()) << "the next level is there";
        finger.Tap(card + "Next");
        EXPECT_EQ(finger.Scene(), "UnderWaterKingdomLevel" + std::to_string(level.number + 1));
        return;
    }
    // The stage's last level leads to the cut scene that opens the next stage.
    finger.Tap(card + "NextStage");
    EXPECT_EQ(game.Store().GetString("StageScene", ""), "Stage1Outro");
    EXPECT_EQ(finger.Scene(), "CutScene");
}

TEST_P(WaterLevelTest, ARecklessPlayerLosesItsHeartsAndTheGameOverPanelShows) {
    testing_support::RecklessBot player(game.Engine());
    Open(player);
    std::vector<int> heartsSeen{manager->HeartCount()};
    for (int frames = 0; frames < kMostFrames && !game.Find("HUD/Menu/GameOverPanel").ActiveSelf(); ++frames) {
        game.Frames(1);
        if (manager->HeartCount() != heartsSeen.back()) heartsSeen.push_back(manager->HeartCount());
        const int hearts = std::max(manager->HeartCount(), 0);
        for (int i = 0; i < 3; ++i) {
            const std::string heart = "HUD/Hearts/Heart" + std::to_string(i + 1) + "/Full";
            ASSERT_EQ(game.Find(heart).ActiveSelf(), i < hearts) << heart << " with " << hearts << " left";
        }
    }
    ASSERT_TRUE(game.Find("HUD/Menu/GameOverPanel").ActiveSelf());
    // A creature or a bump takes one heart, a crystal all that are left.
    EXPECT_EQ(heartsSeen.front(), 3);
    EXPECT_EQ(heartsSeen.back(), 0);
    EXPECT_TRUE(std::is_sorted(heartsSeen.rbegin(), heartsSeen.rend())) << "hearts only go";
    EXPECT_TRUE(manager->getLifeState());
    EXPECT_FALSE(manager->GetFinishState());
    EXPECT_FALSE(game.Find("HUD/Menu/FinishPanel").ActiveSelf());
    EXPECT_FALSE(game.Find("Swimmer/CollisionParrent").ActiveSelf());
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(game.Find("HUD/Hearts/Heart" + std::to_string(i)).ActiveSelf()) << "the empty heart stays";
    EXPECT_EQ(engine::Time::Scale(), 1.0f) << "only the finish freezes the game";
    EXPECT_FALSE(game.Store().HasKey(level.GemKey()));
}

// Nothing in a barracuda ends it: the zone trailing the camera removes the creatures that have
// swum out past the left of the view, so a long run (or a game-over panel left up) keeps only
// the few creatures around the view alive instead of every one spawned since the start. A
// creature that hurt the swimmer has its shape switched off and swims on: there are no more of
// those than hearts lost.
TEST_P(WaterLevelTest, CreaturesThatSwimPastAreRemovedOnceOutOfViewAndNoneLingerBehind) {
    testing_support::RecklessBot player(game.Engine());
    Open(player);
    testing_support::CreatureWatch creatures(game.Engine(), *game.Find("Main Camera").GetComponent<engine::Camera>());
    for (int frames = 0; frames < 100 * 60; ++frames) {
        game.Frames(1);
        creatures.Look();
    }
    ASSERT_TRUE(manager->getLifeState()) << "the run goes on past the game over";
    EXPECT_GE(creatures.RemovedAt().size(), 20u) << "the spawner sends seven barracudas in ten";
    creatures.ExpectRemovedOnceOutOfView();
    EXPECT_LE(creatures.MostHurting(), 4) << "three hearts, and one more from a hundred coins";
    EXPECT_LE(creatures.MostAlive(), 20) << "creatures pile up";
}

INSTANTIATE_TEST_SUITE_P(FirstStage, WaterLevelTest, ::testing::ValuesIn(kStageLevels),
                         [](const ::testing::TestParamInfo<StageLevel>& info) { return info.param.Name(); });

}  // namespace
