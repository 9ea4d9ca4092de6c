#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/SceneSource.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/settings/ContentRoot.h"

namespace engine {

/// Reads scenes from the JSON files the build list names (content/scenes/FORMAT.md describes
/// them). Read checks everything and may run on a worker thread; the data it returns builds
/// the scene on the main thread and cannot fail half-way.
class JsonSceneSource final : public SceneSource {
public:
    /// Files are found under `contentRoot`; component classes come from `registry`, which must
    /// outlive the source.
    JsonSceneSource(std::filesystem::path contentRoot, const ComponentRegistry& registry);
    /// Shares a template library (and its content folder and registry) with other readers.
    explicit JsonSceneSource(std::shared_ptr<TemplateLibrary> templates);

    /// Reads and checks the file of `entry` with every template it uses. Throws SceneLoadError
    /// naming the file, the entity, the component and the field.
    std::unique_ptr<SceneData> Read(const BuildEntry& entry, const std::function<void(float)>& progress) const override;

    /// The templates scenes use, for code that places copies of its own.
    TemplateLibrary& Templates() const { return *templates_; }

private:
    std::shared_ptr<TemplateLibrary> templates_;
};

}  // namespace engine
