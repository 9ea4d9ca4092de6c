#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/anim/AnimationControllerKind.h"
#include "engine/anim/AnimationStateMachine.h"
#include "engine/anim/AnimationTarget.h"
#include "engine/settings/Settings.h"

namespace engine {

class Entity;

/// Plays a controller file on its entity: named parameters choose the state, each state plays
/// a clip that keys the entity and its descendants, and clip events call the entity's
/// AnimationEventReceiver components. Each frame step, in this order: the current clip plays on
/// by the frame time × Speed(), its pose is applied and its events are called; then the first
/// transition that may fire is taken and the new state's first pose is applied. Transitions
/// are instant. A state entered before the frame step (Play, or the default state at start)
/// shows its first pose in that step and starts moving in the next one. Properties that the
/// playing clip does not key keep the last value written to them.
class AnimationController : public Component {
public:
    /// The name scene files give this class.
    static constexpr std::string_view kTypeName = "AnimationController";

    /// The controller file, read (once for all controllers) when the component is created.
    AssetRef<AnimationControllerKind> Controller;
    /// Play by real time, so that a menu animates while the game is paused (time scale 0).
    /// Off: by scaled game time.
    bool UnscaledTime = false;
    /// Bool parameters that start true here whatever the file's defaults, so that one file can
    /// serve a panel that starts open and one that starts closed.
    std::vector<std::string> StartBools;

    /// The settings scene files fill: "Controller", "UnscaledTime" and "StartBools".
    static constexpr auto Settings() {
        return Fields(Field("Controller", &AnimationController::Controller),
                      Field("UnscaledTime", &AnimationController::UnscaledTime),
                      Field("StartBools", &AnimationController::StartBools));
    }

    /// Plays `data` from its default state with every parameter at its default, in place of
    /// the file `Controller` names. Null: play nothing.
    void SetController(std::shared_ptr<const AnimationControllerData> data);
    /// Whether a controller is loaded.
    bool HasController() const { return machine_.has_value(); }

    /// Sets a bool parameter. An unknown name, or one of another kind, logs one line and is ignored.
    void SetBool(std::string_view name, bool value);
    /// Reads a bool parameter, or whether a trigger is set; false (with one log line) when unknown.
    bool GetBool(std::string_view name) const;
    /// Sets a float parameter; misuse as for SetBool.
    void SetFloat(std::string_view name, float value);
    /// Reads a float parameter; 0 (with one log line) when unknown.
    float GetFloat(std::string_view name) const;
    /// Sets a trigger. It stays set until a transition that tests it is taken, or ResetTrigger.
    void SetTrigger(std::string_view name);
    /// Clears a trigger that no transition has used yet.
    void ResetTrigger(std::string_view name);

    /// Multiplies the playback speed of every state: 1 normal, 2 twice as fast, 0 holds the
    /// current pose. A negative speed logs one line and is ignored.
    void SetSpeed(float speed);
    float Speed() const { return speed_; }

    /// The name of the playing state; empty without a controller.
    std::string_view CurrentState() const;
    /// Jumps to the state `stateName` at its start, also when it is already playing. An unknown
    /// name logs one line and is ignored.
    void Play(std::string_view stateName);

    /// Loads the file `Controller` names, unless SetController came first, and sets StartBools.
    void OnCreate() override;
    /// Applies the first pose of the playing state.
    void OnStart() override;
    /// Plays on, applies the pose, calls the events, takes a transition (see the class comment).
    void OnFrame() override;

private:
    using ParameterKind = AnimationControllerData::Parameter::Kind;

    // Where one track of the playing clip writes, found when its state was entered.
    struct Binding {
        Ref<Entity> entity;
        Ref<Component> lookOwner;  // the component implementing AnimationTarget
        AnimationTarget* look = nullptr;
        std::size_t shownSpriteKey = std::numeric_limits<std::size_t>::max();
    };

    // The index of parameter `name` if it is of kind `wanted` (or a trigger, when
    // `orTrigger`); else -1, with one log line.
    int Parameter(std::string_view name, ParameterKind wanted, bool orTrigger = false) const;
    void Step(float seconds);
    void ApplyPose();
    void Bind();
    Entity* FindTarget(std::string_view path) const;
    void ApplyTrack(const AnimationTrack& track, Binding& binding, float time);
    void CallEvents();
    std::string Describe() const;
    void LogOnce(const std::string& line) const;

    std::optional<AnimationStateMachine> machine_;
    float speed_ = 1.0f;
    std::vector<Binding> bindings_;
    std::uint64_t boundEntry_ = 0;
    std::vector<const AnimationClip::Event*> reached_;
    mutable std::unordered_set<std::string> logged_;
};

}  // namespace engine
