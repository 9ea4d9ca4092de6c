#pragma once

#include <functional>
#include <string>

#include "engine/Math.h"

namespace engine {

class Entity;
class Scene;

/// A stored entity (with its children and components) that can be copied into a scene.
class Template {
public:
    virtual ~Template() = default;
    virtual const std::string& Name() const = 0;
    /// The rotation the template itself holds, used when a copy is placed without one.
    virtual Quat StoredRotation() const = 0;
    /// Builds one copy in `scene` under `parent` (null: top level) and returns its root.
    /// Called by Engine::Instantiate inside a build batch; it must not fail half-way.
    virtual Entity& Build(Scene& scene, Entity* parent) const = 0;
};

/// A template built by a function: handy for tests and for entities made in code.
class FunctionTemplate final : public Template {
public:
    using Builder = std::function<Entity&(Scene&, Entity* parent)>;
    FunctionTemplate(std::string name, Builder builder, Quat rotation = Quat(1, 0, 0, 0))
        : name_(std::move(name)), builder_(std::move(builder)), rotation_(rotation) {}
    const std::string& Name() const override { return name_; }
    Quat StoredRotation() const override { return rotation_; }
    Entity& Build(Scene& scene, Entity* parent) const override { return builder_(scene, parent); }

private:
    std::string name_;
    Builder builder_;
    Quat rotation_;
};

}  // namespace engine
