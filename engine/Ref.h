#pragma once

#include <cassert>
#include <memory>

#include "engine/Object.h"

namespace engine {

/// A non-owning reference to an entity or component that becomes empty once the scene
/// has destroyed its target. Scenes fill these for the references a component's settings hold.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) : target_(target) {  // NOLINT: implicit on purpose, reads like a pointer
        if (target) life_ = static_cast<const Object*>(target)->Life();
    }

    /// The target, or null when unset or already destroyed.
    T* Get() const { return target_ && !life_.expired() ? target_ : nullptr; }
    /// The target; asserts that it is still there.
    T* operator->() const {
        T* target = Get();
        assert(target && "reference to a missing or removed object");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* target_ = nullptr;
    std::weak_ptr<const char> life_;
};

}  // namespace engine
