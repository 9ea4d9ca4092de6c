/*
 * Checks how an endless run turns physics steps into score and game speed, how it formats the
 * score, and when ending the run replaces the stored best. A test seeds the store, calls Build to
 * wire the run, its labels and the game-over panel, advances time with Step or Frames, then ends
 * the run by calling die or by showing the panel, whose component does the same. Results are read
 * from the labels, from the running store's own view, and from the file opened afresh, because the
 * last two can differ while another copy writes. The seeding comes before Build wherever the best
 * label matters, since the run reads its best as it starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/TextLabel.h"
#include "level/SavedProgressKeys.h"
#include "support/LevelFixture.h"
#include "support/StoreCommitWatch.h"
#include "world/endless/EndlessScript.h"
#include "world/endless/OnActiveStopEndless.h"

namespace {

using engine::Entity;
using game::EndlessScript;
constexpr const char* kKey = game::SavedProgressKeys::kMaxScore;

struct FormatCase {
    float score;
    const char* shown;
};

TEST(EndlessScoreFormat, RoundsHalvesAwayFromZeroAndShowsAtLeastTwoDigits) {
    // The halves are the telling rows: 2.5 must give 03, where rounding to even would give 02, and
    // -3.5 must give -04, so the sign does not count towards the two digits.
    const FormatCase cases[] = {
        {0.0f, "00"},
        {0.49f, "00"},
        {0.5f, "01"},
        {2.5f, "03"},
        {5.0f, "05"},
        {9.4f, "09"},
        {9.5f, "10"},
        {9.6f, "10"},
        {10.0f, "10"},
        {99.5f, "100"},
        {125.43f, "125"},
        {250.2f, "250"},
        {1234567.0f, "1234567"},
        {-3.5f, "-04"},
    };
    for (const auto& c : cases) EXPECT_EQ(EndlessScript::FormatScore(c.score), c.shown) << "score " << c.score;
}

struct EndlessTest : testing_support::GameFixture {
    // These members are initialised in declaration order, and Label uses nothing but the base
    // fixture's scene, which already exists by then; a member that Label came to depend on would
    // have to be declared above them.
    Entity& runEntity = scene.CreateEntity("Endless");
    engine::TextLabel& running = Label("GameRunningScore", "0");
    engine::TextLabel& best = Label("GameRunningScoreBest", "Best: --");
    engine::TextLabel& finalLabel = Label("FinalScore", "");
    Entity& gameOverPanel = scene.CreateEntity("GameOverPanel");
    // Null until Build has run; the component belongs to its entity, so this is just a way to
    // reach it.
    EndlessScript* run = nullptr;
    game::OnActiveStopEndless* stopper = nullptr;

    engine::TextLabel& Label(const std::string& name, const std::string& text) {
        auto& label = scene.CreateEntity(name).AddComponent<engine::TextLabel>();
        label.SetText(text);
        return label;
    }
    // As the Endless scene is built: the game-over panel, which ends the run, starts hidden
    // unless a test wants it shown from the start.
    void Build(bool panelShownAtStart = false) {
        // Set before the stopper is added, so a panel meant to start hidden never counts as shown
        // and does not end the run during the build.
        gameOverPanel.SetActive(panelShownAtStart);
        // References are filled in between BeginBuild and EndBuild, so the components start with
        // them in place. With the panel shown from the start, the stopper needs its endless
        // reference as soon as the build ends.
        engine.BeginBuild();
        auto& r = runEntity.AddComponent<EndlessScript>();
        r.GameRunningScore = &running;
        r.GameRunningScoreBest = &best;
        r.FinalScore = &finalLabel;
        stopper = &gameOverPanel.AddComponent<game::OnActiveStopEndless>();
        stopper->endless = &r;
        engine.EndBuild();
        run = &r;
    }
    // At normal speed one such frame holds exactly one physics step. As the time scale rises,
    // leftover game time adds up and now and then a frame holds two, so over long runs the frame
    // count is lower than the step count.
    void Step(int frames = 1) { Frames(frames, 0.02f); }
    /// What a fresh open of the store file reads, or nothing when the key is absent there.
    std::optional<float> StoredOnDisk() {
        auto reopened = engine::SettingsStore::Open(folder / "settings.sqlite");
        // Keeps an absent key apart from a stored zero, which GetFloat alone would both report as
        // 0.
        if (!reopened->HasKey(kKey)) return std::nullopt;
        return reopened->GetFloat(kKey);
    }
    /// Whether the game commits anything to the file from now on.
    testing_support::StoreCommitWatch WatchFile() { return testing_support::StoreCommitWatch(folder / "settings.sqlite"); }
    /// Another copy of the game on the same file, as the running one's store cannot see it.
    void OtherCopyKeeps(float best) { engine::SettingsStore::Open(folder / "settings.sqlite")->KeepHigherFloat(kKey, best); }
};

struct StepCase {
    const char* name;
    float frameSeconds;
    int frames;
    int physicsSteps;
};
// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// struct's raw bytes.
void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class EndlessStepTest : public EndlessTest, public ::testing::WithParamInterface<StepCase> {};

// The growth comes with physics steps, not frames: a long frame holds several, a short one none.
TEST_P(EndlessStepTest, EachPhysicsStepAddsTwoTenthsAndSpeedsTheGameUp) {
    const StepCase c = GetParam();
    Build();
    Frames(c.frames, c.frameSeconds);
    // Ten points a second over a 0.02 s step is 0.2 a step: the 0.1 s frame holds five steps and
    // gives 1.0.
    EXPECT_NEAR(run->Score(), 0.2f * c.physicsSteps, 1e-5f);
    EXPECT_NEAR(engine::Time::Scale(), 1.0f + 0.0002f * c.physicsSteps, 1e-6f);
    // Without a step the label still holds the scene's "0"; a formatted zero would read "00", so
    // this also shows that the label is not written early.
    EXPECT_EQ(running.Text, c.physicsSteps ? EndlessScript::FormatScore(run->Score()) : "0");
}

INSTANTIATE_TEST_SUITE_P(Cases, EndlessStepTest,
                         ::testing::Values(StepCase{"oneStep", 0.02f, 1, 1}, StepCase{"fiveInOneFrame", 0.1f, 1, 5},
                                           StepCase{"halfAStep", 0.01f, 1, 0}, StepCase{"twoHalves", 0.01f, 2, 1},
                                           StepCase{"twentyFive", 0.02f, 25, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndlessTest, ScoreAndSpeedBothFollowGameTimeAsTheRunGetsFaster) {
    Build();
    Step(3000);  // a minute of real frames; game time runs ahead as the scale rises
    const double gameSeconds = engine::Time::Now();
    EXPECT_GT(gameSeconds, 60.0 * 1.2);
    // Speed grows by a hundredth per game second, so 60 real seconds give about 100 * (e^0.6 - 1)
    // = 82 game seconds and a score near 822. The score moves in jumps of 0.2, hence a tolerance
    // just above one jump.
    EXPECT_NEAR(run->Score(), 10.0 * gameSeconds, 0.25);
    // Each step adds 0.2 to the score and 0.0002 to the scale, so the scale's gain stays a
    // thousandth of the score.
    EXPECT_NEAR(engine::Time::Scale() - 1.0f, run->Score() / 1000.0f, 1e-3f);
    EXPECT_EQ(running.Text, EndlessScript::FormatScore(run->Score()));
}

struct BestCase {
    const char* name;
    std::optional<float> stored;
    const char* bestText;
};
void PrintTo(const BestCase& c, std::ostream* out) { *out << c.name; }

class EndlessBestTest : public EndlessTest, public ::testing::WithParamInterface<BestCase> {};

TEST_P(EndlessBestTest, TheBestLabelShowsTheStoredBestRoundedOrKeepsTheScenesText) {
    const BestCase c = GetParam();
    if (c.stored) store->SetFloat(kKey, *c.stored);
    Build();
    Step(30);
    EXPECT_EQ(best.Text, c.bestText);
    EXPECT_EQ(run->BestAtStart(), c.stored.value_or(0.0f));
}

// The scene's text is kept on the unrounded value: a stored 0 leaves "Best: --", while 0.4 counts
// as a best and shows as 00.
INSTANTIATE_TEST_SUITE_P(Cases, EndlessBestTest,
                         ::testing::Values(BestCase{"firstRun", std::nullopt, "Best: --"},
                                           BestCase{"storedZero", 0.0f, "Best: --"},
                                           BestCase{"fraction", 125.43f, "Best: 125"},
                                           BestCase{"roundsUp", 9.6f, "Best: 10"},
                                           BestCase{"belowHalf", 0.4f, "Best: 00"}),
                         [](const auto& info) { return std::string(info.param.name); });

enum class Stored { Nothing, Zero, ScoreMinus };

struct SaveCase {
    const char* name;
    Stored stored;
    // A negative value puts the stored best above the score: -0.01 stores the score plus 0.01,
    // which the run must not replace.
    float below;  // with ScoreMinus: the stored best is the score minus this
    bool written;
};
void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }

class EndlessSaveTest : public EndlessTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(EndlessSaveTest, DieStoresTheScoreOnlyWhenItIsStrictlyHigherThanTheStoredBest) {
    const SaveCase c = GetParam();
    Build();
    Step(628);
    const float score = run->Score();
    // With a whole score, storing a rounded value would go unnoticed.
    ASSERT_NE(score, std::round(score)) << "a score with a fraction, to see that it is kept whole";
    std::optional<float> stored;
    if (c.stored == Stored::Zero) stored = 0.0f;
    if (c.stored == Stored::ScoreMinus) stored = score - c.below;
    if (stored) store->SetFloat(kKey, *stored);
    // Created after the test's own SetFloat, so that a commit seen here comes from die.
    const auto watch = WatchFile();
    run->die();
    EXPECT_EQ(watch.SawCommit(), c.written ? 1 : 0);
    EXPECT_EQ(StoredOnDisk(), c.written ? score : stored);
    EXPECT_EQ(finalLabel.Text, EndlessScript::FormatScore(score));
}

INSTANTIATE_TEST_SUITE_P(Cases, EndlessSaveTest,
                         ::testing::Values(SaveCase{"firstRun", Stored::Nothing, 0.0f, true},
                                           SaveCase{"storedZero", Stored::Zero, 0.0f, true},
                                           SaveCase{"aHundredthHigher", Stored::ScoreMinus, 0.01f, true},
                                           SaveCase{"equal", Stored::ScoreMinus, 0.0f, false},
                                           SaveCase{"aHundredthLower", Stored::ScoreMinus, -0.01f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndlessTest, AfterDieTheScoreTheRunningLabelAndTheSpeedStayFrozen) {
    store->SetFloat(kKey, 3.0f);
    Build();
    Step(100);
    const float score = run->Score();
    const float scale = engine::Time::Scale();
    const std::string runningText = running.Text;
    // Goes through the panel's component rather than calling die directly, which covers the link
    // between the two.
    gameOverPanel.SetActive(true);  // the run is lost
    EXPECT_TRUE(run->IsDead());
    EXPECT_EQ(finalLabel.Text, EndlessScript::FormatScore(score));
    EXPECT_EQ(engine::Time::Scale(), scale) << "die leaves the time scale alone";
    // The time scale is not zero, so physics steps keep coming; the score stands still because the
    // run is dead, not because the clock stopped.
    Step(200);
    EXPECT_EQ(run->Score(), score);
    EXPECT_EQ(running.Text, runningText);
    EXPECT_EQ(engine::Time::Scale(), scale);
    EXPECT_EQ(best.Text, "Best: 03") << "a new best shows in the next run only";
    EXPECT_EQ(store->GetFloat(kKey), score);

    // Shown again (or called again): the same final score, nothing new stored.
    const auto watch = WatchFile();
    // Hidden first, so that the next call is a real change from hidden to shown and ends the run a
    // second time.
    gameOverPanel.SetActive(false);
    gameOverPanel.SetActive(true);
    EXPECT_EQ(finalLabel.Text, EndlessScript::FormatScore(score));
    EXPECT_EQ(watch.SawCommit(), 0);
    EXPECT_EQ(StoredOnDisk(), score);
}

// Two copies of the game on one file: the other one saved a best above this run's score after
// this run read its best, and this run's lower score must not replace it. A best between the
// start's and the score is beaten as usual.
TEST_F(EndlessTest, DieNeverLowersABestAnotherCopySavedDuringTheRun) {
    struct Case {
        const char* name;
        float otherAboveScore;  // the other copy's best, as the score plus this
        bool written;
    };
    const Case cases[] = {{"higher", 50.0f, false}, {"equal", 0.0f, false}, {"lower", -5.0f, true}};
    store->SetFloat(kKey, 3.0f);
    Build();
    Step(300);
    const float score = run->Score();
    // Otherwise the "lower" case would prove nothing: KeepHigherFloat would leave the 3 in the
    // file instead of storing the score minus 5. Here the score is about 62, so the other copy's
    // best is about 57.
    ASSERT_GT(score - 5.0f, 3.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts both the running store and the file back to 3. Without it the first case's score
        // plus 50 would stay in the file, and the later, lower bests could not get in.
        store->SetFloat(kKey, 3.0f);
        OtherCopyKeeps(score + c.otherAboveScore);
        EXPECT_EQ(store->GetFloat(kKey), 3.0f) << "the running store has not seen it";
        // The same run dies once per case: its score is frozen after the first call, but every
        // call compares it with the file again.
        run->die();
        EXPECT_EQ(StoredOnDisk(), c.written ? score : score + c.otherAboveScore);
        EXPECT_EQ(store->GetFloat(kKey), *StoredOnDisk()) << "the running store now knows the file's best";
        EXPECT_EQ(best.Text, "Best: 03") << "die leaves the best label alone";
        EXPECT_EQ(run->BestAtStart(), 3.0f);
    }
}

TEST_F(EndlessTest, AGameOverPanelShownFromTheStartEndsTheRunAtOnceWithNothingStored) {
    Build(true);
    Step(50);
    EXPECT_TRUE(run->IsDead());
    EXPECT_EQ(run->Score(), 0.0f);
    // The final label gets a formatted zero, "00", while the running label keeps the "0" it was
    // built with. Nothing is stored because a score of 0 is not higher than a missing best, which
    // reads as 0.
    EXPECT_EQ(finalLabel.Text, "00");
    EXPECT_EQ(running.Text, "0") << "never updated";
    EXPECT_EQ(engine::Time::Scale(), 1.0f);
    EXPECT_EQ(StoredOnDisk(), std::nullopt);
}

TEST_F(EndlessTest, MissingLabelsAndAMissingRunAreReportedAndDoNoHarm) {
    // Capturing starts before the build, so messages logged while the components start are caught
    // too.
    engine::LogCapture log;
    engine.BeginBuild();
    auto& bare = runEntity.AddComponent<EndlessScript>();
    // The panel is not hidden here, so the stopper becomes active with the build and reports its
    // missing run without anyone showing the panel.
    auto& orphan = gameOverPanel.AddComponent<game::OnActiveStopEndless>();
    engine.EndBuild();
    Step(10);
    bare.die();
    EXPECT_TRUE(log.Contains("Endless: EndlessScript has no GameRunningScore label; it is not shown"));
    EXPECT_TRUE(log.Contains("Endless: EndlessScript has no GameRunningScoreBest label; it is not shown"));
    EXPECT_TRUE(log.Contains("Endless: EndlessScript has no FinalScore label; it is not shown"));
    EXPECT_TRUE(log.Contains("GameOverPanel: OnActiveStopEndless has no endless to stop"));
    EXPECT_FALSE(orphan.endless);
    // A missing final label must not cut die short: the score, about 2 after ten steps, is still
    // stored.
    EXPECT_NEAR(store->GetFloat(kKey), bare.Score(), 1e-6f);
}

}  // namespace
