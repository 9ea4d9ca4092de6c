#pragma once

#include <cstdint>
#include <span>
#include <vector>

class b2World;
class b2Fixture;

namespace engine {

class Collider;
class ContactBook;

/// Box2D makes no contacts between bodies that are not dynamic, yet a trigger zone must notice
/// scenery that a script moves (kinematic bodies, shapes with no body). This pass finds every
/// trigger on a static or kinematic body overlapping a shape on another such body and tells the
/// contact book which pairs started or stopped overlapping since the last pass. Shapes that never
/// move count too: a static zone laid over static scenery hears it (a begin, then stays).
/// Only pairs with a side that moved since the last pass (or that is new, rebuilt, or back from
/// being switched off or dynamic) are tested again: a pair whose two sides stayed where they were
/// keeps its last answer, which is the answer a new test would give.
class SensorOverlaps {
public:
    /// Runs the pass over `colliders` (every shape of the world; those not in it, and those on
    /// dynamic or switched-off bodies, take no part).
    void Update(const b2World& world, std::span<Collider* const> colliders, ContactBook& book);
    /// Forgets the overlaps that name `collider`, telling no one; its overlaps are looked for
    /// afresh at the next pass in which it takes part.
    void Forget(Collider& collider);

private:
    struct Overlap {
        std::uint64_t key;  // lower collider id in the high half: sorts pairs deterministically
        Collider* low;
        Collider* high;
        bool operator<(const Overlap& other) const { return key < other.key; }
    };

    bool Settled(const Collider& collider) const;
    template <class Keep, class AskBack>
    void QueryFromTrigger(const b2World& world, Collider& trigger, Keep keep, AskBack askBack);
    void QueryForSettledTriggers(const b2World& world, Collider& moved);
    static bool Overlapping(const Collider& trigger, const Collider& other);
    void Add(Collider& trigger, Collider& other);

    std::uint64_t pass_ = 0;
    std::vector<Overlap> previous_;
    std::vector<Overlap> current_;
    std::vector<Collider*> moved_;            // scratch: the shapes that moved since the last pass
    std::vector<Collider*> settledTriggers_;  // scratch: the triggers that did not
    std::vector<Collider*> found_;            // scratch for one query
};

}  // namespace engine
