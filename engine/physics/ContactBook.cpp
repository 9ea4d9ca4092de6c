/*
 * Turns touches between shape parts into begin, stay and end calls for pairs of colliders.
 * AddTouch and RemoveTouch count the parts of each pair and queue a call when the first arrives or
 * the last goes; QueueStays adds the stays, and Deliver later runs the hooks. Pairs sit packed in
 * pairs_ while pairIndex_ maps each key to its position, so the two must change together.
 */
#include "engine/physics/ContactBook.h"

#include <algorithm>

#include "engine/Contact.h"
#include "engine/Entity.h"
#include "engine/Guard.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {

bool Names(const Collider& collider, const Collider* a, const Collider* b) { return a == &collider || b == &collider; }

// The components present when the call started hear it; one added by a hook waits for the next.
template <class Hook>
void TellEntity(Entity& entity, const char* hookName, Hook hook) {
    const auto& components = entity.Components();
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& component = *components[i];
        if (component.IsLive()) CallGuarded(component, hookName, [&] { hook(component); });
    }
}

}  // namespace

void ContactBook::BeginStep() { ++step_; }

std::uint64_t ContactBook::Key(const Collider& a, const Collider& b) {
    const auto low = std::min(a.id_, b.id_);
    const auto high = std::max(a.id_, b.id_);
    // The order of the arguments does not matter: ids 7 and 3 give 3 in the upper 32 bits and 7 in
    // the lower either way.
    return (static_cast<std::uint64_t>(low) << 32) | high;
}

void ContactBook::AddTouch(Collider& a, Collider& b, bool trigger, const TouchPoints& touch) {
    const std::uint64_t key = Key(a, b);
    // A further part only raises the count; its touch points are not kept, and the pair keeps the
    // trigger flag of its first part.
    if (auto found = pairIndex_.find(key); found != pairIndex_.end()) {
        ++pairs_[found->second].touches;
        return;
    }
    pairIndex_.emplace(key, pairs_.size());
    pairs_.push_back({&a, &b, key, 1, trigger, step_});
    calls_.push_back({trigger ? Kind::TriggerBegin : Kind::SolidBegin, &a, &b, touch});
}

void ContactBook::RemoveTouch(const Collider& a, const Collider& b) {
    auto found = pairIndex_.find(Key(a, b));
    if (found == pairIndex_.end()) return;
    const std::size_t index = found->second;
    if (--pairs_[index].touches > 0) return;
    // Copied because RemovePairAt overwrites or pops this slot before the end call is queued.
    const Pair ended = pairs_[index];
    RemovePairAt(index);
    calls_.push_back({ended.trigger ? Kind::TriggerEnd : Kind::SolidEnd, ended.first, ended.second, {}});
}

// Fills the gap with the last pair instead of shifting the rest: removing index 1 of 4 moves pair
// 3 into slot 1 and updates its index entry. The order of pairs_ is therefore not the order in
// which pairs began.
void ContactBook::RemovePairAt(std::size_t index) {
    pairIndex_.erase(pairs_[index].key);
    if (index + 1 != pairs_.size()) {
        pairs_[index] = pairs_.back();
        pairIndex_[pairs_[index].key] = index;
    }
    pairs_.pop_back();
}

void ContactBook::QueueStays() {
    // A pair that began in step 5 gets no stay in step 5 and its first in step 6.
    for (const Pair& pair : pairs_)
        if (pair.trigger && pair.beganStep < step_) calls_.push_back({Kind::TriggerStay, pair.first, pair.second, {}});
}

void ContactBook::Forget(const Collider& collider) {
    // The index stays put after a removal, because the former last pair now sits there and still
    // has to be tested.
    for (std::size_t i = 0; i < pairs_.size();) {
        if (Names(collider, pairs_[i].first, pairs_[i].second))
            RemovePairAt(i);
        else
            ++i;
    }
    // Marked instead of erased, so the positions Deliver counts by do not shift if a hook leads
    // here.
    for (Call& call : calls_)
        if (Names(collider, call.first, call.second)) call.dropped = true;
}

bool ContactBook::IsGone(const Collider& collider) {
    if (!collider.IsAttached()) return true;
    for (const Entity* e = &collider.GetEntity(); e; e = e->Parent())
        if (e->IsBeingRemoved()) return true;
    return false;
}

ContactBook::Listeners ContactBook::ListenersOf(const Collider& collider) {
    Entity& carrier = collider.GetEntity();
    const RigidBody* body = collider.AttachedBody();
    Entity* bodyEntity = body && &body->GetEntity() != &carrier ? &body->GetEntity() : nullptr;
    return {&carrier, bodyEntity};
}

void ContactBook::Deliver() {
    // Index loop over a copy of each call: a hook may queue more calls (and move the queue).
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        // Must come before IsGone, which reads through both collider pointers: a dropped call may
        // name a collider that no longer exists.
        if (calls_[i].dropped) continue;
        const Call call = calls_[i];
        if (IsGone(*call.first) || IsGone(*call.second)) continue;
        // Both sides' listeners are settled before any hook runs, so what the first side's hooks
        // do to the attachments does not change which entities are told on the second.
        const Listeners first = ListenersOf(*call.first);
        const Listeners second = ListenersOf(*call.second);
        TellSide(call, first, *call.first, *call.second, false);
        TellSide(call, second, *call.second, *call.first, true);
    }
    // Reached once the index has caught up with the queue, so calls that hooks queued on the way
    // have been handled too.
    calls_.clear();
}

void ContactBook::TellSide(const Call& call, const Listeners& listeners, Collider& self, Collider& other,
                           bool flipped) {
    const auto tell = [&](const char* name, auto hook) {
        TellEntity(*listeners.carrier, name, hook);
        if (listeners.bodyEntity) TellEntity(*listeners.bodyEntity, name, hook);
    };
    if (call.kind == Kind::SolidBegin || call.kind == Kind::SolidEnd) {
        SolidContact contact{&other, &other.GetEntity(), &self, {}, {0.0f, 0.0f}, {0.0f, 0.0f}};
        if (call.kind == Kind::SolidBegin) {
            // The touch is stored as seen from the first shape. A normal of (0, 1) reaches the
            // second side as (0, -1), and the relative velocity flips likewise; the points are the
            // same for both.
            const float sign = flipped ? -1.0f : 1.0f;
            contact.points.assign(call.touch.points.begin(), call.touch.points.begin() + call.touch.count);
            contact.normal = sign * call.touch.normal;
            contact.relativeVelocity = sign * call.touch.relativeVelocity;
            tell("OnSolidBegin", [&](Component& c) { c.OnSolidBegin(contact); });
        } else {
            // An end carries no touch data: points stay empty, normal and velocity zero.
            tell("OnSolidEnd", [&](Component& c) { c.OnSolidEnd(contact); });
        }
        return;
    }
    const TriggerContact contact{&other, &other.GetEntity(), &self};
    switch (call.kind) {
        case Kind::TriggerBegin:
            tell("OnTriggerBegin", [&](Component& c) { c.OnTriggerBegin(contact); });
            break;
        case Kind::TriggerStay:
            tell("OnTriggerStay", [&](Component& c) { c.OnTriggerStay(contact); });
            break;
        default:
            tell("OnTriggerEnd", [&](Component& c) { c.OnTriggerEnd(contact); });
            break;
    }
}

}  // namespace engine
