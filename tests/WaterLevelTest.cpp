#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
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
#include "engine/render/SpriteRenderer.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/TextLabel.h"
#include "level/GameManager.h"
#include "support/HeadlessGame.h"
#include "support/LevelBots.h"
#include "swimmer/PlayerScript.h"
#include "world/ObjectManagerScript.h"

namespace {

using testing_support::HeadlessGame;

constexpr const char* kLevel = "UnderWaterKingdomLevel1";  // a level scene ends in its number
constexpr const char* kGemKey = "UnderWaterKingdomLevel1Gems";
// Longer than any run of the level, so a swimmer that stops short shows as a failure.
constexpr int kMostFrames = 70 * 60;

// The level played headless from the real build list, with a fresh settings store.
struct WaterLevelTest : ::testing::Test {
    engine::LogCapture log;  // the swimmer names every trigger it touches
    HeadlessGame game{testing_support::HeadlessGameOptions().Seeded(1)};
    game::GameManager* manager = nullptr;

    void Open(engine::InputSource& player) {
        game.Input().SetSource(&player);
        ASSERT_TRUE(game.Open(kLevel));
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
};

// The first level of the story sits at build index 1 (the menu has 0). Its gem key is named
// after the scene, as every level's is.
TEST_F(WaterLevelTest, TheLevelSitsAtBuildIndexOneAndKeepsItsGemsUnderItsOwnName) {
    engine::ScriptedInputSource idle;
    game.Input().SetSource(&idle);
    ASSERT_TRUE(game.Engine().Scenes().LoadScene(1));
    game.Frames(1);
    EXPECT_EQ(game.Engine().Scenes().ActiveSceneName(), kLevel);
    EXPECT_EQ(game.Engine().Scenes().ActiveSceneBuildIndex(), 1);
    EXPECT_EQ(game.Find("GameManager").GetComponent<game::GameManager>()->LevelNameGemSave,
              std::string(kLevel) + "Gems");
}

// What a player can see decides what can hurt: every cave piece is drawn, the deadly ones (the
// triggers) lie inside the view's height, and every pickup can be reached inside the band.
TEST_F(WaterLevelTest, EveryCavePieceIsDrawnAndEveryPickupIsWithinReach) {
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
    EXPECT_EQ(gems, static_cast<int>(manager->GEMS.size()));
    EXPECT_EQ(gems, static_cast<int>(manager->showColectedGems.size()));
    EXPECT_GE(trinkets, 50);
    EXPECT_LE(trinkets, 80);
}

TEST_F(WaterLevelTest, ASkilledPlayerReachesTheFinishWithItsGemsSavedAndTheGameFrozen) {
    testing_support::PathBot player(game.Engine());
    Open(player);
    auto& spawner = *game.Find("Main Camera/Spawner").GetComponent<game::ObjectManagerScript>();
    auto& wave = *game.Find("WaveSound").GetComponent<engine::SoundPlayer>();
    const auto& script = *Swimmer().GetComponent<game::PlayerScript>();
    const float waveStart = game.Find("WaveStart").Position().x;
    const float waveEnd = game.Find("WaveEnd").Position().x;
    const float calm = spawner.secToSpawn;
    EXPECT_FLOAT_EQ(calm, script.WaweOffSeconds) << "after the wave the spawner goes back to its calm rhythm";

    bool busyThroughTheWave = true;
    bool calmOutsideIt = true;
    int frames = 0;
    for (; frames < kMostFrames && !manager->GetFinishState() && !manager->getLifeState(); ++frames) {
        game.Frames(1);
        const float x = Swimmer().Position().x;
        if (x > waveStart + 1.0f && x < waveEnd - 1.0f)
            busyThroughTheWave = busyThroughTheWave && spawner.secToSpawn == script.WaweOnSeconds && wave.IsPlaying();
        if (x < waveStart - 1.0f || x > waveEnd + 1.0f)
            calmOutsideIt = calmOutsideIt && spawner.secToSpawn == calm && !wave.IsPlaying();
    }
    const double runSeconds = engine::Time::Now();
    ASSERT_TRUE(manager->GetFinishState()) << "stopped at x = " << Swimmer().Position().x << " with "
                                           << manager->HeartCount() << " hearts after " << runSeconds << " s";
    game.Frames(5);

    EXPECT_TRUE(busyThroughTheWave);
    EXPECT_TRUE(calmOutsideIt);
    EXPECT_GE(runSeconds, 45.0);
    EXPECT_LE(runSeconds, 60.0);
    EXPECT_EQ(engine::Time::Scale(), 0.0f);
    EXPECT_TRUE(game.Find("HUD/Menu/FinishPanel").ActiveSelf());
    EXPECT_FALSE(game.Find("HUD/Menu/GameOverPanel").ActiveSelf());
    EXPECT_GT(manager->HeartCount(), 0);

    const int gems = manager->GemCount();
    ASSERT_GT(gems, 0) << "the player is meant to collect gems";
    for (int i = 1; i <= 3; ++i) {
        const bool lit = i <= gems;  // lit from the left
        EXPECT_EQ(
            game.Find("HUD/Menu/FinishPanel/Card/CollectedGems/Gem" + std::to_string(i) + "/Full").ActiveInHierarchy(),
            lit);
        EXPECT_EQ(game.Find("HUD/Gems/Gem" + std::to_string(i) + "/Full").ActiveInHierarchy(), lit);
    }
    EXPECT_EQ(game.Store().GetInt(kGemKey, -1), gems);
    auto reopened = engine::SettingsStore::Open(game.StoreFile());
    EXPECT_EQ(reopened->GetInt(kGemKey, -1), gems) << "the best count reached the file";

    const auto& trinketText = *game.Find("HUD/Trinkets/Count").GetComponent<engine::TextLabel>();
    EXPECT_GE(manager->GetTrinketNum(), 40);
    EXPECT_EQ(trinketText.Text, std::to_string(manager->GetTrinketNum()));
}

TEST_F(WaterLevelTest, ARecklessPlayerLosesItsHeartsOneByOneAndTheGameOverPanelShows) {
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
    EXPECT_EQ(heartsSeen, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_TRUE(manager->getLifeState());
    EXPECT_FALSE(manager->GetFinishState());
    EXPECT_FALSE(game.Find("HUD/Menu/FinishPanel").ActiveSelf());
    EXPECT_FALSE(game.Find("Swimmer/CollisionParrent").ActiveSelf());
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(game.Find("HUD/Hearts/Heart" + std::to_string(i)).ActiveSelf()) << "the empty heart stays";
    EXPECT_EQ(engine::Time::Scale(), 1.0f) << "only the finish freezes the game";
    EXPECT_FALSE(game.Store().HasKey(kGemKey));
}

}  // namespace
