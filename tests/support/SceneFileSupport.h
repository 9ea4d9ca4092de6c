/*
 * Supplies component types whose settings range from plain numbers to references, lists and
 * templates, together with the registry that knows them by name. A component lists its settings in
 * a static `Settings()`, which pairs a name with a member pointer, so a member left out of that
 * list is not a setting. `TestRegistry` ties the types together by registering them under the
 * names of their classes. Two members hold results instead of settings: what `TestSwimmer` saw in
 * `OnCreate`, and what `TestSpawner` made in `OnStart`.
 */
#pragma once

// Small components and a throwaway content folder for the scene file tests.

#include <unistd.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "TempContent.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/settings/Settings.h"

namespace scene_test {

enum class Mood { Calm, Angry, Sleepy };

struct SpriteFile {
    static constexpr std::string_view kName = "sprite";
    static constexpr std::array<std::string_view, 2> kExtensions{".svg", ".png"};
};

}  // namespace scene_test

// A specialization has to stand in a namespace that encloses `engine`, so `scene_test` is closed
// before it and reopened after. It must also come before the first use of `EnumNames<Mood>`.
template <>
struct engine::EnumNames<scene_test::Mood> {
    // Listed in the order of the enumerators: `Mood::Sleepy` has the value 2 and `kNames[2]` is
    // "sleepy". A change to either list needs the same change in the other.
    static constexpr std::array<std::string_view, 3> kNames{"calm", "angry", "sleepy"};
};

namespace scene_test {

class TestHeart : public engine::Component {
public:
    int Value = 0;
    static constexpr auto Settings() { return engine::Fields(engine::Field("Value", &TestHeart::Value)); }
};

// Something that can be hit; scenes point at it through the base class.
class Damageable : public engine::Component {
public:
    int Health = 10;
};

class TestCrate : public Damageable {
public:
    // `Health` is declared in the base, which has no `Settings()` of its own, so the derived type
    // lists it.
    static constexpr auto Settings() { return engine::Fields(engine::Field("Health", &Damageable::Health)); }
};

class TestSwimmer : public engine::Component {
public:
    float MovementSpeed = 1.0f;
    int Lives = 3;
    bool CanDive = false;
    std::string Title = "untitled";
    engine::Vec2 Size{0.0f};
    engine::Vec3 Offset{0.0f};
    engine::Color Tint;
    // Lower case because a member named `Mood` would clash with the type name used in this class;
    // the setting is still called "Mood".
    Mood mood = Mood::Calm;
    engine::AssetRef<SpriteFile> Look;
    engine::Ref<engine::Entity> Camera;
    engine::Ref<TestHeart> FirstHeart;
    engine::Ref<Damageable> Target;
    std::vector<engine::Ref<engine::Entity>> Waypoints;
    std::vector<engine::Ref<TestHeart>> AllHearts;
    std::vector<float> Speeds;
    std::shared_ptr<const engine::Template> Bubble;

    // Stays false if `Camera` was still empty when `OnCreate` ran, even if it is filled in later.
    bool cameraSetAtCreate = false;
    void OnCreate() override { cameraSetAtCreate = static_cast<bool>(Camera); }

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(Field("MovementSpeed", &TestSwimmer::MovementSpeed), Field("Lives", &TestSwimmer::Lives),
                              Field("CanDive", &TestSwimmer::CanDive), Field("Title", &TestSwimmer::Title),
                              Field("Size", &TestSwimmer::Size), Field("Offset", &TestSwimmer::Offset),
                              Field("Tint", &TestSwimmer::Tint), Field("Mood", &TestSwimmer::mood),
                              Field("Look", &TestSwimmer::Look), Field("Camera", &TestSwimmer::Camera),
                              Field("FirstHeart", &TestSwimmer::FirstHeart), Field("Target", &TestSwimmer::Target),
                              Field("Waypoints", &TestSwimmer::Waypoints), Field("AllHearts", &TestSwimmer::AllHearts),
                              Field("Speeds", &TestSwimmer::Speeds), Field("Bubble", &TestSwimmer::Bubble));
    }
};

// Sits on a template's root and points inside the template.
class TestJaw : public engine::Component {
public:
    engine::Ref<engine::Entity> Mouth;
    engine::Ref<TestHeart> Tail;
    static constexpr auto Settings() {
        return engine::Fields(engine::Field("Mouth", &TestJaw::Mouth), engine::Field("Tail", &TestJaw::Tail));
    }
};

// Places a copy of its template at each spot when it starts.
class TestSpawner : public engine::Component {
public:
    std::shared_ptr<const engine::Template> Prefab;
    std::vector<engine::Vec3> Spots;
    // Filled in the order of `Spots`, so after one start `spawned[1]` is the copy placed at
    // `Spots[1]`.
    std::vector<engine::Ref<engine::Entity>> spawned;

    void OnStart() override {
        // `Prefab` is dereferenced once per spot, so it must be set unless `Spots` is empty; with
        // no spots it is not touched.
        for (engine::Vec3 spot : Spots) spawned.emplace_back(&GetEngine().Instantiate(*Prefab, spot));
    }
    static constexpr auto Settings() {
        return engine::Fields(engine::Field("Prefab", &TestSpawner::Prefab),
                              engine::Field("Spots", &TestSpawner::Spots));
    }
};

// No settings at all.
class TestMarker : public engine::Component {};

inline const engine::ComponentRegistry& TestRegistry() {
    static engine::ComponentRegistry registry;
    // The initializer of a function's static runs once, on the first call, so later calls return
    // the same registry without registering the names again.
    static const bool registered = [] {
        registry.Register<TestHeart>("TestHeart");
        registry.Register<TestCrate>("TestCrate");
        registry.Register<TestSwimmer>("TestSwimmer");
        registry.Register<TestJaw>("TestJaw");
        registry.Register<TestSpawner>("TestSpawner");
        registry.Register<TestMarker>("TestMarker");
        return true;
    }();
    (void)registered;
    return registry;
}

// A content folder of its own under the system's temp folder, removed at the end.
using testing_support::TempContent;

}  // namespace scene_test
