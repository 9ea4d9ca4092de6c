/*
 * Turns a scene file into data that can build the scene later. Read has an EntityFileReader check
 * the parsed document into a StoredTree and moves that tree into a JsonSceneData; the document
 * ends with Read, and Build works from the tree.
 */
#include "engine/scene/JsonSceneSource.h"

#include <cassert>

#include "engine/scene/EntityFileReader.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/StoredTree.h"

namespace engine {
namespace {

class JsonSceneData final : public SceneData {
public:
    explicit JsonSceneData(StoredTree tree) : tree_(std::move(tree)) {}
    void Build(Scene& scene) const override { tree_.Build(scene, nullptr); }

private:
    StoredTree tree_;
};

}  // namespace

JsonSceneSource::JsonSceneSource(std::filesystem::path contentRoot, const ComponentRegistry& registry)
    : templates_(std::make_shared<TemplateLibrary>(std::move(contentRoot), registry)) {}

JsonSceneSource::JsonSceneSource(std::shared_ptr<TemplateLibrary> templates) : templates_(std::move(templates)) {
    assert(templates_ && "a scene source needs a template library");
}

std::unique_ptr<SceneData> JsonSceneSource::Read(const BuildEntry& entry,
                                                 const std::function<void(float)>& progress) const {
    const auto report = [&](float fraction) {
        // `progress` may be empty, and calling an empty std::function throws.
        if (progress) progress(fraction);
    };
    report(0.0f);
    const nlohmann::json document = ReadJsonFile(templates_->Content(), entry.file);
    report(0.1f);
    EntityFileReader reader(*templates_, entry.file);
    // Finding and parsing the file count as the first tenth; the reader's own 0 to 1 fills the
    // rest, so its 0.5 is reported as 0.55.
    StoredTree tree = reader.ReadScene(document, [&](float fraction) { report(0.1f + 0.9f * fraction); });
    return std::make_unique<JsonSceneData>(std::move(tree));
}

}  // namespace engine
