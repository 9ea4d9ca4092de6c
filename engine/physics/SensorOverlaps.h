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
/// scenery that a script moves (kinematic bodies, shapes with no body). This pass tests every
/// trigger on a static or kinematic body against the shapes on other such bodies and tells the
/// contact book which pairs started or stopped overlapping since the last pass. Shapes that never
/// move count too: a static zone laid over static scenery hears it (a begin, then stays).
class SensorOverlaps {
public:
    /// Runs the pass over `triggers` (the triggers in the world; dynamic ones are skipped).
    void Update(const b2World& world, std::span<Collider* const> triggers, ContactBook& book);
    /// Forgets the overlaps that name `collider`, telling no one.
    void Forget(const Collider& collider);

private:
    struct Overlap {
        std::uint64_t key;  // lower collider id in the high half: sorts pairs deterministically
        Collider* low;
        Collider* high;
        bool operator<(const Overlap& other) const { return key < other.key; }
    };

    void Query(const b2World& world, Collider& trigger, b2Fixture& fixture, int child);

    std::vector<Overlap> previous_;
    std::vector<Overlap> current_;
    std::vector<Collider*> found_;  // scratch for one query
};

}  // namespace engine
