#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Time.h"
#include "engine/anim/AnimationController.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/ParticleEffectData.h"
#include "engine/render/RenderContent.h"
#include "engine/render/SpriteRenderer.h"
#include "level/GameManager.h"
#include "level/SavedProgressKeys.h"
#include "runner/NotAboveBoxCheck.h"
#include "support/LandFixture.h"
#include "support/ShippedContent.h"
#include "swimmer/HurtFlash.h"

namespace {

using engine::ParticleEffectData;

// The softer form keeps the effect's run and timing and shortens, thins and dims its particles.
TEST(ReducedFlashes, ASoftenedEffectLivesHalfAsLongWithHalfTheParticlesAtHalfTheOpacity) {
    const ParticleEffectData bright = ParticleEffectData::FromJson(
        nlohmann::json::parse(R"({"format": 1, "sprite": "sprites/particles/spark.svg", "duration": 0.3,
            "rate": 20, "bursts": [{"time": 0, "count": 14}, {"time": 0.1, "count": 1}, {"time": 0.2, "count": 5}],
            "lifetime": [0.2, 0.4], "size": [0.4, 0.1], "color": [[1, 0.9, 0.7, 1], [1, 0.4, 0.3, 0.5]],
            "flash": true})"),
        "effects/spark.json");
    ASSERT_TRUE(bright.flash);
    const ParticleEffectData soft = bright.Softened();
    EXPECT_FLOAT_EQ(soft.duration, bright.duration);
    EXPECT_FLOAT_EQ(soft.lifetime.x, 0.1f);
    EXPECT_FLOAT_EQ(soft.lifetime.y, 0.2f);
    EXPECT_FLOAT_EQ(soft.rate, 10.0f);
    ASSERT_EQ(soft.bursts.size(), bright.bursts.size());
    const int counts[] = {7, 1, 3};  // half, but never none, and a half particle rounds up
    for (std::size_t i = 0; i < soft.bursts.size(); ++i) {
        EXPECT_EQ(soft.bursts[i].count, counts[i]) << "burst " << i;
        EXPECT_FLOAT_EQ(soft.bursts[i].time, bright.bursts[i].time);
    }
    EXPECT_LT(soft.size.x, bright.size.x);
    EXPECT_FLOAT_EQ(soft.startColor.a, 0.5f);
    EXPECT_FLOAT_EQ(soft.endColor.a, 0.25f);
    EXPECT_EQ(soft.startColor.r, bright.startColor.r) << "the same colour, only fainter";
}

// Of the shipped effects, the hit and the blast are the flashes; only they change, and only while
// flashes are reduced.
TEST(ReducedFlashes, OnlyTheShippedHitAndBlastComeSoftenedAndOnlyWhileAskedFor) {
    engine::RenderContent content(testing_support::ShippedContent());
    for (const auto& file : std::filesystem::directory_iterator(testing_support::ShippedContent() / "effects")) {
        const std::string path = "effects/" + file.path().filename().string();
        SCOPED_TRACE(path);
        content.SetFlashesReduced(false);
        const auto plain = content.GetEffect(path);
        ASSERT_TRUE(plain);
        const bool flash = path == "effects/hit.json" || path == "effects/blast.json";
        EXPECT_EQ(plain->flash, flash);
        content.SetFlashesReduced(true);
        const auto reduced = content.GetEffect(path);
        if (flash) {
            EXPECT_FLOAT_EQ(reduced->lifetime.y, plain->lifetime.y / 2);
            EXPECT_LT(reduced->bursts.front().count, plain->bursts.front().count);
        } else {
            EXPECT_EQ(reduced, plain) << "not a flash: the same effect";
        }
        content.SetFlashesReduced(false);
        EXPECT_EQ(content.GetEffect(path), plain);
    }
}

// The runner and the swimmer, built as their levels build them, with the option in the store.
struct ReducedFlashesInPlay : testing_support::LandFixture {
    // The game clock is shared by every engine of the process: a test before may have paused it.
    ReducedFlashesInPlay() { engine::Time::SetScale(1.0f); }
    void Reduce(bool reduced) {
        store->SetInt(game::SavedProgressKeys::kOptionReducedFlashes, reduced ? 1 : 0);
        effects.SetFlashesReduced(reduced);
    }
    // Seconds, in steps of kStep, until `over` holds; at most `limit`.
    template <class Over>
    float SecondsUntil(Over over, float limit = 5.0f) {
        float seconds = 0.0f;
        while (!over() && seconds < limit) {
            Step();
            seconds += kStep;
        }
        return seconds;
    }
};

TEST_F(ReducedFlashesInPlay, TheHitEffectAsPlayedLetsOutFewerShorterLivedSparks) {
    BuildRunner({0.0f, kHalfHeight});
    Step();
    struct Played {
        std::size_t sparks;
        float longestLife;
    };
    const auto play = [&] {
        hitEffect->Play();
        Step();
        Played played{hitEffect->ParticleCount(), 0.0f};
        for (const auto& spark : hitEffect->Particles())
            played.longestLife = std::max(played.longestLife, spark.lifetime);
        SecondsUntil([&] { return !hitEffect->IsPlaying(); });
        return played;
    };
    const Played bright = play();
    // Lifetimes are drawn at random within the file's range: the softened sparks keep to half of it.
    const float longestInTheFile = effects.GetEffect("effects/hit.json")->lifetime.y;
    EXPECT_GT(bright.longestLife, longestInTheFile / 2) << "some bright spark outlives the softened range";
    Reduce(true);
    const Played soft = play();
    EXPECT_LE(soft.sparks, (bright.sparks + 1) / 2);
    EXPECT_GT(soft.sparks, 0u);
    EXPECT_LE(soft.longestLife, longestInTheFile / 2 + 1e-4f);
    Reduce(false);
    EXPECT_EQ(play().sparks, bright.sparks) << "turned off again, the hit is bright again";
}

// The swimmer's hurt tint, reduced, is a third as long and half as strong.
TEST_F(ReducedFlashesInPlay, TheSwimmersHurtTintIsShorterAndPaler) {
    engine::Entity& body = scene.CreateEntity("Body");
    auto& sprite = body.AddComponent<engine::SpriteRenderer>();
    auto& flash = scene.CreateEntity("Flash").AddComponent<game::HurtFlash>();
    flash._GameManager = &manager;
    flash.Body = &sprite;
    Step();
    engine::Time::SetScale(1.0f);  // the hurt tint lasts seconds of game time: count them plainly
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "bright");
        Reduce(reduced);
        manager.EnemyHit();
        Step();
        ASSERT_TRUE(flash.Showing());
        const engine::Color tint = sprite.Color;
        const float lasted = kStep + SecondsUntil([&] { return !flash.Showing(); });
        const float expected = reduced ? flash.Seconds * game::HurtFlash::kReducedTime : flash.Seconds;
        EXPECT_NEAR(lasted, expected, 2 * kStep);
        const float green =
            reduced ? 1.0f + (flash.HurtColor.g - 1.0f) * game::HurtFlash::kReducedTint : flash.HurtColor.g;
        EXPECT_FLOAT_EQ(tint.g, green);
        EXPECT_EQ(sprite.Color, engine::Color::White()) << "its own colour comes back";
        SecondsUntil([] { return false; }, 2.5f);  // past the manager's own damage cooldown
    }
}

// The runner blinks red for its whole two-second cooldown; reduced, it turns pale red once for a
// blink, while the cooldown still keeps boxes harmless for two seconds.
TEST_F(ReducedFlashesInPlay, TheRunnersRedIsOnePaleBlinkAndTheCooldownStaysTwoSeconds) {
    BuildRunner({0.0f, kHalfHeight});
    runCycle->SetController(animations.Get("animations/runner_flash.json"));
    Step(2);
    engine::Time::SetScale(1.0f);  // the level's own pace would shorten the seconds counted here
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "bright");
        Reduce(reduced);
        catcher->DamageCooldownOut();
        Step();
        EXPECT_EQ(runCycle->CurrentState(), reduced ? "Soft" : "Red");
        const float red = kStep + SecondsUntil([&] { return !runCycle->GetBool("red"); });
        EXPECT_NEAR(red,
                    reduced ? game::NotAboveBoxCheck::kReducedFlashSeconds : game::NotAboveBoxCheck::kDamageCooldown,
                    2 * kStep);
        Step();
        EXPECT_EQ(runCycle->CurrentState(), "Normal");
        EXPECT_EQ(catcher->AcceptsBoxHit(), !reduced);
        const float cooldown = red + SecondsUntil([&] { return catcher->AcceptsBoxHit(); });
        EXPECT_NEAR(cooldown, game::NotAboveBoxCheck::kDamageCooldown, 3 * kStep);
    }
}

}  // namespace
