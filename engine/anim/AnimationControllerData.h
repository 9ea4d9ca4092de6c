#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

/// One parsed controller file: parameters, states, the transitions between them and the clips
/// they play. Immutable once loaded and shared by every controller that names the file.
/// Cross references are indices, checked at load.
struct AnimationControllerData {
    /// A named value that game code sets and transitions test. Values are held as floats:
    /// bools and triggers as 0 or 1.
    struct Parameter {
        /// A trigger is a bool that the transition that tests it clears.
        enum class Kind { Bool, Trigger, Float };
        std::string name;
        Kind kind = Kind::Bool;
        float defaultValue = 0.0f;
    };

    /// One test of a transition.
    struct Condition {
        /// IsTrue / IsFalse test a bool, TriggerSet a trigger, Greater / Less a float.
        enum class Test { IsTrue, IsFalse, TriggerSet, Greater, Less };
        /// Index into `parameters`.
        int parameter = 0;
        Test test = Test::IsTrue;
        /// For Greater and Less.
        float threshold = 0.0f;
    };

    /// A switch from one state (or from any state) to another once every condition holds.
    struct Transition {
        /// A `from` that stands for every state. An any-state transition never re-enters the
        /// state it leads to while that state is playing.
        static constexpr int kAnyState = -1;
        /// Indices into `states`.
        int from = kAnyState;
        int to = 0;
        std::vector<Condition> conditions;
        /// When set, the transition also waits until this fraction (0..1) of the state's clip
        /// has played since the state was entered.
        std::optional<float> exitTime;
    };

    /// A clip played at a speed, optionally followed by another state when it ends.
    struct State {
        /// A `next` for a state that stays when its clip ends.
        static constexpr int kNoNext = -1;
        std::string name;
        /// Index into `clips`.
        int clip = 0;
        /// Multiplies the controller's playback speed; 0 or more.
        float speed = 1.0f;
        /// The state entered when a clip that does not loop has played to its end.
        int next = kNoNext;
    };

    /// The content path the data was read from ("animations/pickup.json"), for messages.
    std::string file;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    /// In file order; the first one that may fire wins.
    std::vector<Transition> transitions;
    std::vector<AnimationClip> clips;
    /// The state a controller starts in.
    int defaultState = 0;

    /// The index of the parameter called `name`, or -1.
    int FindParameter(std::string_view name) const;
    /// The index of the state called `name`, or -1.
    int FindState(std::string_view name) const;
};

}  // namespace engine
