#include "engine/physics/SensorOverlaps.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics/Box2DBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactBook.h"

namespace engine {
namespace {

bool Moves(const b2Body& body) { return body.GetType() == b2_dynamicBody; }

// Collects the shapes on other non-dynamic bodies that one child of a trigger fixture overlaps.
class OverlapQuery final : public b2QueryCallback {
public:
    OverlapQuery(b2Fixture& fixture, int child, std::vector<Collider*>& found)
        : fixture_(fixture), child_(child), found_(found) {}

    bool ReportFixture(b2Fixture* candidate) override {
        const b2Body& body = *candidate->GetBody();
        if (&body == fixture_.GetBody() || Moves(body)) return true;  // same body, or Box2D's own job
        Collider* collider = ColliderOf(*candidate);
        if (!collider) return true;
        for (int32 j = 0; j < candidate->GetShape()->GetChildCount(); ++j) {
            if (b2TestOverlap(fixture_.GetShape(), child_, candidate->GetShape(), j, fixture_.GetBody()->GetTransform(),
                              body.GetTransform())) {
                found_.push_back(collider);
                break;
            }
        }
        return true;
    }

private:
    b2Fixture& fixture_;
    int child_;
    std::vector<Collider*>& found_;
};

}  // namespace

void SensorOverlaps::Update(const b2World& world, std::span<Collider* const> triggers, ContactBook& book) {
    current_.clear();
    for (Collider* trigger : triggers) {
        const b2Body* body = trigger->body_;
        if (!body || Moves(*body) || !body->IsEnabled()) continue;
        for (b2Fixture* fixture : trigger->fixtures_)
            for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child)
                Query(world, *trigger, *fixture, child);
    }
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Overlap& a, const Overlap& b) { return a.key == b.key; }),
                   current_.end());

    // Both lists are sorted by key: walk them together.
    auto before = previous_.begin();
    auto now = current_.begin();
    while (before != previous_.end() || now != current_.end()) {
        if (now == current_.end() || (before != previous_.end() && before->key < now->key)) {
            book.RemoveTouch(*before->low, *before->high);
            ++before;
        } else if (before == previous_.end() || now->key < before->key) {
            book.AddTouch(*now->low, *now->high, true);
            ++now;
        } else {
            ++before;
            ++now;
        }
    }
    previous_.swap(current_);
}

void SensorOverlaps::Query(const b2World& world, Collider& trigger, b2Fixture& fixture, int child) {
    found_.clear();
    OverlapQuery query(fixture, child, found_);
    world.QueryAABB(&query, fixture.GetAABB(child));
    for (Collider* other : found_) {
        if (other == &trigger) continue;
        Collider* low = other->id_ < trigger.id_ ? other : &trigger;
        Collider* high = low == other ? &trigger : other;
        current_.push_back({(static_cast<std::uint64_t>(low->id_) << 32) | high->id_, low, high});
    }
}

void SensorOverlaps::Forget(const Collider& collider) {
    std::erase_if(previous_, [&](const Overlap& o) { return o.low == &collider || o.high == &collider; });
}

}  // namespace engine
