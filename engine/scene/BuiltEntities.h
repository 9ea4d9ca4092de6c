#pragma once

#include <cassert>
#include <span>

namespace engine {

class Entity;

/// The entities just made from one scene or template file, in file order, as the references
/// in that file's settings see them: a reference read from the file is an index into this list.
class BuiltEntities {
public:
    explicit BuiltEntities(std::span<Entity* const> entities) : entities_(entities) {}
    /// The entity at `index`, or null for -1 (a reference left empty).
    Entity* At(int index) const {
        if (index < 0) return nullptr;
        assert(static_cast<std::size_t>(index) < entities_.size() && "reference outside its file's entities");
        return entities_[static_cast<std::size_t>(index)];
    }

private:
    std::span<Entity* const> entities_;
};

}  // namespace engine
