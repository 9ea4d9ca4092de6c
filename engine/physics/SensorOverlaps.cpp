#include "engine/physics/SensorOverlaps.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics/Box2DBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactBook.h"

namespace engine {
namespace {

bool Moves(const b2Body& body) { return body.GetType() == b2_dynamicBody; }

// A piece's box widened by Box2D's slop. Boxes hold their shapes (skin included), so pieces
// whose widened boxes are apart lie far beyond the distance at which Box2D calls shapes
// overlapping: the exact test can be skipped for them.
b2AABB Widened(const b2AABB& box) {
    const b2Vec2 slop(b2_linearSlop, b2_linearSlop);
    return {box.lowerBound - slop, box.upperBound + slop};
}

// Whether the pass looks at `collider` at all: a shape in the world on a body that is switched on
// and not dynamic (pairs with a dynamic side are Box2D's own job).
bool TakesPart(const Collider& collider, const b2Body* body) {
    return collider.IsAttached() && body && body->IsEnabled() && !Moves(*body);
}

// Collects the shapes on other non-dynamic bodies that one child of a trigger fixture overlaps,
// among those `keep` accepts. A candidate trigger that `askBack` accepts also counts when it
// overlaps the fixture from its own side: a pair of triggers overlaps if either finds the other.
template <class Keep, class AskBack>
class OverlapQuery final : public b2QueryCallback {
public:
    OverlapQuery(b2Fixture& fixture, int child, std::vector<Collider*>& found, Keep keep, AskBack askBack)
        : fixture_(fixture), child_(child), found_(found), keep_(keep), askBack_(askBack) {}

    bool ReportFixture(b2Fixture* candidate) override {
        const b2Body& body = *candidate->GetBody();
        if (&body == fixture_.GetBody() || Moves(body)) return true;  // same body, or Box2D's own job
        Collider* collider = ColliderOf(*candidate);
        if (!collider || !keep_(*collider)) return true;
        const b2Shape* own = fixture_.GetShape();
        const b2Shape* other = candidate->GetShape();
        const b2Transform& ownAt = fixture_.GetBody()->GetTransform();
        const b2AABB near = Widened(fixture_.GetAABB(child_));
        const bool askBack = candidate->IsSensor() && askBack_(*collider);
        for (int32 j = 0; j < other->GetChildCount(); ++j) {
            if (!b2TestOverlap(near, candidate->GetAABB(j))) continue;
            if (b2TestOverlap(own, child_, other, j, ownAt, body.GetTransform()) ||
                (askBack && b2TestOverlap(other, j, own, child_, body.GetTransform(), ownAt))) {
                found_.push_back(collider);
                return true;
            }
        }
        return true;
    }

private:
    b2Fixture& fixture_;
    int child_;
    std::vector<Collider*>& found_;
    Keep keep_;
    AskBack askBack_;
};

// Collects the triggers on other non-dynamic bodies whose fixtures lie near a moved shape and
// that `keep` accepts; whether they overlap it is tested afterwards, from the trigger's side.
template <class Keep>
class TriggerQuery final : public b2QueryCallback {
public:
    TriggerQuery(const b2Body& movedBody, std::vector<Collider*>& found, Keep keep)
        : movedBody_(movedBody), found_(found), keep_(keep) {}

    bool ReportFixture(b2Fixture* candidate) override {
        const b2Body& body = *candidate->GetBody();
        if (&body == &movedBody_ || Moves(body) || !candidate->IsSensor()) return true;
        Collider* trigger = ColliderOf(*candidate);
        if (trigger && keep_(*trigger)) found_.push_back(trigger);
        return true;
    }

private:
    const b2Body& movedBody_;
    std::vector<Collider*>& found_;
    Keep keep_;
};

bool IsTriggerShape(const std::vector<b2Fixture*>& fixtures) {
    return !fixtures.empty() && fixtures.front()->IsSensor();
}

int PieceCount(const std::vector<b2Fixture*>& fixtures) {
    int count = 0;
    for (const b2Fixture* fixture : fixtures) count += fixture->GetShape()->GetChildCount();
    return count;
}

}  // namespace

bool SensorOverlaps::Settled(const Collider& collider) const {
    return !collider.overlapMark_.stale && collider.overlapMark_.movedInPass != pass_;
}

void SensorOverlaps::Update(const b2World& world, std::span<Collider* const> colliders, ContactBook& book) {
    ++pass_;
    moved_.clear();
    settledTriggers_.clear();
    int settledTriggerPieces = 0;
    for (Collider* collider : colliders) {
        OverlapMark& mark = collider->overlapMark_;
        if (!TakesPart(*collider, collider->body_)) {
            mark.stale = true;
            continue;
        }
        const b2Transform& at = collider->body_->GetTransform();
        if (!mark.stale && at.p.x == mark.x && at.p.y == mark.y && at.q.s == mark.sine && at.q.c == mark.cosine) {
            if (IsTriggerShape(collider->fixtures_)) {
                settledTriggers_.push_back(collider);
                settledTriggerPieces += PieceCount(collider->fixtures_);
            }
            continue;
        }
        mark = {at.p.x, at.p.y, at.q.s, at.q.c, false, pass_};
        moved_.push_back(collider);
    }

    current_.clear();
    for (const Overlap& overlap : previous_)
        if (Settled(*overlap.low) && Settled(*overlap.high)) current_.push_back(overlap);
    // Each moved trigger looks for what it overlaps. What remains are the pairs of a settled
    // trigger and a moved shape, which either side can look for: the side with fewer queries to
    // make does (one per settled trigger piece, or one per moved shape). A moved trigger's own
    // query then serves, as it meets the settled triggers around it anyway.
    const auto any = [](const Collider&) { return true; };
    const auto none = [](const Collider&) { return false; };
    const auto unsettled = [this](const Collider& other) { return !Settled(other); };
    const auto settled = [this](const Collider& other) { return Settled(other); };
    if (settledTriggerPieces <= static_cast<int>(moved_.size())) {
        for (Collider* moved : moved_)
            if (IsTriggerShape(moved->fixtures_)) QueryFromTrigger(world, *moved, any, none);
        for (Collider* trigger : settledTriggers_) QueryFromTrigger(world, *trigger, unsettled, none);
    } else {
        for (Collider* moved : moved_) {
            if (IsTriggerShape(moved->fixtures_))
                QueryFromTrigger(world, *moved, any, settled);
            else
                QueryForSettledTriggers(world, *moved);
        }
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

// The shapes the trigger overlaps, among those `keep` accepts (see OverlapQuery for `askBack`).
template <class Keep, class AskBack>
void SensorOverlaps::QueryFromTrigger(const b2World& world, Collider& trigger, Keep keep, AskBack askBack) {
    for (b2Fixture* fixture : trigger.fixtures_)
        for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
            found_.clear();
            OverlapQuery query(*fixture, child, found_, keep, askBack);
            world.QueryAABB(&query, fixture->GetAABB(child));
            for (Collider* other : found_)
                if (other != &trigger) Add(trigger, *other);
        }
}

// The settled triggers the moved shape overlaps, each tested as a query from that trigger would
// test it (the trigger's shape first), so the answer is the one a full pass gives. One query covers all the moved
// shape's pieces (a wall of many edges).
void SensorOverlaps::QueryForSettledTriggers(const b2World& world, Collider& moved) {
    if (moved.fixtures_.empty()) return;
    b2AABB reach = moved.fixtures_.front()->GetAABB(0);
    for (b2Fixture* fixture : moved.fixtures_)
        for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child)
            reach.Combine(fixture->GetAABB(child));
    found_.clear();
    const b2Body& movedBody = *moved.body_;
    TriggerQuery query(movedBody, found_,
                       [this, &moved](const Collider& trigger) { return &trigger != &moved && Settled(trigger); });
    world.QueryAABB(&query, reach);
    std::sort(found_.begin(), found_.end());
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
    for (Collider* trigger : found_)
        if (Overlapping(*trigger, moved)) Add(*trigger, moved);
}

bool SensorOverlaps::Overlapping(const Collider& trigger, const Collider& other) {
    const b2Transform& triggerAt = trigger.body_->GetTransform();
    const b2Transform& otherAt = other.body_->GetTransform();
    for (b2Fixture* own : trigger.fixtures_)
        for (int32 i = 0; i < own->GetShape()->GetChildCount(); ++i) {
            const b2AABB near = Widened(own->GetAABB(i));
            for (b2Fixture* piece : other.fixtures_)
                for (int32 j = 0; j < piece->GetShape()->GetChildCount(); ++j)
                    if (b2TestOverlap(near, piece->GetAABB(j)) &&
                        b2TestOverlap(own->GetShape(), i, piece->GetShape(), j, triggerAt, otherAt))
                        return true;
        }
    return false;
}

void SensorOverlaps::Add(Collider& trigger, Collider& other) {
    Collider* low = other.id_ < trigger.id_ ? &other : &trigger;
    Collider* high = low == &other ? &trigger : &other;
    current_.push_back({(static_cast<std::uint64_t>(low->id_) << 32) | high->id_, low, high});
}

void SensorOverlaps::Forget(Collider& collider) {
    std::erase_if(previous_, [&](const Overlap& o) { return o.low == &collider || o.high == &collider; });
    collider.overlapMark_.stale = true;
}

}  // namespace engine
