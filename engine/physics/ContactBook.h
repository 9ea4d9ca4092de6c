#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Collider;
class Entity;

/// Where two solid shapes first touched, as seen from the first of the pair.
struct TouchPoints {
    std::array<Vec2, 2> points{};
    int count = 0;
    /// Unit normal from the first shape toward the second.
    Vec2 normal{0.0f, 0.0f};
    /// The second body's velocity relative to the first's, where they touch.
    Vec2 relativeVelocity{0.0f, 0.0f};
};

/// The touching pairs of shapes and the contact calls they owe. A pair can touch through several
/// parts at once (the pieces of a capsule, the segments of an edge chain); it begins with its
/// first part and ends with its last. Calls are queued while the world steps (the world is
/// locked then) and go out in Deliver, in the order they were queued.
class ContactBook {
public:
    /// Starts a physics step. A trigger pair that begins from now on hears its first stay in the
    /// next step: the begin stands for the step in which the overlap started.
    void BeginStep();
    /// One more touching part between `a` and `b`. The first part makes the pair begin; a solid
    /// begin carries `touch`, seen from `a`.
    void AddTouch(Collider& a, Collider& b, bool trigger, const TouchPoints& touch = {});
    /// One touching part fewer; the last makes the pair end. A pair the book does not hold (one
    /// dropped silently) is ignored.
    void RemoveTouch(const Collider& a, const Collider& b);
    /// Queues a stay for every trigger pair that began before this step.
    void QueueStays();
    /// Drops every pair and queued call that names `collider`, with no end call.
    void Forget(const Collider& collider);
    /// Calls the queued hooks on the live components of both sides, first side first, then
    /// empties the queue. Each side's call goes to the entity that carries the shape and, when
    /// that shape belongs to a body on an ancestor, to the body's entity as well. A call is
    /// skipped when, by the time it is due, a shape of it left the world or an entity carrying
    /// one (or an ancestor) is being removed; a call that has begun reaches both sides.
    void Deliver();

    /// How many pairs touch now.
    std::size_t PairCount() const { return pairs_.size(); }

private:
    enum class Kind : std::uint8_t { TriggerBegin, TriggerStay, TriggerEnd, SolidBegin, SolidEnd };

    struct Pair {
        Collider* first;
        Collider* second;
        std::uint64_t key;
        int touches;
        bool trigger;
        std::uint64_t beganStep;
    };

    struct Call {
        Kind kind;
        Collider* first;
        Collider* second;
        TouchPoints touch;
        bool dropped = false;
    };

    /// The entities that hear one side of a call.
    struct Listeners {
        Entity* carrier;
        Entity* bodyEntity;  // null when the body sits on the carrier or there is none
    };

    static std::uint64_t Key(const Collider& a, const Collider& b);
    static bool IsGone(const Collider& collider);
    static Listeners ListenersOf(const Collider& collider);
    static void TellSide(const Call& call, const Listeners& listeners, Collider& self, Collider& other, bool flipped);
    void RemovePairAt(std::size_t index);

    std::vector<Pair> pairs_;
    std::unordered_map<std::uint64_t, std::size_t> pairIndex_;
    std::vector<Call> calls_;
    std::uint64_t step_ = 0;
};

}  // namespace engine
