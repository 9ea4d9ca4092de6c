#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include <nlohmann/json.hpp>

namespace engine {

class ComponentType;
class Template;

/// A template as a stored setting holds it. A setting naming a template that is still being
/// read (the very template that holds the setting, say: a spawner of its own kind) only
/// watches it, so that the template does not keep itself alive for ever; the template library
/// keeps it. Every other template is owned.
struct TemplateHandle {
    std::shared_ptr<const Template> owned;
    std::weak_ptr<const Template> watched;
    /// The template, or null for none.
    std::shared_ptr<const Template> Get() const { return owned ? owned : watched.lock(); }
};

/// What a setting codec may ask of the file being read. Implemented by the scene file reader;
/// every call is safe on a worker thread and none touches entities.
class ContentFolder;

class SettingReader {
public:
    virtual ~SettingReader() = default;

    /// The folder asset paths are relative to.
    virtual const ContentFolder& Content() const = 0;
    /// The index (within the file) of the entity named by `path`: a string from the file's top
    /// level ("HUD/Hearts/Heart1") or from the entity being read ("./Mouth"). -1 for "" or null.
    /// Throws SettingError when the value is not a path or names no entity.
    virtual int ResolveEntity(const nlohmann::json& path) const = 0;
    /// The path of entity `index` from the file's top level, for messages.
    virtual std::string EntityPath(int index) const = 0;
    /// Whether entity `index` has a component whose type passes `test`.
    virtual bool EntityHasComponent(int index, const std::function<bool(const ComponentType&)>& test) const = 0;
    /// The name under which the component class `type` is registered, or its C++ name.
    virtual std::string ComponentName(std::type_index type) const = 0;
    /// The template called `name`. Throws SettingError when there is none, SceneLoadError when
    /// its file is bad.
    virtual TemplateHandle FindTemplate(std::string_view name) const = 0;
};

}  // namespace engine
