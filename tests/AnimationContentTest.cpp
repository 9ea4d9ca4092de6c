/*
 * Plays the controllers from the shipped content folder on small hand-built entity trees and
 * checks what would be seen at chosen moments. A test first creates the children that the tracks
 * address by name, then loads a controller with Play, steps the engine in fixed 1/16 s frames with
 * Seconds, and changes parameters between steps. Results are read back from the entities and from
 * the AnimatedLook probes on them. One log capture spans the whole test, so a line logged at any
 * point before TearDown fails it.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationControllerLibrary.h"
#include "support/AnimationProbes.h"
#include "tests/support/ShippedContent.h"

// The shipped controllers, played the way the game's scripts use them.
namespace {

using engine::Vec3;
using testing_support::AnimatedLook;
using testing_support::kAnimationFrame;

// Members are built from top to bottom and destroyed in reverse, so the capture is listening
// before the library exists, and the library outlives the engine that is handed a pointer to it.
struct ShippedAnimationTest : ::testing::Test {
    engine::LogCapture log;  // the shipped files and the scenes below must not complain
    engine::AnimationControllerLibrary library{testing_support::ShippedContent()};
    engine::Engine engine;
    engine::Scene& scene = engine.Scenes().CreateScene("Test");
    engine::Entity& root = scene.CreateEntity("Root");

    ShippedAnimationTest() { engine.Provide<engine::AnimationControllerLibrary>(&library); }

    // The path is set inside the build bracket, after the component exists and before the
    // controller is expected to have loaded. The check is an EXPECT because ASSERT returns without
    // a value, which a function returning a reference cannot do.
    engine::AnimationController& Play(const char* file) {
        engine.BeginBuild();
        auto& controller = root.AddComponent<engine::AnimationController>();
        controller.Controller.path = file;
        engine.EndBuild();
        EXPECT_TRUE(controller.HasController()) << file;
        return controller;
    }
    AnimatedLook& Child(const char* name) { return scene.CreateEntity(name, &root).AddComponent<AnimatedLook>(); }
    engine::Entity& Named(const char* name) { return *root.FindChild(name); }
    // Rounds to whole frames, so 0.3 s becomes 5 frames rather than 4.8. The first frame after
    // Play only shows clip time 0, so 0.875 s runs 14 frames but reaches 0.8125 s of the clip.
    void Seconds(float seconds) {
        for (long i = std::lround(seconds / kAnimationFrame); i > 0; --i) engine.RunFrame(kAnimationFrame);
    }
    // The message is built only on failure, so front() is not called on an empty list.
    void TearDown() override { EXPECT_TRUE(log.Lines().empty()) << log.Lines().front(); }
};

TEST_F(ShippedAnimationTest, APickupBobsUntilTakenThenShrinksFadesAndHidesItsLook) {
    auto& look = Child("Look");
    auto& pickup = Play("animations/pickup.json");
    Seconds(0.875f);
    EXPECT_GT(Named("Look").LocalPosition().y, 0.1f) << "half way up the bob";
    pickup.SetTrigger("dissapear");
    Seconds(0.125f);
    EXPECT_TRUE(Named("Look").ActiveSelf());
    EXPECT_LT(look.alpha, 1.0f);
    Seconds(0.25f);
    EXPECT_FALSE(Named("Look").ActiveSelf());
    EXPECT_EQ(look.alpha, 0.0f);
    EXPECT_EQ(Named("Look").LocalScale(), Vec3(0));
    Seconds(2.0f);
    EXPECT_FALSE(Named("Look").ActiveSelf()) << "a taken pickup stays hidden";
}

TEST_F(ShippedAnimationTest, APanelOpensAndClosesOnItsActiveBoolAlsoWhileTheGameIsPaused) {
    auto& content = Child("Content");
    auto& panel = Play("animations/panel.json");
    panel.UnscaledTime = true;
    Seconds(kAnimationFrame);
    EXPECT_FALSE(Named("Content").ActiveSelf()) << "closed at start";
    engine::Time::SetScale(0.0f);
    panel.SetBool("active", true);
    Seconds(kAnimationFrame);
    EXPECT_TRUE(Named("Content").ActiveSelf());
    EXPECT_EQ(content.alpha, 0.0f) << "fades in from nothing";
    Seconds(0.125f);
    EXPECT_EQ(content.alpha, 0.0f) << "waits while the card it replaces goes";
    // Five frames, which with the two just played bring the opening clip to 7/16 s.
    Seconds(0.3f);
    EXPECT_EQ(content.alpha, 1.0f);
    EXPECT_EQ(Named("Content").LocalScale(), Vec3(1));
    panel.SetBool("active", false);
    Seconds(0.125f);  // the first frame takes the transition, the second plays 1/16 s of the close
    EXPECT_TRUE(Named("Content").ActiveSelf()) << "still closing";
    Seconds(0.1875f);
    EXPECT_FALSE(Named("Content").ActiveSelf());
    EXPECT_EQ(panel.CurrentState(), "Closed");
}

TEST_F(ShippedAnimationTest, CutScenePagesFadeInShowNextAndAllHideAfterTheLast) {
    const char* pages[] = {"Page1", "Page2", "Page3"};
    for (const char* page : pages) Child(page);
    Child("Next");
    auto& cutScene = Play("animations/cutscene_pages.json");
    // Joins the names of the active pages, so two pages showing at once would give "Page1Page2"
    // and fail the comparison just as the wrong page would.
    auto shown = [&] {
        std::string active;
        for (const char* page : pages)
            if (Named(page).ActiveSelf()) active += page;
        return active;
    };
    Seconds(kAnimationFrame);
    EXPECT_EQ(shown(), "Page1");
    EXPECT_FALSE(Named("Next").ActiveSelf()) << "no Next while the page fades in";
    cutScene.SetTrigger("next");
    Seconds(0.125f);
    EXPECT_EQ(shown(), "Page1") << "a tap during the fade-in waits for it";
    Seconds(0.375f);
    EXPECT_EQ(shown(), "Page2");
    Seconds(0.4375f);
    EXPECT_TRUE(Named("Next").ActiveSelf()) << "Next is back once the page has faded in";
    cutScene.SetTrigger("next");
    Seconds(0.5f);
    EXPECT_EQ(shown(), "Page3");
    cutScene.SetTrigger("next");
    Seconds(0.125f);
    EXPECT_EQ(shown(), "Page3") << "the last page fades out before it goes";
    EXPECT_LT(Named("Page3").GetComponent<AnimatedLook>()->alpha, 1.0f);
    Seconds(0.25f);
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(Named("Next").ActiveSelf());
    EXPECT_EQ(cutScene.CurrentState(), "End");
}

TEST_F(ShippedAnimationTest, TheSwimmerWigglesAndSlowsToAQuarterWhenDead) {
    scene.CreateEntity("Body", &root);
    auto& swimmer = Play("animations/swimmer.json");
    Seconds(kAnimationFrame + 0.25f);  // the start frame, then a quarter of the 1 s loop
    const engine::Quat tilted = engine::EulerDegrees(0, 0, 6);
    EXPECT_LT(engine::AngleBetween(Named("Body").LocalRotation(), tilted), 0.01f);
    Seconds(1.0f);
    EXPECT_LT(engine::AngleBetween(Named("Body").LocalRotation(), tilted), 0.01f) << "one loop later, the same pose";
    swimmer.SetSpeed(0.25f);
    Seconds(1.0f);  // a quarter of a second of the clip: to its middle, where the wiggle is level
    EXPECT_LT(engine::AngleBetween(Named("Body").LocalRotation(), engine::Quat(1, 0, 0, 0)), 0.01f);
}

TEST_F(ShippedAnimationTest, TheStageBackgroundTintsRedWhileRedIsSet) {
    // The probe sits on the root, the controller's own entity, because this controller tints that
    // entity and not a child.
    auto& look = root.AddComponent<AnimatedLook>();
    auto& background = Play("animations/stage_background.json");
    Seconds(kAnimationFrame);
    EXPECT_EQ(look.color, engine::Color::White());
    background.SetBool("red", true);
    Seconds(0.25f);
    EXPECT_EQ(look.color.r, 1.0f);
    EXPECT_LT(look.color.g, 0.8f);
    background.SetBool("red", false);
    Seconds(0.25f);
    EXPECT_EQ(look.color, engine::Color::White());
    EXPECT_EQ(background.CurrentState(), "Plain");
}

}  // namespace
