/*
 * Both calls use the first stored entity, the template's root, so each asserts that SetTree has
 * supplied a non-empty tree.
 */
#include "engine/scene/JsonTemplate.h"

#include <cassert>

namespace engine {

Quat JsonTemplate::StoredRotation() const {
    assert(!tree_.Entities().empty() && "template used before it was read");
    return tree_.Entities().front().rotation;
}

Entity& JsonTemplate::Build(Scene& scene, Entity* parent) const {
    assert(!tree_.Entities().empty() && "template used before it was read");
    return *tree_.Build(scene, parent).front();
}

}  // namespace engine
