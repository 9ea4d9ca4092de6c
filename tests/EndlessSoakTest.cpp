#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/input/Input.h"
#include "support/EndlessRun.h"

// Long headless runs of the Endless scene: nothing it spawns may pile up in a run, and playing
// again (a single load of the scene) must give back everything the run before took.

namespace {

using testing_support::EndlessRunFixture;

constexpr double kLongRunSeconds = 600.0;     // ten minutes of game time, one run
constexpr double kSampleEverySeconds = 30.0;  // of game time
constexpr double kRestartsSeconds = 1800.0;   // thirty minutes of game time, run after run
// A run that lasts this long (it can, by luck) is ended, so that many restarts get measured.
constexpr double kLongestRunSeconds = 180.0;
// How long the game-over panel shows before the test plays again.
constexpr double kGameOverSeconds = 1.0;

// The scenery is a fixed set of entities; what comes and goes is the creatures, three entities
// each. At the highest rate (a wave: one every 0.6 s of game time on average) and the longest
// life (a shark's 8 s), about 14 creatures (42 entities) live at once, about a quarter of the
// scenery; a steady leak of one creature a minute would add 30 entities over the run.
constexpr double kMostEntitiesOverFirstMinute = 1.5;
// The heap right after a restart's first frame holds the new scene (about 100 KB) and what the
// game keeps between scenes: templates, sound clips (all rendered before measuring) and pools
// and lists that grow only to the largest run so far, some 20 KB over these restarts. A
// creature group (about 2.3 KB) left behind once a run would pass this within 30 restarts.
constexpr long kHeapTolerance = 64 * 1024;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapIsOurs = false;  // the sanitizer's allocator keeps its own books
#else
constexpr bool kHeapIsOurs = true;
#endif

long HeapInUse() { return static_cast<long>(mallinfo2().uordblks); }

// A player who holds and lets go for random spans, and keeps nothing: a recorded script would
// grow with every press and show up in the heap.
class RestlessFinger : public engine::InputSource {
public:
    std::vector<engine::InputEvent> Poll(std::uint64_t) override {
        if (--framesLeft_ > 0) return {};
        held_ = !held_;
        framesLeft_ = std::uniform_int_distribution<int>(held_ ? 4 : 8, held_ ? 24 : 40)(random_);
        engine::InputEvent event;
        event.type = held_ ? engine::InputEvent::Type::MouseDown : engine::InputEvent::Type::MouseUp;
        event.position = {225.0f, 375.0f};
        return {event};
    }

private:
    std::mt19937 random_{2024};
    bool held_ = false;
    int framesLeft_ = 1;
};

struct EndlessSoak : EndlessRunFixture {
    // Forgets what the test harness itself records (log lines, the silent sound's requests),
    // which the game would not keep.
    // Renders every sound clip now, as the game renders each the first time it plays: the wave
    // sound alone is a sizeable cache that would otherwise appear in the middle of the restarts.
    void RenderEverySound() {
        const engine::SoundLibrary& sounds = game->Audio().Library();
        for (const std::string& name : sounds.Names()) ASSERT_TRUE(sounds.Clip(name)) << name;
    }

    void ForgetHarnessRecords() {
        log.Clear();
        if (auto* silent = game->Audio().Silent()) silent->ClearEvents();
    }
};

TEST_F(EndlessSoak, TenMinutesOfOneRunKeepTheEntityCountBounded) {
    OpenEndless();
    MakeSwimmerUntouchable();
    const double start = engine::Time::Now();
    std::vector<std::size_t> samples;  // one every 30 s of game time
    while (engine::Time::Now() - start < kLongRunSeconds) {
        game->Frames(1);
        if (engine::Time::Now() - start >= kSampleEverySeconds * static_cast<double>(samples.size() + 1))
            samples.push_back(EntityCount());
        ForgetHarnessRecords();
    }
    ASSERT_GE(samples.size(), 20u);
    EXPECT_FALSE(Endless().IsDead()) << "the run was meant to last";
    EXPECT_GT(engine::Time::Scale(), 5.0f) << "ten minutes in, the game goes several times as fast";
    const std::size_t afterFirstMinute = samples[1];
    const std::size_t most = *std::max_element(samples.begin(), samples.end());
    EXPECT_LE(static_cast<double>(most), kMostEntitiesOverFirstMinute * static_cast<double>(afterFirstMinute));

    std::string figures;
    for (std::size_t count : samples) figures += std::to_string(count) + " ";
    RecordProperty("entities_every_30s", figures);
    std::printf("Endless long run: entities every 30 s of game time: %s(most %zu, after a minute %zu)\n",
                figures.c_str(), most, afterFirstMinute);
}

TEST_F(EndlessSoak, ThirtyMinutesOfRestartsGiveBackTheirMemory) {
    if (!kHeapIsOurs) GTEST_SKIP() << "mallinfo2 does not see the sanitizer's heap";
    RestlessFinger finger;
    OpenEndless();
    RenderEverySound();
    game->Input().SetSource(&finger);
    std::vector<long> heapAfterRestart;
    std::vector<double> runLengths;
    const double start = engine::Time::Now();
    double runStart = start;
    double lostAt = -1.0;
    while (engine::Time::Now() - start < kRestartsSeconds) {
        game->Frames(1);
        const double now = engine::Time::Now();
        if (lostAt < 0.0 && now - runStart > kLongestRunSeconds) Manager().CaveHitDead();
        if (lostAt < 0.0 && GameOverShown()) lostAt = now;
        if (lostAt < 0.0 || now - lostAt < kGameOverSeconds) continue;
        runLengths.push_back(lostAt - runStart);
        OpenEndless();
        ASSERT_FALSE(HasFatalFailure());
        ForgetHarnessRecords();
        heapAfterRestart.push_back(HeapInUse());
        runStart = engine::Time::Now();
        lostAt = -1.0;
    }
    ASSERT_GE(heapAfterRestart.size(), 20u) << "the swimmer was hit too seldom";
    const long first = heapAfterRestart.front();
    for (std::size_t i = 0; i < heapAfterRestart.size(); ++i)
        EXPECT_LE(std::labs(heapAfterRestart[i] - first), kHeapTolerance)
            << "restart " << i + 1 << ": " << heapAfterRestart[i] << " bytes in use, " << first << " after the first";

    const auto [least, most] = std::minmax_element(heapAfterRestart.begin(), heapAfterRestart.end());
    const double shortest = *std::min_element(runLengths.begin(), runLengths.end());
    const double longest = *std::max_element(runLengths.begin(), runLengths.end());
    RecordProperty("restarts", static_cast<int>(heapAfterRestart.size()));
    RecordProperty("heap_first_restart", std::to_string(first));
    RecordProperty("heap_range", std::to_string(*least) + ".." + std::to_string(*most));
    std::printf(
        "Endless restarts: %zu runs of %.0f to %.0f s of game time; heap after each restart's first "
        "frame %ld..%ld bytes (first %ld, last %ld)\n",
        heapAfterRestart.size(), shortest, longest, *least, *most, first, heapAfterRestart.back());
}

}  // namespace
