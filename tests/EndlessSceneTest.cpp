#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/store/SettingsStore.h"
#include "level/SavedProgressKeys.h"
#include "support/EndlessRun.h"
#include "support/MenuPlayer.h"
#include "swimmer/HurtFlash.h"
#include "world/creatures/Barracuda_Script.h"
#include "world/creatures/ObjectManagerScript.h"
#include "world/scenery/CaveScript.h"

namespace {

using game::EndlessScript;
using testing_support::EndlessRunFixture;

constexpr const char* kCaves[] = {"Caves/Cave1", "Caves/Cave2", "Caves/Cave3"};
constexpr const char* kHearts[] = {"HUD/Hearts/Heart1/Full", "HUD/Hearts/Heart2/Full", "HUD/Hearts/Heart3/Full"};

// What the game logs while the scene opens and runs as it should: the manager's saved gem count.
bool IsExpectedLine(const std::string& line) { return line == "MAX GEMS:0"; }

// What the game said beyond its own expected lines and the engine's info about itself.
std::vector<std::string> UnexpectedLines(const engine::LogCapture& log) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < log.Lines().size(); ++i) {
        const engine::LogLevel level = log.Levels()[i];
        if (level == engine::LogLevel::Info || level == engine::LogLevel::Debug) continue;
        if (!IsExpectedLine(log.Lines()[i])) lines.push_back(log.Lines()[i]);
    }
    return lines;
}

bool LooksLikeAScore(const std::string& text) { return std::regex_match(text, std::regex("[0-9]{2,}")); }

// Presses the button in the first frame it is asked, if told to, and never lets go.
struct HoldFromTheStart : engine::InputSource {
    explicit HoldFromTheStart(bool hold) : pending(hold) {}
    std::vector<engine::InputEvent> Poll(std::uint64_t) override {
        if (!pending) return {};
        pending = false;
        engine::InputEvent press;
        press.type = engine::InputEvent::Type::MouseDown;
        press.position = {360.0f, 600.0f};
        return {press};
    }
    bool pending;
};

struct EndlessSceneTest : EndlessRunFixture {
    // Runs frames until the game-over panel shows (the swimmer notices its death in a frame step
    // and shows the panel in the next physics step), at most a quarter of a second.
    void FramesUntilGameOver() {
        for (int frame = 0; frame < 15 && !GameOverShown(); ++frame) game->Frames(1);
    }

    std::vector<bool> HeartsShown() {
        std::vector<bool> shown;
        for (const char* heart : kHearts) shown.push_back(game->Find(heart).ActiveSelf());
        return shown;
    }

    // The lowest height each cave section could return at, as the run started.
    std::vector<float> firstLowest;
    void NoteCaveRanges() {
        for (const char* cave : kCaves) firstLowest.push_back(Get<game::CaveScript>(cave).newYmin);
    }

    // How many times walls have made the caves harder since NoteCaveRanges, read back from how
    // far each range has narrowed.
    int DifficultyCalls() {
        int calls = 0;
        for (std::size_t i = 0; i < firstLowest.size(); ++i) {
            const float narrowed = Get<game::CaveScript>(kCaves[i]).newYmin - firstLowest[i];
            calls += static_cast<int>(std::lround(narrowed / game::CaveScript::kNarrowing));
        }
        return calls;
    }

    std::vector<engine::Entity*> Barracudas() {
        std::vector<engine::Entity*> found;
        for (engine::Entity* root : game->Engine().Scenes().ActiveScene()->RootEntities())
            if (root->GetComponent<game::Barracuda_Script>() && !root->IsBeingRemoved()) found.push_back(root);
        return found;
    }

    // Where the swimmer's forward push leaves it: its disc against the left face of the lane stop.
    float LaneRestX() {
        engine::Entity& stop = game->Find("LaneStop");
        const float stopFace = stop.Position().x - 0.5f * stop.GetComponent<engine::BoxCollider>()->Size.x;
        return stopFace - Get<engine::CircleCollider>("Player/CollisionParrent").Radius;
    }
};

TEST_F(EndlessSceneTest, OpensFromTheBuildListWithEveryReferenceInPlace) {
    OpenEndless();
    MakeSwimmerUntouchable();
    PlayGameSeconds(1.0);
    EXPECT_EQ(UnexpectedLines(log), std::vector<std::string>{}) << "a missing reference or a bad setting says so";
    EXPECT_EQ(BestText(), "Best: --") << "no best yet: the scene's own text stays";
    EXPECT_EQ(HeartsShown(), (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(GameOverShown());
    EXPECT_FALSE(Endless().IsDead());
}

TEST_F(EndlessSceneTest, TheScoreLabelCountsTenPointsASecondOfGameTime) {
    OpenEndless();
    MakeSwimmerUntouchable();
    EXPECT_EQ(ScoreText(), "00");
    const double start = engine::Time::Now();
    float previous = 0.0f;
    for (double checkpoint : {0.4, 1.5, 3.0, 6.0}) {
        PlayGameSeconds(checkpoint - (engine::Time::Now() - start));
        const double played = engine::Time::Now() - start;
        const float score = Endless().Score();
        EXPECT_NEAR(score, EndlessScript::kScorePerSecond * played, 0.45) << "after " << played << " s";
        EXPECT_EQ(ScoreText(), EndlessScript::FormatScore(score));
        EXPECT_TRUE(LooksLikeAScore(ScoreText())) << ScoreText();
        EXPECT_GT(score, previous);
        previous = score;
    }
}

TEST_F(EndlessSceneTest, TheGameSpeedsUpAHundredthForEverySecondOfGameTime) {
    OpenEndless();
    MakeSwimmerUntouchable();
    EXPECT_NEAR(engine::Time::Scale(), 1.0f, 0.001f) << "a run starts at normal speed";
    NoteCaveRanges();
    const double start = engine::Time::Now();
    PlayGameSeconds(5.0);  // before the first wall reaches the destroyer
    ASSERT_EQ(DifficultyCalls(), 0);
    const double played = engine::Time::Now() - start;
    EXPECT_NEAR(engine::Time::Scale(), 1.0 + EndlessScript::kSpeedUpPerSecond * played, 0.001);
}

TEST_F(EndlessSceneTest, WallsReachingTheDestroyerNarrowTheCavesAndSpeedTheGameUp) {
    OpenEndless();
    MakeSwimmerUntouchable();
    NoteCaveRanges();
    const double start = engine::Time::Now();
    PlayGameSeconds(30.0);
    const int calls = DifficultyCalls();
    // A section passes the destroyer every 14 / 3 s from the seventh second on, both walls at once.
    EXPECT_GE(calls, 8);
    EXPECT_EQ(calls % 2, 0) << "the upper and the lower wall of a section count once each";
    const double played = engine::Time::Now() - start;
    EXPECT_NEAR(engine::Time::Scale(),
                1.0 + EndlessScript::kSpeedUpPerSecond * played + game::CaveScript::kSpeedUp * calls, 0.002);
}

TEST_F(EndlessSceneTest, BarracudasThatSwimPastAreRemovedOnceOutOfView) {
    OpenEndless();
    MakeSwimmerUntouchable();
    std::map<engine::Entity*, float> lastSeenAt;  // the barracudas of the previous frame, by where they were
    std::vector<float> removedAt;
    const double until = engine::Time::Now() + 60.0;
    while (engine::Time::Now() < until) {
        game->Frames(1);
        std::map<engine::Entity*, float> now;
        for (engine::Entity* fish : Barracudas()) now[fish] = fish->Position().x;
        for (const auto& [fish, x] : lastSeenAt)
            if (!now.count(fish)) removedAt.push_back(x);
        lastSeenAt = std::move(now);
    }
    EXPECT_GE(removedAt.size(), 15u) << "the spawner sends seven barracudas in ten";
    // A barracuda is 3.2 long: out of view once its centre is 1.6 past the view's left edge
    // at -6. The destroyer's right face is at -9.5, and the hitbox reaches 1.5 ahead of the centre.
    for (float x : removedAt) {
        EXPECT_LT(x, -7.6f) << "removed while still in view";
        EXPECT_GT(x, -11.0f) << "got past the destroyer";
    }
}

TEST_F(EndlessSceneTest, TheScrollingWaterStripIsPutBackBeforeItRunsOut) {
    OpenEndless();
    MakeSwimmerUntouchable();
    engine::Entity& strip = game->Find("MidWater");
    float leftmost = strip.Position().x;
    float rightmost = strip.Position().x;
    int putBack = 0;
    const double until = engine::Time::Now() + 40.0;  // 32 units at 0.8 a second: two tiles' worth
    while (engine::Time::Now() < until) {
        const float before = strip.Position().x;
        game->Frames(1);
        const float after = strip.Position().x;
        if (after > before + 6.0f) ++putBack;
        leftmost = std::min(leftmost, after);
        rightmost = std::max(rightmost, after);
    }
    EXPECT_GE(putBack, 2);
    // Its two tiles, each one view wide, cover the view while it stays between -12.96 and 0.
    EXPECT_GT(leftmost, -13.06f);
    EXPECT_LE(rightmost, 0.0f);
    EXPECT_FLOAT_EQ(strip.Position().z, 32.0f) << "tiles go back to the far depth";
}

TEST_F(EndlessSceneTest, TheSwimmerComesBackToItsLaneAfterBeingShovedBack) {
    OpenEndless();
    engine::Entity& swimmer = game->Find("Player");
    PlayGameSeconds(0.5);
    const float rest = LaneRestX();
    EXPECT_NEAR(swimmer.Position().x, rest, 0.02f) << "it starts against the stop";
    EXPECT_LT(rest, -2.0f) << "in the left third of the view";
    // As far back as a wall can shove it without crushing it against the edge of the view.
    swimmer.SetPosition({-5.3f, swimmer.Position().y, swimmer.Position().z});
    float rightmost = -5.3f;
    const double until = engine::Time::Now() + 3.5;  // before the first cave comes near
    while (engine::Time::Now() < until) {
        game->Frames(1);
        rightmost = std::max(rightmost, swimmer.Position().x);
    }
    EXPECT_NEAR(swimmer.Position().x, rest, 0.02f);
    EXPECT_LT(rightmost, rest + 0.02f) << "the stop holds it";
}

// Left alone the swimmer rises to the top of its band, and holding the button takes it to the
// bottom: there the walls come at it face on. A wall shoves it back, which costs a heart that
// shows on the swimmer, but never past the left edge of the view: pushed that far it is crushed
// there, in sight, and lies still under the game-over panel instead of drifting on.
TEST_F(EndlessSceneTest, ASwimmerShovedBackByAWallIsCrushedAtTheEdgeOfTheViewAndLiesStill) {
    for (const bool holding : {false, true}) {
        SCOPED_TRACE(holding ? "holding the button" : "never touching the screen");
        HoldFromTheStart player(holding);
        game.reset();  // one game at a time: a game owns the clock while it lives
        game = std::make_unique<testing_support::HeadlessGame>(options);
        game->Input().SetSource(&player);
        OpenEndless();
        engine::Entity& swimmer = game->Find("Player");
        const auto& camera = Get<engine::Camera>("Main Camera");
        const auto& flash = Get<game::HurtFlash>("Player");
        // Half the swimmer's length when it lies level: all of it is in sight while its centre is
        // this far inside the edge.
        constexpr float kHalfLength = 0.8f;
        float leftmostPixel = 720.0f;
        bool flashedBeforeDeath = false;
        const double until = engine::Time::Now() + 40.0;
        while (!GameOverShown() && engine::Time::Now() < until) {
            game->Frames(1);
            const engine::Vec3 at = swimmer.Position();
            leftmostPixel = std::min(leftmostPixel, camera.WorldToReference({at.x - kHalfLength, at.y}).x);
            flashedBeforeDeath = flashedBeforeDeath || (flash.Showing() && !Manager().getLifeState());
        }
        ASSERT_TRUE(GameOverShown()) << "a swimmer that never steers loses the run";
        EXPECT_GE(leftmostPixel, 0.0f) << "the whole swimmer stayed in view";
        EXPECT_TRUE(flashedBeforeDeath) << "a heart lost to a wall shows on the swimmer";
        EXPECT_EQ(log.Count("CrushEdge"), 1) << "the run ended against the edge";

        const engine::Vec3 died = swimmer.Position();
        PlayGameSeconds(3.0);
        const engine::Vec3 later = swimmer.Position();
        EXPECT_NEAR(later.x, died.x, 0.01f) << "no drift across the screen";
        EXPECT_LE(later.y, died.y);
        EXPECT_GT(later.y, died.y - 2.5f) << "it sinks slowly";
        EXPECT_GE(later.y, game::PlayerScript::kBandLower - 0.02f) << "and no lower than its band";
        const engine::Vec2 shown = camera.WorldToReference({later.x - kHalfLength, later.y});
        EXPECT_GE(shown.x, 0.0f);
        EXPECT_LT(shown.y, 1200.0f);
        game->Input().SetSource(nullptr);
        log.Clear();
    }
}

TEST_F(EndlessSceneTest, HeartsEmptyFromTheRightAndTheThirdLossEndsTheRun) {
    OpenEndless();
    MakeSwimmerUntouchable();
    const std::vector<std::vector<bool>> shownAfterHit = {
        {true, true, false}, {true, false, false}, {false, false, false}};
    for (std::size_t hit = 0; hit < shownAfterHit.size(); ++hit) {
        EXPECT_FALSE(GameOverShown()) << "before hit " << hit + 1;
        Manager().CaveHit();
        game->Frames(1);
        EXPECT_EQ(HeartsShown(), shownAfterHit[hit]) << "after hit " << hit + 1;
    }
    FramesUntilGameOver();
    EXPECT_TRUE(GameOverShown());
    EXPECT_TRUE(Endless().IsDead());
}

TEST_F(EndlessSceneTest, LosingTheRunShowsTheFinalScoreFreezesItAndKeepsTheBest) {
    OpenEndless();
    MakeSwimmerUntouchable();
    PlayGameSeconds(4.0);
    Manager().CaveHitDead();
    FramesUntilGameOver();
    ASSERT_TRUE(GameOverShown());
    ASSERT_TRUE(Endless().IsDead());
    const float score = Endless().Score();
    EXPECT_GT(score, 35.0f);
    EXPECT_EQ(FinalScoreText(), EndlessScript::FormatScore(score));

    PlayGameSeconds(3.0);
    EXPECT_EQ(Endless().Score(), score) << "the score stops with the run";
    EXPECT_EQ(ScoreText(), EndlessScript::FormatScore(score));
    EXPECT_FLOAT_EQ(game->Store().GetFloat(game::SavedProgressKeys::kMaxScore, 0.0f), score);
    EXPECT_FLOAT_EQ(engine::SettingsStore::Open(options.storeFile)->GetFloat(game::SavedProgressKeys::kMaxScore, 0.0f),
                    score)
        << "the best is on disk";

    // R plays again: the best is shown from the start, and a shorter run does not replace it.
    OpenEndless();
    EXPECT_EQ(BestText(), std::string(EndlessScript::kBestPrefix) + EndlessScript::FormatScore(score));
    EXPECT_FALSE(GameOverShown());
    EXPECT_EQ(HeartsShown(), (std::vector<bool>{true, true, true}));
    EXPECT_NEAR(engine::Time::Scale(), 1.0f, 0.001f);
    MakeSwimmerUntouchable();
    PlayGameSeconds(1.0);
    EXPECT_LT(Endless().Score(), 12.0f) << "a new run scores from zero";
    Manager().CaveHitDead();
    FramesUntilGameOver();
    EXPECT_TRUE(GameOverShown());
    EXPECT_EQ(FinalScoreText(), EndlessScript::FormatScore(Endless().Score()));
    EXPECT_FLOAT_EQ(game->Store().GetFloat(game::SavedProgressKeys::kMaxScore, 0.0f), score);
}

// Another copy of the game on the same file saved a best while this one was playing: the next
// time the scene opens, its label shows that best, read from the file as the scene opened.
TEST_F(EndlessSceneTest, ABestAnotherCopySavedShowsWhenTheSceneOpensAgain) {
    OpenEndless();
    EXPECT_EQ(BestText(), "Best: --");
    engine::SettingsStore::Open(options.storeFile)->KeepHigherFloat(game::SavedProgressKeys::kMaxScore, 123.4f);
    EXPECT_EQ(game->Store().GetFloat(game::SavedProgressKeys::kMaxScore), 0.0f) << "not seen before a scene opens";
    OpenEndless();
    EXPECT_EQ(BestText(), std::string(EndlessScript::kBestPrefix) + "123");
    EXPECT_EQ(Endless().BestAtStart(), 123.4f);
}

TEST_F(EndlessSceneTest, WaveMarkersReachingTheSwimmerQuickenTheSpawnerAndPlayTheWaveSound) {
    OpenEndless();
    auto& spawner = Get<game::ObjectManagerScript>("Spawner");
    auto& waveSound = Get<engine::SoundPlayer>("WaveSound");
    engine::Entity& swimmer = game->Find("Player");
    const float calm = spawner.secToSpawn;
    EXPECT_FLOAT_EQ(calm, Swimmer().WaweOffSeconds) << "the scene starts between waves";
    EXPECT_LT(Swimmer().WaweOnSeconds, calm);

    game->Find("WaveStart").SetPosition({swimmer.Position().x + 0.3f, 0.0f, 0.0f});
    game->Frames(3);
    EXPECT_FLOAT_EQ(spawner.secToSpawn, Swimmer().WaweOnSeconds);
    EXPECT_TRUE(waveSound.IsPlaying());

    game->Find("WaveEnd").SetPosition({swimmer.Position().x + 0.3f, 0.0f, 0.0f});
    game->Frames(3);
    EXPECT_FLOAT_EQ(spawner.secToSpawn, calm);
    EXPECT_FALSE(waveSound.IsPlaying());
}

// The wave's loop stops while the pause panel holds the game still and goes on after it; a clip
// that plays once is not held.
TEST_F(EndlessSceneTest, TheWaveLoopWaitsUnderThePausePanelAndGoesOnAfter) {
    OpenEndless();
    MakeSwimmerUntouchable();
    engine::SilentAudioBackend& audio = *game->Audio().Silent();
    game->Find("WaveStart").SetPosition({game->Find("Player").Position().x + 0.3f, 0.0f, 0.0f});
    game->Find("Player/CollisionParrent").SetActive(true);
    game->Frames(3);
    game->Find("Player/CollisionParrent").SetActive(false);
    const auto played = std::find_if(audio.Events().begin(), audio.Events().end(), [](const auto& event) {
        return event.kind == engine::SilentAudioBackend::EventKind::Play && event.clip == "wave";
    });
    ASSERT_NE(played, audio.Events().end());
    const engine::ChannelHandle wave = played->channel;
    ASSERT_TRUE(audio.IsSounding(wave));

    testing_support::MenuPlayer player(*game);
    player.Tap("HUD/Menu/PauseButton");
    ASSERT_EQ(engine::Time::Scale(), 0.0f);
    EXPECT_FALSE(audio.IsSounding(wave)) << "held under the pause panel";
    EXPECT_TRUE(Get<engine::SoundPlayer>("WaveSound").IsPlaying()) << "still the wave's sound, only waiting";
    player.Tap("HUD/Menu/PausePanel/Card/Resume");
    EXPECT_GT(engine::Time::Scale(), 0.0f);
    EXPECT_TRUE(audio.IsSounding(wave)) << "going on after the pause";
}

// Drawn through the offscreen renderer: every picture, material and effect of the scene loads.
struct EndlessSceneDrawnTest : EndlessSceneTest {
    EndlessSceneDrawnTest() { options.draw = true; }
};

TEST_F(EndlessSceneDrawnTest, EveryPictureAndMaterialOfTheSceneLoads) {
    OpenEndless();
    MakeSwimmerUntouchable();
    PlayGameSeconds(2.0);
    EXPECT_EQ(UnexpectedLines(log), std::vector<std::string>{});
    // The far water, the strip's two tiles, the decorations in view and the swimmer at least.
    EXPECT_GE(game->Renderer()->LastWorldBatch().Draws().size(), 9u);
}

}  // namespace
