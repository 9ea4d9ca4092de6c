#pragma once

#include <string>
#include <utility>

#include "engine/Template.h"
#include "engine/scene/StoredTree.h"

namespace engine {

/// A template read from content/templates/<Name>.json: one root entity with its children and
/// components. Made and kept by TemplateLibrary; a copy's references point inside the copy.
class JsonTemplate final : public Template {
public:
    /// An empty template called `name`; the library fills it once its file is read.
    explicit JsonTemplate(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const override { return name_; }
    /// The root entity's rotation in the file.
    Quat StoredRotation() const override;
    /// Builds one copy under `parent` (null: top level) and returns its root.
    Entity& Build(Scene& scene, Entity* parent) const override;
    /// The stored entities; the root comes first.
    const StoredTree& Tree() const { return tree_; }
    /// Fills the template with what its file holds (TemplateLibrary does, once it is read).
    void SetTree(StoredTree tree) { tree_ = std::move(tree); }

private:
    std::string name_;
    StoredTree tree_;
};

}  // namespace engine
