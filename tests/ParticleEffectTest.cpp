/*
 * Drives particle effects through the real engine: a test builds effect data in code or from JSON,
 * puts it on an entity's component, plays it, steps frames of fixed length, and then reads the
 * live particles, the play state or rendered pixels. Nothing is emitted until a frame runs after
 * Play, so the order is set data, play, step, check. Parameterised tables cover emission counts,
 * particle space and draw depth. The file-format tests need no engine: they parse JSON or load
 * from disk and compare the reported errors. Expected counts and positions follow from the frame
 * length and the data, so changing either shifts the numbers checked.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/render/DataFileReader.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderContent.h"
#include "support/RenderScene.h"
#include "tests/support/ShippedContent.h"

namespace {

using engine::ParticleEffect;
using engine::ParticleEffectData;
using engine::Vec2;
using engine::Vec3;
using namespace testing_support;

// Tests that count particles depend on this step: Run(0.2f) makes 10 frames, and at 50 particles a
// second one particle falls due per frame.
constexpr float kFrame = 1.0f / 50.0f;

// Particles shot straight up at 2 units/s, 50 a second, each living half a second.
ParticleEffectData Fountain() {
    ParticleEffectData data;
    data.sprite = "dot.png";
    data.duration = 1.0f;
    data.looping = true;
    data.rate = 50.0f;
    // Far above the 25 that can be alive at once (50 a second times 0.5 s), so the cap plays no
    // part unless a test lowers it.
    data.maxParticles = 1000;
    // Equal lower and upper bounds leave nothing to chance, here and in speed, so tests can
    // compute exact ages and positions.
    data.lifetime = {0.5f, 0.5f};
    data.speed = {2.0f, 2.0f};
    // Degrees, with 90 pointing along +y: the movement test sees y grow while x stays put.
    data.direction = 90.0f;
    return data;
}

// Fixture with an engine and one scene per test. Member order matters: the render content is built
// from the temporary folder's root, and the engine, declared after both, is destroyed before the
// content it was given a pointer to.
struct ParticleTest : ::testing::Test {
    TempContent content;
    engine::RenderContent renderContent{content.Root()};
    engine::Engine engine;
    engine::Scene& scene = engine.Scenes().CreateScene("Test");

    // Registers the content before a test adds an effect, so that effects naming a file can be
    // loaded from the temporary folder.
    ParticleTest() { engine.Provide<engine::RenderContent>(&renderContent); }

    // Copies the data into a shared const object, so a caller may go on changing its own copy
    // without touching this effect. The data arrives after the component was created, so the
    // effect does not start by itself and tests must call Play.
    ParticleEffect& AddEffect(const ParticleEffectData& data, Vec3 at = {0, 0, 0}) {
        auto& entity = scene.CreateEntity("Effect");
        entity.SetPosition(at);
        auto& effect = entity.AddComponent<ParticleEffect>();
        effect.SetEffectData(std::make_shared<const ParticleEffectData>(data));
        return effect;
    }
    void Run(float seconds) {
        // The 1e-4 slack absorbs rounding in the summed time. Without it, a t that lands just
        // under the limit would add a frame: Run(0.2f) must step 10 times, not 11.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) engine.RunFrame(kFrame);
    }
};

// --- emitting and moving --------------------------------------------------------------------

TEST_F(ParticleTest, NothingHappensUntilPlayed) {
    auto& effect = AddEffect(Fountain());
    EXPECT_FALSE(effect.IsPlaying()) << "set from code after creation: PlayOnCreate came too early";
    Run(0.2f);
    EXPECT_EQ(effect.ParticleCount(), 0u);
}

// With no gravity set, height is start plus speed times age: a particle aged 0.1 s that left y = 2
// must be at 2.2. The check uses the particle's own age, so it holds whichever frame it was born
// in.
TEST_F(ParticleTest, PlayedEffectEmitsParticlesThatMoveAlongTheirVelocity) {
    auto& effect = AddEffect(Fountain(), {1, 2, 0});
    effect.Play();
    EXPECT_TRUE(effect.IsPlaying());
    Run(0.2f);
    ASSERT_GT(effect.ParticleCount(), 0u);
    float oldest = 0.0f;
    for (const auto& p : effect.Particles()) {
        EXPECT_FLOAT_EQ(p.position.x, 1.0f);
        EXPECT_NEAR(p.position.y, 2.0f + 2.0f * p.age, 1e-4f) << "2 units/s up from the emitter";
        oldest = std::max(oldest, p.age);
    }
    // Guards against the loop passing only on newborn particles, which satisfy the formula without
    // having moved.
    EXPECT_GT(oldest, 0.1f) << "the first particles have travelled";
}

TEST_F(ParticleTest, GravityPullsParticlesDown) {
    ParticleEffectData data = Fountain();
    // Upward speed 2 against a pull of 20 turns a particle round at age 0.1 s. By age 0.38 s the
    // pull has cost it about 0.5 * 20 * 0.38² = 1.44 units of height, enough for the 1 unit gap
    // asked for below.
    data.gravity = -20.0f;
    auto& falling = AddEffect(data);
    auto& floating = AddEffect(Fountain());
    falling.Play();
    floating.Play();
    Run(0.4f);
    // Returns a copy of the longest-lived particle. There must be at least one, because
    // max_element gives the end iterator for an empty range; after 0.4 s at 50 a second both
    // effects have plenty.
    const auto oldest = [](const ParticleEffect& e) {
        return *std::max_element(e.Particles().begin(), e.Particles().end(),
                                 [](const auto& a, const auto& b) { return a.age < b.age; });
    };
    const auto fell = oldest(falling);
    const auto rose = oldest(floating);
    EXPECT_NEAR(fell.velocity.y, 2.0f - 20.0f * fell.age, 1e-3f);
    EXPECT_LT(fell.velocity.y, 0.0f) << "turned round";
    EXPECT_LT(fell.position.y, rose.position.y - 1.0f);
}

TEST_F(ParticleTest, StoppedEffectEmitsNoMoreAndEndsWhenTheLastParticleDies) {
    auto& effect = AddEffect(Fountain());
    effect.Play();
    Run(0.2f);
    effect.Stop();
    std::size_t count = effect.ParticleCount();
    ASSERT_GT(count, 0u);
    EXPECT_FALSE(effect.IsEmitting());
    EXPECT_TRUE(effect.IsPlaying()) << "live particles finish";
    // 30 frames are 0.6 s, longer than the 0.5 s a particle lives, so even one born just before
    // Stop dies within the loop. The count may only stay or fall: a rise would mean emission went
    // on.
    for (int frame = 0; frame < 30; ++frame) {
        engine.RunFrame(kFrame);
        EXPECT_LE(effect.ParticleCount(), count) << "frame " << frame;
        count = effect.ParticleCount();
    }
    EXPECT_EQ(effect.ParticleCount(), 0u);
    EXPECT_FALSE(effect.IsPlaying());
}

TEST_F(ParticleTest, ClearRemovesLiveParticlesAtOnce) {
    auto& effect = AddEffect(Fountain());
    effect.Play();
    Run(0.1f);
    // Stop comes first because the fountain loops: cleared alone, it would still be emitting. With
    // neither emission nor particles left, the effect counts as finished without another frame.
    effect.Stop();
    effect.Clear();
    EXPECT_EQ(effect.ParticleCount(), 0u);
    EXPECT_FALSE(effect.IsPlaying());
}

TEST_F(ParticleTest, FrozenWhileTimeStandsStill) {
    auto& effect = AddEffect(Fountain());
    effect.Play();
    Run(0.1f);
    const std::size_t count = effect.ParticleCount();
    const float y = effect.Particles().front().position.y;
    // The scale is set on the class rather than on this engine, so it must be put back to 1 before
    // the last run. Only 0.2 s of scaled time passes in all, short of the 0.5 s lifetime, so the
    // front particle does not die between the comparisons.
    engine::Time::SetScale(0.0f);
    Run(0.3f);
    EXPECT_EQ(effect.ParticleCount(), count);
    EXPECT_FLOAT_EQ(effect.Particles().front().position.y, y);
    engine::Time::SetScale(1.0f);
    Run(0.1f);
    EXPECT_GT(effect.Particles().front().position.y, y);
}

struct EmissionCase {
    const char* name;
    float duration;
    bool looping;
    float rate;
    std::vector<engine::ParticleBurst> bursts;
    int maxParticles;
    float seconds;
    // A range rather than one number, because rounding in the summed frame times may leave the
    // last particle of a steady rate just short of due: 50 a second for 1 s gives 49 or 50. Bursts
    // are exact, so there both bounds are equal.
    int fewest, most;  // particles let out in that time (none dies: they live 100 s)
    bool stillEmitting;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EmissionCase. Without it, a failing case would be shown as raw bytes.
void PrintTo(const EmissionCase& c, std::ostream* out) {
    *out << c.name << ": run " << c.duration << " s" << (c.looping ? " looping" : "") << ", rate " << c.rate
         << ", bursts";
    for (const engine::ParticleBurst& burst : c.bursts) *out << " " << burst.count << " at " << burst.time << " s";
    *out << ", at most " << c.maxParticles << "; after " << c.seconds << " s " << c.fewest << " to " << c.most
         << (c.stillEmitting ? ", still emitting" : ", done");
}

// ParticleTest already brings the Test base, so only the parameter interface is added;
// TestWithParam would bring in a second Test.
struct ParticleEmissionTest : ParticleTest, ::testing::WithParamInterface<EmissionCase> {};

TEST_P(ParticleEmissionTest, LetsOutWhatTheRunOwes) {
    const EmissionCase& c = GetParam();
    ParticleEffectData data = Fountain();
    data.duration = c.duration;
    data.looping = c.looping;
    data.rate = c.rate;
    data.bursts = c.bursts;
    data.maxParticles = c.maxParticles;
    // Outlasts the longest run in the table, 2 s, so the number alive equals the number let out.
    data.lifetime = {100.0f, 100.0f};
    auto& effect = AddEffect(data);
    effect.Play();
    Run(c.seconds);
    EXPECT_GE(static_cast<int>(effect.ParticleCount()), c.fewest);
    EXPECT_LE(static_cast<int>(effect.ParticleCount()), c.most);
    EXPECT_EQ(effect.IsEmitting(), c.stillEmitting);
}

// The loop case runs 1.2 s over a 0.5 s duration, so runs start at 0, 0.5 and 1.0 s and give 3 * 4
// = 12. A burst timed exactly at the end of the duration must still fire. In the capped case a
// burst of 10 meets a limit of 6, and the effect goes on emitting although it is full.
INSTANTIATE_TEST_SUITE_P(
    Runs, ParticleEmissionTest,
    ::testing::Values(EmissionCase{"BurstAtTheStart", 1, false, 0, {{0, 10}}, 100, kFrame, 10, 10, true},
                      EmissionCase{"SecondBurstNotYetDue", 1, false, 0, {{0, 10}, {0.5f, 5}}, 100, 0.4f, 10, 10, true},
                      EmissionCase{"SecondBurstDue", 1, false, 0, {{0, 10}, {0.5f, 5}}, 100, 0.6f, 15, 15, true},
                      EmissionCase{"BurstAtTheVeryEnd", 0.5f, false, 0, {{0.5f, 3}}, 100, 0.6f, 3, 3, false},
                      EmissionCase{"OneShotEndsAfterItsRun", 0.5f, false, 0, {{0, 4}}, 100, 1.2f, 4, 4, false},
                      EmissionCase{"LoopRepeatsItsBursts", 0.5f, true, 0, {{0, 4}}, 100, 1.2f, 12, 12, true},
                      EmissionCase{"RateOverOneRun", 1, false, 50, {}, 1000, 1.2f, 49, 50, false},
                      EmissionCase{"RateKeepsGoingWhenLooping", 1, true, 50, {}, 1000, 2.0f, 99, 100, true},
                      EmissionCase{"CappedAtMaxParticles", 1, true, 50, {{0, 10}}, 6, 1.0f, 6, 6, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct SpaceCase {
    const char* name;
    engine::ParticleSpace space;
    // The emitter goes from x = 1 to x = 6 after the burst: a world particle stays at 1, a local
    // one is carried to 6.
    float worldXAfterMove;
};
void PrintTo(const SpaceCase& c, std::ostream* out) {
    *out << c.name << ": x " << c.worldXAfterMove << " after the move";
}

struct ParticleSpaceTest : ParticleTest, ::testing::WithParamInterface<SpaceCase> {};

TEST_P(ParticleSpaceTest, LocalParticlesFollowTheEmitterWorldParticlesStay) {
    ParticleEffectData data = Fountain();
    data.rate = 0;
    data.bursts = {{0, 3}};
    // Without speed of their own, the particles can change x only through the emitter's move.
    data.speed = {0, 0};
    data.lifetime = {10, 10};
    data.space = GetParam().space;
    auto& effect = AddEffect(data, {1, 0, 0});
    effect.Play();
    // The burst must be born before the move; otherwise world particles would start at x = 6 and
    // the two spaces would look alike.
    engine.RunFrame(kFrame);
    effect.GetEntity().SetPosition({6, 0, 0});
    engine.RunFrame(kFrame);
    ASSERT_EQ(effect.ParticleCount(), 3u);
    // Compared through WorldPosition, because the stored position of a local particle is not a
    // world one.
    for (const auto& p : effect.Particles()) EXPECT_FLOAT_EQ(effect.WorldPosition(p).x, GetParam().worldXAfterMove);
}

INSTANTIATE_TEST_SUITE_P(Spaces, ParticleSpaceTest,
                         ::testing::Values(SpaceCase{"World", engine::ParticleSpace::World, 1},
                                           SpaceCase{"Local", engine::ParticleSpace::Local, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- playing from a file --------------------------------------------------------------------

TEST_F(ParticleTest, BlastPlacedFromATemplatePlaysByItselfWhenAskedTo) {
    content.WriteText("effects/blast.json",
                      R"({"format": 1, "sprite": "dot.png", "duration": 0.2, "bursts": [{"time": 0, "count": 8}],
                          "lifetime": [1, 1], "speed": [0, 0]})");
    // Both settings run on the same file, so the 8 or 0 particles can differ only through
    // PlayOnCreate.
    for (bool playOnCreate : {true, false}) {
        engine::FunctionTemplate blast("Blast",
                                       [playOnCreate](engine::Scene& s, engine::Entity* parent) -> engine::Entity& {
                                           auto& e = s.CreateEntity("Blast", parent);
                                           auto& effect = e.AddComponent<ParticleEffect>();
                                           // Set inside the template's build function, in time for
                                           // the effect to load its file and start during
                                           // Instantiate. Both are checked below before a frame
                                           // has run.
                                           effect.Effect.path = "effects/blast.json";
                                           effect.PlayOnCreate = playOnCreate;
                                           return e;
                                       });
        auto& placed = engine.Instantiate(blast, Vec3(3, 4, 0));
        auto& effect = *placed.GetComponent<ParticleEffect>();
        ASSERT_NE(effect.Data(), nullptr);
        EXPECT_EQ(effect.IsPlaying(), playOnCreate);
        engine.RunFrame(kFrame);
        EXPECT_EQ(effect.ParticleCount(), playOnCreate ? 8u : 0u) << "PlayOnCreate " << playOnCreate;
        // The speed is zero, so the positions show the birthplace. Anything but (3, 4) would mean
        // the burst was let out before the entity was placed.
        for (const auto& p : effect.Particles()) EXPECT_EQ(p.position, Vec2(3, 4)) << "born where it was placed";
        placed.Remove();
    }
}

// A blast copied into the level for each explosion must not stay behind once it has faded; one
// that was never played (waiting for its cue) stays.
TEST_F(ParticleTest, AnEffectThatRemovesItselfGoesWhenItsLastParticleDies) {
    ParticleEffectData burst = Fountain();
    burst.looping = false;
    burst.duration = 0.1f;
    auto& played = AddEffect(burst);
    played.RemoveWhenDone = true;
    played.Play();
    auto& waiting = AddEffect(burst);
    waiting.RemoveWhenDone = true;
    // Refs turn false once their entity is gone. After the second run the plain reference to the
    // played effect must not be used, so the checks go through these.
    engine::Ref<engine::Entity> playedEntity = &played.GetEntity();
    engine::Ref<engine::Entity> waitingEntity = &waiting.GetEntity();
    Run(0.5f);  // emitting ends at 0.1 s, the last particle lives to 0.6 s
    EXPECT_TRUE(playedEntity) << "still showing its last particles";
    Run(0.2f);
    EXPECT_FALSE(playedEntity);
    // Having no particles is not enough to count as done; an effect that was never played must
    // survive with RemoveWhenDone set.
    EXPECT_TRUE(waitingEntity);
}

TEST_F(ParticleTest, SwitchingEffectsStopsEmissionAndKeepsLiveParticles) {
    content.WriteText("effects/one.json", R"({"format": 1, "sprite": "dot.png", "rate": 100, "looping": true})");
    // The burst gives no time and is expected in the first frame after Play, so a missing time
    // means the start of the run.
    content.WriteText("effects/two.json", R"({"format": 1, "sprite": "dot.png", "bursts": [{"count": 2}]})");
    auto& effect = scene.CreateEntity("E").AddComponent<ParticleEffect>();
    effect.SetEffect("effects/one.json");
    effect.Play();
    Run(0.1f);
    const std::size_t before = effect.ParticleCount();
    ASSERT_GT(before, 0u);
    effect.SetEffect("effects/two.json");
    EXPECT_FALSE(effect.IsEmitting());
    EXPECT_EQ(effect.ParticleCount(), before);
    effect.Play();
    engine.RunFrame(kFrame);
    // Holds only if none of the first effect's particles dies meanwhile: the oldest is about 0.12
    // s old here, within the lifetime the file leaves at its default.
    EXPECT_EQ(effect.ParticleCount(), before + 2);
}

TEST_F(ParticleTest, BadEffectFileIsLoggedOnceAndPlaysNothing) {
    content.WriteText("effects/bad.json", R"({"format": 1, "sprite": "dot.png", "lifetime": [2, 1]})");
    // Has to exist before the first load to catch its message. Two effects then ask for the same
    // file, and a single line shows that the second request does not report it again.
    engine::LogCapture log;
    for (int i = 0; i < 2; ++i) {
        auto& effect = scene.CreateEntity("Bad").AddComponent<ParticleEffect>();
        effect.SetEffect("effects/bad.json");
        effect.Play();
        engine.RunFrame(kFrame);
        EXPECT_FALSE(effect.IsPlaying());
    }
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("effects/bad.json: lifetime"), std::string::npos) << log.Lines()[0];
}

TEST(ParticleEffectFileTest, BadFilesAreRejectedNamingTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // The entries hold one mistake apiece, so the field named can only be the one at fault.
    // Unknown keys such as "colour" and "when" are refused rather than skipped, and list entries
    // are named by index: in bursts[1].count the first burst is valid and the second lacks its
    // count.
    for (const Case& c :
         {Case{R"({"sprite": "a.svg"})", "format"},
          Case{R"({"format": 2, "sprite": "a.svg"})", "format"},
          Case{R"({"format": 1})", "sprite"},
          Case{R"({"format": 1, "sprite": "a.svg", "colour": [[1,1,1,1],[1,1,1,1]]})", "colour"},
          Case{R"({"format": 1, "sprite": "a.svg", "duration": 0})", "duration"},
          Case{R"({"format": 1, "sprite": "a.svg", "looping": "yes"})", "looping"},
          Case{R"({"format": 1, "sprite": "a.svg", "rate": "fast"})", "rate"},
          Case{R"({"format": 1, "sprite": "a.svg", "rate": -1})", "rate"},
          Case{R"({"format": 1, "sprite": "a.svg", "bursts": {"count": 1}})", "bursts"},
          Case{R"({"format": 1, "sprite": "a.svg", "bursts": [{"count": 1}, {"time": 0}]})", "bursts[1].count"},
          Case{R"({"format": 1, "sprite": "a.svg", "bursts": [{"count": 0}]})", "bursts[0].count"},
          Case{R"({"format": 1, "sprite": "a.svg", "duration": 1, "bursts": [{"time": 2, "count": 1}]})",
               "bursts[0].time"},
          Case{R"({"format": 1, "sprite": "a.svg", "bursts": [{"count": 1, "when": 0}]})", "bursts[0].when"},
          Case{R"({"format": 1, "sprite": "a.svg", "maxParticles": 0})", "maxParticles"},
          Case{R"({"format": 1, "sprite": "a.svg", "maxParticles": 2.5})", "maxParticles"},
          Case{R"({"format": 1, "sprite": "a.svg", "lifetime": [2, 1]})", "lifetime"},
          Case{R"({"format": 1, "sprite": "a.svg", "lifetime": [0, 1]})", "lifetime"},
          Case{R"({"format": 1, "sprite": "a.svg", "speed": [1]})", "speed"},
          Case{R"({"format": 1, "sprite": "a.svg", "spread": 400})", "spread"},
          Case{R"({"format": 1, "sprite": "a.svg", "size": [-1, 1]})", "size"},
          Case{R"({"format": 1, "sprite": "a.svg", "color": [[1, 1, 1, 1]]})", "color"},
          Case{R"({"format": 1, "sprite": "a.svg", "color": [[1, 1, 1, 1], [1, 1, 2, 1]]})", "color[1]"},
          Case{R"({"format": 1, "sprite": "a.svg", "space": "sideways"})", "space"}}) {
        try {
            ParticleEffectData::FromJson(nlohmann::json::parse(c.json), "effects/e.json");
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const engine::DataFileError& e) {
            // rfind with position 0 tests for a prefix. The closing colon makes the field name
            // exact: "color:" would not match a message about "color[1]:".
            EXPECT_EQ(std::string(e.what()).rfind(std::string("effects/e.json: ") + c.field + ":", 0), 0u) << e.what();
        }
    }
}

TEST(ParticleEffectFileTest, FullFileReadsEveryField) {
    const auto data = ParticleEffectData::FromJson(nlohmann::json::parse(R"({
        "format": 1, "sprite": "sprites/particles/spark.svg", "duration": 0.5, "looping": true, "rate": 3,
        "bursts": [{"time": 0.4, "count": 2}, {"time": 0.1, "count": 5}], "maxParticles": 32,
        "lifetime": [0.3, 0.6], "speed": [2, 5], "direction": 45, "spread": 30, "gravity": -6,
        "size": [0.4, 0.1], "color": [[1, 1, 1, 1], [1, 0.5, 0.25]], "space": "local"})"),
                                                   "effects/e.json");
    EXPECT_EQ(data.sprite, "sprites/particles/spark.svg");
    EXPECT_FLOAT_EQ(data.duration, 0.5f);
    EXPECT_TRUE(data.looping);
    EXPECT_FLOAT_EQ(data.rate, 3.0f);
    ASSERT_EQ(data.bursts.size(), 2u);
    EXPECT_FLOAT_EQ(data.bursts[0].time, 0.1f) << "bursts are kept in time order";
    // The file lists the 0.4 s burst first; finding 5 here shows that the count moved together
    // with its time.
    EXPECT_EQ(data.bursts[0].count, 5);
    EXPECT_EQ(data.maxParticles, 32);
    EXPECT_EQ(data.lifetime, Vec2(0.3f, 0.6f));
    EXPECT_EQ(data.speed, Vec2(2, 5));
    EXPECT_FLOAT_EQ(data.direction, 45.0f);
    EXPECT_FLOAT_EQ(data.spread, 30.0f);
    EXPECT_FLOAT_EQ(data.gravity, -6.0f);
    EXPECT_EQ(data.size, Vec2(0.4f, 0.1f));
    // The file gives this colour three channels, so the fourth, alpha, is filled in as 1.
    EXPECT_EQ(data.endColor, (engine::Color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(data.space, engine::ParticleSpace::Local);
}

// Values no effect of ours holds, each of which a loader once let through.
TEST(ParticleEffectFileTest, NumbersAndPathsFromOutsideAreRefusedWithTheExactReason) {
    // The numbers are picked to slip through a narrowing conversion: 4294967297 is 2^32 + 1 and
    // would become 1, the accepted format, in 32 bits, while 1e39 is beyond a float's range. 1e999
    // does not even fit a double, so the JSON parser stops first and the message gives a column,
    // where the number starts, instead of a field.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {R"({"format": 4294967297, "sprite": "a.svg"})", "effects/e.json: format: expected 1, found 4294967297"},
        {R"({"format": 1, "sprite": "../../../../etc/passwd"})",
         "effects/e.json: sprite: \"../../../../etc/passwd\" must stay inside the content folder (no empty, \".\" or "
         "\"..\" part)"},
        {R"({"format": 1, "sprite": "/etc/passwd"})",
         "effects/e.json: sprite: \"/etc/passwd\" must be a path inside the content folder, written with '/'"},
        {R"({"format": 1, "sprite": "a.svg", "duration": 1e39})",
         "effects/e.json: duration: expected a number from 0.001 to 3600, found 1e+39"},
        {R"({"format": 1, "sprite": "a.svg", "maxParticles": 18446744073709551615})",
         "effects/e.json: maxParticles: expected a whole number from 1 to 10000, found 18446744073709551615"},
        {R"({"format": 1, "sprite": "a.svg", "size": [1e39, 1]})",
         "effects/e.json: size: expected two numbers from 0 to 100, found [1e+39,1]"},
        {R"({"format": 1, "sprite": "a.svg", "color": [[-1e39, 1, 1, 1], [1, 1, 1, 1]]})",
         "effects/e.json: color[0]: each channel must be from 0 to 1, found [-1e+39,1,1,1]"},
        {R"({"format": 1, "sprite": "a.svg", "rate": 1e999})",
         "effects/e.json: not valid JSON at line 1, column 42: number overflow parsing '1e999'"},
    };
    TempContent content;
    for (const auto& c : cases) {
        content.WriteText("effects/e.json", c.text);
        std::string error;
        // Load reports through its result and the error string, where FromJson throws. The first
        // argument is the place on disk, the second the name that messages use.
        EXPECT_FALSE(ParticleEffectData::Load(content.Root() / "effects/e.json", "effects/e.json", error)) << c.text;
        EXPECT_EQ(error, c.message);
    }
    // A folder with a .json name exists on disk, so a check for existence alone would let it
    // through.
    std::filesystem::create_directories(content.Root() / "effects/folder.json");
    std::string error;
    EXPECT_FALSE(ParticleEffectData::Load(content.Root() / "effects/folder.json", "effects/folder.json", error));
    EXPECT_EQ(error, "effects/folder.json: not a file");
}

TEST(ParticleEffectFileTest, TheGamesEffectsLoadAndTheirSpritesExist) {
    const std::filesystem::path root = testing_support::ShippedContent();
    for (const char* name : {"hit", "death", "finish", "splash", "sparkle", "bubbles"}) {
        const std::string path = std::string("effects/") + name + ".json";
        std::string error;
        const auto data = ParticleEffectData::Load(root / path, path, error);
        // Must be an ASSERT, as the next line dereferences the data. The sprite path is relative
        // to the content root, not to the effects folder.
        ASSERT_TRUE(data) << error;
        EXPECT_TRUE(std::filesystem::exists(root / data->sprite)) << path << ": " << data->sprite;
    }
}

// --- drawing --------------------------------------------------------------------------------

struct ParticleDrawCase {
    const char* name;
    // The particle's entity is at z 0 and larger z lies farther from the camera, so 5 puts the
    // sprite behind the particle and -5 in front.
    float spriteZ;
    Rgb seen;
};
void PrintTo(const ParticleDrawCase& c, std::ostream* out) {
    *out << c.name << ": sprite at z " << c.spriteZ << ", " << c.seen << " seen";
}

struct ParticleDrawTest : RenderScene, ::testing::WithParamInterface<ParticleDrawCase> {};

TEST_P(ParticleDrawTest, ParticlesDrawAtTheirEntityDepthAmongSprites) {
    ParticleEffectData data;
    data.sprite = "white.png";
    data.bursts = {{0, 1}};
    data.lifetime = {10, 10};
    data.speed = {0, 0};
    data.size = {2, 2};
    // One colour for start and end keeps the tint the same at whatever age the particle is drawn.
    data.startColor = data.endColor = ToColor(kRed);
    AddCamera();
    AddSprite("blue.png", {0, 0, GetParam().spriteZ});
    auto& effect = scene.CreateEntity("Sparks").AddComponent<ParticleEffect>();
    effect.SetEffectData(std::make_shared<const ParticleEffectData>(data));
    effect.Play();
    const Pixels frame = Frame();
    EXPECT_EQ(frame.At(360, 600), GetParam().seen);
    EXPECT_EQ(frame.At(360 + 57, 600), GetParam().seen) << "2 units high and as wide as the picture's aspect";
    // Together with the line above, this puts the right edge between 57 and 63 pixels from the
    // centre. Both cases share these points, so the blue sprite must end there too when it is in
    // front.
    EXPECT_EQ(frame.At(360 + 63, 600), kGrey);
}

INSTANTIATE_TEST_SUITE_P(Depths, ParticleDrawTest,
                         ::testing::Values(ParticleDrawCase{"SpriteBehind", 5, kRed},
                                           ParticleDrawCase{"SpriteInFront", -5, kBlue}),
                         [](const auto& info) { return std::string(info.param.name); });

using ParticleLookTest = RenderScene;

TEST_F(ParticleLookTest, ParticlesFadeFromStartToEndColour) {
    ParticleEffectData data;
    data.sprite = "white.png";
    data.bursts = {{0, 1}};
    data.lifetime = {1, 1};
    data.speed = {0, 0};
    data.size = {2, 2};
    data.startColor = ToColor(kRed);
    data.endColor = ToColor(kBlue);
    AddCamera();
    auto& effect = scene.CreateEntity("Fade").AddComponent<ParticleEffect>();
    effect.SetEffectData(std::make_shared<const ParticleEffectData>(data));
    effect.Play();
    engine.RunFrame(0.1f);  // born at the end of this frame's step, at age 0
    // Five steps of 0.1 s bring the particle to age 0.5 of its 1 s life, an even mix of red and
    // blue: half of 255 is 127.5, hence 128 with a tolerance of 3.
    for (int i = 0; i < 5; ++i) engine.RunFrame(0.1f);
    const Rgb halfway = Pixels(renderer->ReadFrame()).At(360, 600);
    EXPECT_NEAR(halfway.r, 128, 3);
    EXPECT_NEAR(halfway.b, 128, 3);
}

}  // namespace
