/*
 * Plays one controller's states over shared, read-only data. Advance moves the clip time on and
 * appends the events it passes; FollowTransition then judges the transitions by the parameter
 * values and by the time Advance has built up. Every change of state goes through Enter, which
 * resets the clock, the time played and the event cursor together. Reached events are pointers
 * into the shared data, so they last only as long as something holds it.
 */
#include "engine/anim/AnimationStateMachine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {

using Data = AnimationControllerData;

// The event cursor at the start of a pass: events at time 0 are still to come.
constexpr float kBeforeStart = -1.0f;
// A huge step (a very high speed) could wrap a short loop thousands of times in one frame;
// beyond this many passes the calls of the extra passes are skipped.
constexpr int kMaxPassesPerAdvance = 64;

}  // namespace

AnimationStateMachine::AnimationStateMachine(std::shared_ptr<const AnimationControllerData> data)
    : data_(std::move(data)) {
    assert(data_ && !data_->states.empty() && "a controller has at least one state");
    values_.reserve(data_->parameters.size());
    for (const auto& parameter : data_->parameters) values_.push_back(parameter.defaultValue);
    Enter(data_->defaultState);
}

float AnimationStateMachine::Value(int index) const {
    assert(index >= 0 && static_cast<std::size_t>(index) < values_.size());
    return values_[static_cast<std::size_t>(index)];
}

void AnimationStateMachine::SetValue(int index, float value) {
    assert(index >= 0 && static_cast<std::size_t>(index) < values_.size());
    const bool isFloat = data_->parameters[static_cast<std::size_t>(index)].kind == Data::Parameter::Kind::Float;
    values_[static_cast<std::size_t>(index)] = isFloat ? value : (value != 0.0f ? 1.0f : 0.0f);
}

const AnimationClip& AnimationStateMachine::CurrentClip() const {
    return data_->clips[static_cast<std::size_t>(data_->states[static_cast<std::size_t>(state_)].clip)];
}

void AnimationStateMachine::Enter(int state) {
    assert(state >= 0 && static_cast<std::size_t>(state) < data_->states.size());
    state_ = state;
    clipTime_ = 0.0f;
    playedInState_ = 0.0f;
    // Below zero because CollectEvents leaves out its lower bound: a cursor at 0 would lose events
    // at time 0.
    eventCursor_ = kBeforeStart;
    justEntered_ = true;
    ++entries_;
}

void AnimationStateMachine::Advance(float seconds, std::vector<const AnimationClip::Event*>& reached) {
    const float stateSpeed = data_->states[static_cast<std::size_t>(state_)].speed;
    // The first call after an entry steps by 0 but still collects, so events at time 0 are reached
    // then.
    const float step = justEntered_ ? 0.0f : std::max(seconds, 0.0f) * stateSpeed;
    justEntered_ = false;
    // Unlike the clip time this never wraps or stops at the clip's end, so exit times can span
    // several passes.
    playedInState_ += step;
    const AnimationClip& clip = CurrentClip();
    if (clip.loop) {
        AdvanceLooping(step, reached);
        return;
    }
    // Stopping exactly at the duration lets FollowTransition see the end; later calls collect
    // nothing, as cursor and time are equal.
    clipTime_ = std::min(clipTime_ + step, clip.duration);
    CollectEvents(eventCursor_, clipTime_, reached);
    eventCursor_ = clipTime_;
}

void AnimationStateMachine::AdvanceLooping(float step, std::vector<const AnimationClip::Event*>& reached) {
    const AnimationClip& clip = CurrentClip();
    float time = clipTime_ + step;
    // With a 1 s clip at 0.8 and a step of 0.5, the loop collects (0.8, 1.0], wraps 1.3 to 0.3,
    // and the call after it collects from the start up to 0.3.
    for (int passes = 0; time >= clip.duration && passes < kMaxPassesPerAdvance; ++passes) {
        CollectEvents(eventCursor_, clip.duration, reached);
        time -= clip.duration;
        eventCursor_ = kBeforeStart;
    }
    if (time >= clip.duration) time = std::fmod(time, clip.duration);
    clipTime_ = time;
    CollectEvents(eventCursor_, clipTime_, reached);
    eventCursor_ = clipTime_;
}

void AnimationStateMachine::CollectEvents(float after, float upTo,
                                          std::vector<const AnimationClip::Event*>& reached) const {
    for (const auto& event : CurrentClip().events)
        if (event.time > after && event.time <= upTo) reached.push_back(&event);
}

bool AnimationStateMachine::FollowTransition() {
    // Data order is priority: the first transition that may fire wins, and any of them beats the
    // state's `next`.
    for (const auto& transition : data_->transitions) {
        if (!MayFire(transition)) continue;
        ConsumeTriggers(transition);
        Enter(transition.to);
        return true;
    }
    const int next = data_->states[static_cast<std::size_t>(state_)].next;
    const AnimationClip& clip = CurrentClip();
    if (next == Data::State::kNoNext || clip.loop || clipTime_ < clip.duration) return false;
    Enter(next);
    return true;
}

bool AnimationStateMachine::MayFire(const Data::Transition& transition) const {
    if (transition.from == Data::Transition::kAnyState) {
        // Without this, an any-state transition whose conditions stay true would restart its own
        // target on every call.
        if (transition.to == state_) return false;
    } else if (transition.from != state_) {
        return false;
    }
    // Exit time counts in clip lengths: 1.5 on a 2 s clip holds the transition back until 3 s have
    // played.
    if (transition.exitTime && playedInState_ < *transition.exitTime * CurrentClip().duration) return false;
    // An empty condition list passes, leaving only the source state and exit time to decide.
    return std::all_of(transition.conditions.begin(), transition.conditions.end(),
                       [this](const Data::Condition& condition) { return Holds(condition); });
}

bool AnimationStateMachine::Holds(const Data::Condition& condition) const {
    const float value = Value(condition.parameter);
    switch (condition.test) {
        case Data::Condition::Test::IsTrue:
        case Data::Condition::Test::TriggerSet:
            return value != 0.0f;
        case Data::Condition::Test::IsFalse:
            return value == 0.0f;
        case Data::Condition::Test::Greater:
            return value > condition.threshold;
        case Data::Condition::Test::Less:
            return value < condition.threshold;
    }
    return false;
}

// Clears only the triggers the fired transition tested; others stay set until a transition testing
// them fires or SetValue clears them.
void AnimationStateMachine::ConsumeTriggers(const Data::Transition& transition) {
    for (const auto& condition : transition.conditions)
        if (condition.test == Data::Condition::Test::TriggerSet)
            values_[static_cast<std::size_t>(condition.parameter)] = 0.0f;
}

}  // namespace engine
