#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/StoredTree.h"
#include "engine/settings/SettingReader.h"

namespace engine {

class TemplateLibrary;
struct StoredEntity;

/// Reads the entities of one scene or template file into a StoredTree and checks all of it:
/// keys, placement, component types, settings, references, templates and asset files. Used by
/// JsonSceneSource and TemplateLibrary; touches no entity, so it runs on any thread. Every
/// problem throws SceneLoadError naming the file, the entity path, the component and the field.
class EntityFileReader final : public SettingReader {
public:
    /// The version of the scene and template file format this build reads.
    static constexpr int kFormat = 1;

    /// `file` is relative to the library's content folder.
    EntityFileReader(TemplateLibrary& templates, std::string file);

    /// A scene file: {"format": 1, "entities": [...]}. `progress` hears 0 to 1 as it goes.
    StoredTree ReadScene(const nlohmann::json& document, const std::function<void(float)>& progress);
    /// A template file: {"format": 1, "entity": {...}}.
    StoredTree ReadTemplate(const nlohmann::json& document);

    const ContentFolder& Content() const override;
    int ResolveEntity(const nlohmann::json& path) const override;
    std::string EntityPath(int index) const override;
    bool EntityHasComponent(int index, const std::function<bool(const ComponentType&)>& test) const override;
    std::string ComponentName(std::type_index type) const override;
    TemplateHandle FindTemplate(std::string_view name) const override;

private:
    // A component whose settings are read once the whole tree is known, so that references
    // may point at entities further down the file.
    struct WaitingComponent {
        int entity;
        const nlohmann::json* entry;
        const ComponentType* type;
    };

    void ReadEntity(const nlohmann::json& entry, int parent, std::size_t position);
    void ReadTemplateCopy(const nlohmann::json& entry, int parent, const std::string& label);
    void ReadEntityKeys(const nlohmann::json& entry, StoredEntity& entity, const std::string& path);
    void ReadComponentList(const nlohmann::json& entry, int entity);
    void ReadSettings(const WaitingComponent& waiting);
    std::string ReadName(const nlohmann::json& entry, const std::string& label) const;
    int Place(int parent, const std::string& name, const std::string& path);
    int ChildNamed(int parent, std::string_view name) const;
    void NoteEntity(const std::string& path, std::vector<const ComponentType*> types);
    std::string Where(std::string_view entity, std::string_view component = {}, std::string_view field = {}) const;
    [[noreturn]] void Fail(std::string_view entity, std::string_view component, std::string_view field,
                           std::string_view message) const;

    TemplateLibrary& templates_;
    std::string display_;
    StoredTree tree_;
    std::vector<std::string> paths_;
    std::vector<std::vector<const ComponentType*>> types_;  // known before settings are read
    std::map<std::pair<int, std::string>, int> byParentAndName_;
    std::vector<WaitingComponent> waiting_;
    int current_ = -1;  // the entity whose settings are being read
};

}  // namespace engine
