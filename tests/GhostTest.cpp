/*
 * Checks the ghost of a level's best run from its bytes on disk to the pixels of a drawn frame.
 * The first tests encode, decode, play back and compare GhostPath values directly, and feed
 * damaged files to GhostFolder. GhostRunTest then builds a tiny level in code, where GhostRun
 * records the runner and a finished run may replace the kept file that the next level loads. The
 * last tests do the same in real levels of a headless game. Times are worked out from frames of a
 * sixtieth of a second and path samples a twentieth of a second apart.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "level/GameManager.h"
#include "level/PlayerOptions.h"
#include "level/Tags.h"
#include "support/HeadlessGame.h"
#include "support/LevelBots.h"
#include "support/LevelFixture.h"
#include "support/RenderScene.h"
#include "world/ghost/GhostFolder.h"
#include "world/ghost/GhostPath.h"
#include "world/ghost/GhostRun.h"

namespace {

using game::GhostFolder;
using game::GhostLook;
using game::GhostPath;
using game::GhostSample;

// A path small enough to check by hand. It has two looks, a jump to large negative coordinates,
// both facings, and angles on either side of the half turn. Several expected numbers below are
// worked out from these four samples.
GhostPath SmallPath(const std::string& level = "TestLevel1") {
    GhostPath path;
    path.level = level;
    path.gems = 2;
    path.finishSeconds = 12.345f;
    path.looks = {{"sprites/characters/runner_body.svg", 1.0f, 1.3f, 1.2f, 1.2f, 0.0f},
                  {"sprites/characters/swimmer.svg", 1.0f, 1.6f, 1.0f, 1.0f, -8.0f}};
    path.samples = {{2.0f, -5.2f, 0.0f, false, 0}, {2.37f, -5.0f, 10.0f, false, 0}, {-300.5f, 40.25f, -90.0f, true, 1},
                    {-300.5f, 40.25f, 179.0f, true, 1}};
    return path;
}

std::string ReadBytes(const std::filesystem::path& file) {
    // A file that cannot be opened reads as an empty string, not as an error. Kept relies on this
    // when no ghost has been written yet.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(GhostPathFile, ReadsBackWhatItWroteWithinAHundredthOfAUnitAndAStepOfAngle) {
    const GhostPath path = SmallPath();
    const std::string bytes = path.Encode();
    std::string error;
    const auto read = GhostPath::Decode(bytes, "TestLevel1", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->level, path.level);
    EXPECT_EQ(read->gems, path.gems);
    // The tolerances follow from rounding: half a thousandth of a second here, and half a
    // hundredth of a unit for the positions below.
    EXPECT_NEAR(read->finishSeconds, path.finishSeconds, 0.0005f);
    EXPECT_EQ(read->looks, path.looks);
    ASSERT_EQ(read->samples.size(), path.samples.size());
    for (std::size_t i = 0; i < path.samples.size(); ++i) {
        SCOPED_TRACE("sample " + std::to_string(i));
        EXPECT_NEAR(read->samples[i].x, path.samples[i].x, 0.005f);
        EXPECT_NEAR(read->samples[i].y, path.samples[i].y, 0.005f);
        // The remainder folds the difference into -180 to 180 degrees, so an angle written as -90
        // and read back as 270 counts as equal. One step is 360/256, about 1.4 degrees.
        EXPECT_NEAR(std::remainder(read->samples[i].angle - path.samples[i].angle, 360.0f), 0.0f, 360.0f / 256);
        EXPECT_EQ(read->samples[i].facesLeft, path.samples[i].facesLeft);
        EXPECT_EQ(read->samples[i].look, path.samples[i].look);
    }
}

// A level of two minutes at a runner's pace stays a small file.
TEST(GhostPathFile, ARunOfTwoMinutesTakesAFewKilobytes) {
    GhostPath path = SmallPath();
    path.samples.clear();
    // At twenty samples a second this is 2400 samples. The limits below then allow a little under
    // seven bytes for each (16384 / 2400) and demand more than two, so a file that lost its
    // samples would not pass as a small one.
    const int samples = static_cast<int>(120.0f / GhostPath::kSampleSeconds);
    for (int i = 0; i < samples; ++i)
        path.samples.push_back({0.4f * static_cast<float>(i), -5.0f + std::sin(0.1f * static_cast<float>(i)),
                                static_cast<float>(i % 360), i % 50 == 0, 0});
    const std::size_t bytes = path.Encode().size();
    EXPECT_LT(bytes, 16u * 1024u);
    EXPECT_GT(bytes, 2u * static_cast<std::size_t>(samples));
}

TEST(GhostPathFile, PlaysBackBetweenSamplesAndOnlyWithinThePath) {
    const GhostPath path = SmallPath();
    const double step = GhostPath::kSampleSeconds;
    struct Case {
        double seconds;
        // Empty when no ghost is expected at that moment.
        std::optional<float> x;
        float angle;
    };
    // Half a step lies midway between the first two samples: x is (2.0 + 2.37) / 2 = 2.185 and the
    // angle (0 + 10) / 2 = 5. The fourth and last sample, at three steps, still counts as on the
    // path; four steps is past it.
    for (const Case& c : {Case{-0.01, std::nullopt, 0.0f}, Case{0.0, 2.0f, 0.0f}, Case{step * 0.5, 2.185f, 5.0f},
                          Case{step, 2.37f, 10.0f}, Case{step * 3.0, -300.5f, 179.0f},
                          Case{step * 4.0, std::nullopt, 0.0f}}) {
        SCOPED_TRACE("at " + std::to_string(c.seconds) + " s");
        const auto sample = path.At(c.seconds);
        ASSERT_EQ(sample.has_value(), c.x.has_value());
        if (!sample) continue;
        EXPECT_NEAR(sample->x, *c.x, 1e-4f);
        EXPECT_NEAR(sample->angle, c.angle, 1e-3f);
    }
    // From -90 to 179 degrees the ghost turns the short way, through -180.
    const auto between = path.At(step * 2.5);
    ASSERT_TRUE(between);
    // 179 degrees is the same direction as -181, so the short way from -90 is 91 degrees long and
    // its middle is -90 - 45.5 = -135.5. The remainder also accepts that angle written as 224.5.
    EXPECT_NEAR(std::remainder(between->angle - (-135.5f), 360.0f), 0.0f, 1e-3f);
    // The samples on both sides face left and wear look 1, so facing and look are settled
    // whichever of the two they are taken from.
    EXPECT_TRUE(between->facesLeft);
    EXPECT_EQ(between->look, 1);
}

TEST(GhostPathFile, ABetterRunHasMoreGemsOrAsManySooner) {
    GhostPath kept;
    kept.gems = 2;
    kept.finishSeconds = 30.0f;
    struct Case {
        int gems;
        float seconds;
        bool beats;
    };
    // Gems are compared first: three gems in 90 seconds beat two in 30, while one gem in 5 seconds
    // does not. Time decides only between equal gems, and an equal time leaves the kept run in
    // place.
    for (const Case& c : {Case{3, 90.0f, true}, Case{2, 29.5f, true}, Case{2, 30.0f, false}, Case{2, 30.0004f, false},
                          Case{2, 31.0f, false}, Case{1, 5.0f, false}, Case{0, 1.0f, false}}) {
        EXPECT_EQ(kept.IsBeatenBy(c.gems, c.seconds), c.beats) << c.gems << " gems in " << c.seconds << " s";
    }
}

// Every kind of bad ghost file is left out with one warning that names the file and says what
// is wrong; none is read as a ghost, none crashes.
TEST(GhostPathFile, ABadFileIsLeftOutWithOneWarningNamingIt) {
    testing_support::ScratchFolder scratch{"ghost-bad"};
    const GhostFolder folder(scratch / "ghosts");
    const std::string good = SmallPath().Encode();
    std::string lookOutOfRange = good;
    lookOutOfRange.back() = static_cast<char>(0x05);  // the last sample wears look 5 of 2
    std::string otherVersion = good;
    // The version is read from just after the four bytes of magic.
    otherVersion[4] = 9;
    std::string overAnHour = good;
    // Offset 18 is right only while the level name has ten letters, as "TestLevel1" does. Another
    // default name in SmallPath would move the finish time.
    overAnHour.replace(18, 4, std::string(4, '\xff'));  // the finish time, after magic, version, name and gems
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    // Each entry spoils the good bytes in one way, so that the expected words can come from one
    // check only. The oversized file also has trailing bytes, yet must be reported for its size,
    // which means the size is looked at before the contents.
    const std::vector<Case> cases{
        {"empty", "", "is not a ghost file"},
        {"text", "{\"level\": \"TestLevel1\"}", "is not a ghost file"},
        {"truncated header", good.substr(0, 12), "ends early"},
        {"truncated samples", good.substr(0, good.size() - 3), "ends early"},
        {"another level's", SmallPath("TestLevel2").Encode(), "is the ghost of \"TestLevel2\", not of \"TestLevel1\""},
        {"another version", otherVersion, "is of version 9, not 1"},
        {"trailing bytes", good + "xyz", "has 3 bytes after its last sample"},
        {"a finish past an hour", overAnHour, "finishes after more than an hour"},
        {"a look it lacks", lookOutOfRange, "wears a look it does not have"},
        {"too large", good + std::string(GhostPath::kMostBytes, '\0'), "bytes; a ghost is at most"},
    };
    const std::filesystem::path file = folder.FileOf("TestLevel1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(file, c.bytes);
        // A fresh capture for each case, so the count of one line below belongs to this file
        // alone.
        engine::LogCapture log;
        EXPECT_FALSE(folder.Load("TestLevel1"));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(file.string() + ": "), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find(c.says), std::string::npos) << log.Lines()[0];
    }
    // The same folder and file name now hold undamaged bytes. Loading them without a word shows
    // that the refusals above came from the damage and not from the setup.
    WriteBytes(file, good);
    engine::LogCapture log;
    EXPECT_TRUE(folder.Load("TestLevel1"));
    EXPECT_FALSE(folder.Load("TestLevel9"));  // no file: no ghost, nothing to say
    EXPECT_TRUE(log.Lines().empty());
}

TEST(GhostPathFile, AWriteThatFailsLeavesTheOldGhostWhole) {
    testing_support::ScratchFolder scratch{"ghost-write"};
    const GhostFolder folder(scratch / "ghosts");
    GhostPath old = SmallPath();
    ASSERT_TRUE(folder.Save(old));
    // Compared byte for byte after the failed save, so that even a partial overwrite would be
    // noticed.
    const std::string before = ReadBytes(folder.FileOf("TestLevel1"));
    // A folder where the new file would be written stops the write.
    std::filesystem::create_directories(folder.FileOf("TestLevel1").string() + ".new/blocked");
    // The new path differs from the old one in its gems, so the bytes on disk tell which of them
    // is there.
    GhostPath better = old;
    better.gems = 3;
    engine::LogCapture log;
    EXPECT_FALSE(folder.Save(better));
    // Either message will do, since the blocked name may stop the save while the new file is
    // written or when it is put in place of the old one.
    EXPECT_TRUE(log.Contains("the old one is kept") || log.Contains("could not replace the old one"));
    EXPECT_EQ(ReadBytes(folder.FileOf("TestLevel1")), before);
    std::string error;
    const auto kept = GhostPath::Decode(before, "TestLevel1", error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(kept->gems, 2);
}

// A level built in code: a manager keeping the level's best gems, a runner with a body sprite
// and the level's ghost, each run on a fresh scene of the same name.
struct GhostRunTest : testing_support::GameFixture {
    // Lies below the fixture's own folder, so ghosts written here stay with the test.
    GhostFolder ghosts{folder / "ghosts"};
    game::GameManager* manager = nullptr;
    engine::Entity* runner = nullptr;
    game::GhostRun* ghost = nullptr;

    GhostRunTest() { engine.Provide<GhostFolder>(&ghosts); }
    // The engine holds a plain pointer to this fixture's member. Members of the derived class are
    // destroyed before the base, so the pointer is withdrawn first and the engine is never left
    // with a dead folder.
    ~GhostRunTest() override { engine.Provide<GhostFolder>(nullptr); }

    void NewLevel() {
        // Closing the scenes ends the entities that manager, runner and ghost point to. All three
        // are set anew below, and a pointer copied from them must not be used after the next
        // NewLevel.
        engine.Scenes().CloseAll();
        engine::Scene& level = engine.Scenes().CreateScene("TestLevel1");
        engine::Entity& managerEntity = level.CreateEntity("GameManager");
        managerEntity.SetTag(std::string(game::Tags::kGameManager));
        manager = &managerEntity.AddComponent<game::GameManager>();
        manager->LevelNameGemSave = "TestLevel1Gems";
        runner = &level.CreateEntity("Runner");
        runner->SetTag(std::string(game::Tags::kPlayer));
        runner->SetPosition({2.0f, -5.0f, 0.0f});
        engine::Entity& body = level.CreateEntity("Body", runner);
        auto& sprite = body.AddComponent<engine::SpriteRenderer>();
        sprite.Sprite.path = "sprites/characters/runner_body.svg";
        // The body covers 1.3 square units and the arm below only 0.08, which makes the body the
        // clear choice as the sprite to follow.
        sprite.Size = {1.0f, 1.3f};
        engine::Entity& arm = level.CreateEntity("Arm", runner);
        arm.AddComponent<engine::SpriteRenderer>().Size = {0.2f, 0.4f};
        game::GhostRun::JoinLevel(level);
        // Looked up without a check: JoinLevel has to have made this entity already, before any
        // frame has run.
        ghost = level.FindEntity("GhostOfTheBestRun")->GetComponent<game::GhostRun>();
    }

    // Runs `frames` frames stepping the runner by `step` each, takes `gems`, then finishes
    // (or loses every heart) and runs two more frames.
    void Play(int frames, float step, int gems, bool lost = false) {
        // Each run gets a new level, so its clock, gems and hearts start afresh while the ghost
        // file on disk carries over from the run before.
        NewLevel();
        for (int i = 0; i < frames; ++i) {
            // The step comes before its frame, so after n frames the runner stands at 2.0 + n *
            // step.
            runner->TranslateWorld({step, 0.0f, 0.0f});
            Frames(1);
        }
        // Gems are taken after the running is over, so their number does not change how long the
        // run lasts.
        for (int i = 0; i < gems; ++i) manager->GemHit();
        if (lost) {
            for (int i = 0; i < 3; ++i) manager->EnemyHit();
        } else {
            manager->FinishHit();
        }
        // The hits above only change the manager. These frames let the recorder see the end of the
        // run and write its file before the test looks.
        Frames(2);
    }

    std::optional<GhostPath> Kept() {
        std::string error;
        // With no file there are no bytes, the decoding is refused and the result is empty, so "no
        // ghost" and "an unreadable ghost" look alike here.
        return GhostPath::Decode(ReadBytes(ghosts.FileOf("TestLevel1")), "TestLevel1", error);
    }
};

TEST_F(GhostRunTest, ARunFollowsTheBodyOnTheLevelClockAndIgnoresTheSmallerSprites) {
    Play(60, 0.1f, 1);
    const GhostPath& run = ghost->ThisRun();
    // A second of level time at 20 samples a second, and the finish.
    ASSERT_GE(run.samples.size(), 20u);
    ASSERT_LE(run.samples.size(), 23u);
    ASSERT_EQ(run.looks.size(), 1u);
    EXPECT_EQ(run.looks[0].sprite, "sprites/characters/runner_body.svg");
    // Sixty steps of 0.1 take the runner 6 units on from its start at 2.0.
    EXPECT_NEAR(run.samples.back().x, 2.0f + 6.0f, 1e-3f);
    // Sixty frames a second against twenty samples a second puts three frames, and so three steps
    // of 0.1, between neighbouring samples.
    EXPECT_NEAR(run.samples[10].x - run.samples[9].x, 0.1f * 3.0f, 1e-3f);
    EXPECT_EQ(run.gems, 1);
    // The finish is reported after the 60th frame and noticed in the one that follows, hence 61
    // frames.
    EXPECT_NEAR(run.finishSeconds, 61.0f / 60.0f, 1e-3f);
}

// The ghost is kept only when a finished run beats the kept one: the first finish, more gems,
// or as many gems sooner. A lost run, fewer gems, or as many no sooner leave the old ghost.
TEST_F(GhostRunTest, TheGhostIsWrittenOnlyForABetterFinishedRun) {
    struct Run {
        int frames;
        int gems;
        bool lost;
    };
    struct Case {
        const char* name;
        // The run that leaves a ghost behind first, or empty to start with none. The ones listed
        // all finish, which is why the test can demand a kept file whenever this is set.
        std::optional<Run> before;
        Run run;
        bool written;
    };
    // Times differ by frames alone: 45 frames finish at 46/60 of a second against 61/60 for 60
    // frames. Two runs of 60 frames tie exactly, which must not count as better.
    const std::vector<Case> cases{
        {"the first finish", std::nullopt, {60, 0, false}, true},
        {"a lost run", std::nullopt, {60, 3, true}, false},
        {"a lost run with more gems", Run{60, 1, false}, {30, 3, true}, false},
        {"more gems, slower", Run{60, 1, false}, {90, 2, false}, true},
        {"as many gems, sooner", Run{60, 2, false}, {45, 2, false}, true},
        {"as many gems, as soon", Run{60, 2, false}, {60, 2, false}, false},
        {"as many gems, slower", Run{60, 2, false}, {75, 2, false}, false},
        {"fewer gems, sooner", Run{60, 2, false}, {20, 1, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the ghost of the case before would still be there to be beaten.
        std::filesystem::remove_all(ghosts.Folder());
        if (c.before) Play(c.before->frames, 0.1f, c.before->gems, c.before->lost);
        const std::optional<GhostPath> before = Kept();
        ASSERT_EQ(before.has_value(), c.before.has_value());
        // Another pace, so that a kept run shows whose path it is.
        Play(c.run.frames, 0.25f, c.run.gems, c.run.lost);
        const std::optional<GhostPath> after = Kept();
        if (c.written) {
            ASSERT_TRUE(after);
            // Both sides are compared as encoded bytes. The path in memory has not been rounded
            // and the one read from the file has, so comparing their numbers directly could fail
            // on a faithful copy.
            EXPECT_EQ(after->Encode(), ghost->ThisRun().Encode());
            EXPECT_EQ(after->gems, c.run.gems);
        } else if (before) {
            ASSERT_TRUE(after);
            EXPECT_EQ(after->Encode(), before->Encode());
        } else {
            EXPECT_FALSE(after);
        }
    }
}

TEST_F(GhostRunTest, TheKeptGhostIsShownOnTheLevelClockUnlessTurnedOff) {
    Play(60, 0.1f, 1);
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "ghost on" : "ghost off");
        // The stored options are read first and only the ghost switch is changed, so the rest is
        // saved back as it was.
        game::PlayerOptions options = game::PlayerOptions::Read(store.get());
        options.ghost = on;
        options.Save(*store);
        NewLevel();
        Frames(30);
        // The kept path is loaded and the entity made in both cases. Turning the ghost off leaves
        // that entity inactive.
        ASSERT_TRUE(ghost->Best());
        ASSERT_NE(ghost->GhostEntity(), nullptr);
        EXPECT_EQ(ghost->GhostEntity()->ActiveSelf(), on);
        if (!on) continue;
        // Thirty frames are half a second, where the kept run, at 0.1 a frame, had reached about x
        // = 5. The tolerance of 0.05 is half a frame's step, so a ghost one whole frame off would
        // fail.
        const auto expected = ghost->Best()->At(30.0 / 60.0);
        ASSERT_TRUE(expected);
        EXPECT_NEAR(ghost->GhostEntity()->Position().x, expected->x, 0.05f);
        const auto* sprite = ghost->GhostEntity()->GetComponent<engine::SpriteRenderer>();
        EXPECT_EQ(sprite->Sprite.path, "sprites/characters/runner_body.svg");
        // The ghost must stay see-through, so as not to be taken for the runner.
        EXPECT_LT(sprite->Color.a, 0.6f);
        // Farther back than the runner it follows.
        EXPECT_GT(ghost->GhostEntity()->Position().z, 0.0f);
        // Past the end of the path the ghost goes.
        Frames(60);
        EXPECT_FALSE(ghost->GhostEntity()->ActiveSelf());
    }
}

// In the first land level, a drawn frame with a kept ghost beside the runner differs from the
// same frame with the ghost turned off, and with the ghost off it is the frame of a level that
// has no ghost at all.
TEST(GhostInALevel, TheGhostIsDrawnInTheFrameAndOnlyWhenOn) {
    const std::string level = "SunnyForestLevel1";
    struct Run {
        const char* name;
        bool ghostFile;
        bool ghostOn;
        std::optional<testing_support::Pixels> frame;
    };
    // The run without a file leaves the ghost switched on, so the comparison with "ghost off"
    // covers both reasons for seeing none.
    std::array<Run, 3> runs{Run{"no ghost", false, true, {}}, Run{"ghost off", true, false, {}},
                            Run{"ghost on", true, true, {}}};
    for (Run& run : runs) {
        testing_support::HeadlessGame game(testing_support::HeadlessGameOptions{}.Drawing());
        game::PlayerOptions options = game::PlayerOptions::Read(&game.Store());
        options.ghost = run.ghostOn;
        options.Save(game.Store());
        if (run.ghostFile) {
            // A ghost a body ahead of the runner and a little above it, for two seconds.
            GhostPath path;
            path.level = level;
            path.gems = 3;
            path.finishSeconds = 2.0f;
            path.looks = {{"sprites/characters/runner_body.svg", 1.0f, 1.3f, 1.2f, 1.2f, 0.0f}};
            // Forty samples a twentieth of a second apart last the two seconds. The frame is read
            // after 20 game frames, a third of a second, when the ghost is near x = 4.2 and well
            // inside its path.
            for (int i = 0; i < 40; ++i) path.samples.push_back({3.5f + 0.1f * static_cast<float>(i), -4.6f, 0, false, 0});
            // The file goes into "ghosts" beside the game's settings store, before the level is
            // opened, so that it is there to be found.
            ASSERT_TRUE(GhostFolder(game.StoreFile().parent_path() / "ghosts").Save(path));
        }
        ASSERT_TRUE(game.Open(level));
        game.Frames(20);
        run.frame.emplace(game.Renderer()->ReadFrame());
        ASSERT_TRUE(run.frame->Valid());
    }
    const auto differing = [](const testing_support::Pixels& a, const testing_support::Pixels& b) {
        int count = 0;
        // Both frames come from games made with the same drawing options, so the size of the first
        // serves for both.
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) count += a.At(x, y) == b.At(x, y) ? 0 : 1;
        return count;
    };
    // Exact equality holds only if two separate games draw the same level identically after the
    // same number of frames. Anything random in the picture would break this test.
    EXPECT_EQ(differing(*runs[0].frame, *runs[1].frame), 0);
    // The threshold asks for a sprite-sized change, not a few stray pixels.
    EXPECT_GT(differing(*runs[1].frame, *runs[2].frame), 500);
}

// A skilled player finishes the first water level: its path is kept with the gems it took and
// the time it took, one sample each twentieth of a second, and the next visit shows it.
TEST(GhostInALevel, AFinishedRunOfTheFirstWaterLevelIsShownOnTheNextVisit) {
    const std::string level = "UnderWaterKingdomLevel1";
    testing_support::ScratchFolder scratch{"ghost-level"};
    const std::filesystem::path storeFile = scratch / "settings.sqlite";
    testing_support::HeadlessGameOptions options;
    options.storeFile = storeFile;
    // No real count is negative, so a value that was never filled in cannot match the kept gems.
    int gems = -1;
    {
        // The first game lives in its own block and is gone before the file is read and the second
        // game opens the same store.
        testing_support::HeadlessGame game(options);
        testing_support::PathBot player(game.Engine());
        game.Input().SetSource(&player);
        ASSERT_TRUE(game.Open(level));
        const auto* manager = game.Find("GameManager").GetComponent<game::GameManager>();
        // At most 4800 frames, 80 seconds of play. The loop also ends when the manager reports the
        // life state, but the assertion after it accepts only the finish.
        for (int frame = 0; frame < 80 * 60 && !manager->GetFinishState() && !manager->getLifeState(); ++frame)
            game.Frames(1);
        ASSERT_TRUE(manager->GetFinishState());
        game.Frames(3);
        gems = manager->GemCount();
        // The bot is declared after the game and so is destroyed before it. Taking it out of the
        // input first keeps the game from holding a pointer to a dead source.
        game.Input().SetSource(nullptr);
    }
    std::string error;
    const auto kept = GhostPath::Decode(ReadBytes(scratch / "ghosts" / (level + ".ghost")), level, error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(kept->gems, gems);
    EXPECT_GT(kept->finishSeconds, 5.0f);
    // A run of 30 seconds should have about 600 samples; two either way allow for the ends.
    EXPECT_NEAR(static_cast<double>(kept->samples.size()), kept->finishSeconds / GhostPath::kSampleSeconds, 2.0);
    EXPECT_EQ(kept->looks.front().sprite, "sprites/characters/swimmer.svg");

    testing_support::HeadlessGame again(options);
    ASSERT_TRUE(again.Open(level));
    again.Frames(30);
    const auto* ghost = again.Find("GhostOfTheBestRun").GetComponent<game::GhostRun>();
    ASSERT_TRUE(ghost->Best());
    // Equal bytes show that the second visit loaded the very path the first one kept.
    EXPECT_EQ(ghost->Best()->Encode(), kept->Encode());
    EXPECT_TRUE(ghost->GhostEntity()->ActiveSelf());
    EXPECT_NEAR(ghost->GhostEntity()->Position().x, ghost->Best()->At(30.0 / 60.0)->x, 0.5f);
}

}  // namespace
