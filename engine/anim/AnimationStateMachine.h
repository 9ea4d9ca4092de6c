#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/AnimationControllerData.h"

namespace engine {

/// The playing side of a controller, without any entity: parameter values, the current state,
/// how far its clip has played, which transition to take and which clip events were reached.
/// AnimationController owns one and applies its pose.
class AnimationStateMachine {
public:
    /// Starts in the data's default state, at time 0, with every parameter at its default.
    explicit AnimationStateMachine(std::shared_ptr<const AnimationControllerData> data);

    /// The controller being played.
    const AnimationControllerData& Data() const { return *data_; }
    /// The same, shared: holding it keeps the data (and the events it reached) alive.
    const std::shared_ptr<const AnimationControllerData>& SharedData() const { return data_; }

    /// The value of parameter `index` (bools and triggers read 0 or 1).
    float Value(int index) const;
    /// Sets parameter `index`; bools and triggers store any non-zero value as 1.
    void SetValue(int index, float value);

    /// The index of the playing state.
    int CurrentState() const { return state_; }
    /// The clip the playing state plays.
    const AnimationClip& CurrentClip() const;
    /// Seconds into the current pass of the current state's clip.
    float ClipTime() const { return clipTime_; }
    /// Grows by one at every state entry, so that a re-entry of the same state shows.
    std::uint64_t EntryCount() const { return entries_; }

    /// Goes to `state` at time 0, also when it is the current one.
    void Enter(int state);

    /// Plays the current state on by `seconds` of controller time; the state's own speed
    /// applies on top. A state entered since the last call stays at 0 this time, so that its
    /// first pose is shown. Appends the clip events that playback reached, in order: each
    /// event once per pass, those at time 0 when a pass begins.
    void Advance(float seconds, std::vector<const AnimationClip::Event*>& reached);

    /// Enters the target of the first transition that may fire now, consuming the triggers it
    /// tests; failing that, the state's `next` once its clip has played to the end. At most one
    /// step per call. Returns whether a state was entered.
    bool FollowTransition();

private:
    bool MayFire(const AnimationControllerData::Transition& transition) const;
    bool Holds(const AnimationControllerData::Condition& condition) const;
    void ConsumeTriggers(const AnimationControllerData::Transition& transition);
    void AdvanceLooping(float seconds, std::vector<const AnimationClip::Event*>& reached);
    // Events with `after` < time <= `upTo`.
    void CollectEvents(float after, float upTo, std::vector<const AnimationClip::Event*>& reached) const;

    std::shared_ptr<const AnimationControllerData> data_;
    std::vector<float> values_;
    int state_ = 0;
    float clipTime_ = 0.0f;
    float playedInState_ = 0.0f;  // clip seconds since entry, across passes: for exit times
    float eventCursor_ = 0.0f;    // events up to here have fired in this pass
    bool justEntered_ = true;
    std::uint64_t entries_ = 0;
};

}  // namespace engine
