#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonTemplate.h"
#include "engine/settings/ContentRoot.h"

namespace engine {

/// Reads template files by name (content/templates/<Name>.json by default), checks them like
/// scene files and keeps them. Safe to use from several threads at once: reads are serialised.
/// Keep the library for as long as copies may be placed: a template that names itself in a
/// setting relies on it to stay alive.
class TemplateLibrary {
public:
    /// What a template is wanted for.
    enum class Use {
        Setting,  ///< held by a component setting: a template may name itself this way
        Copy,     ///< copied into another file: a template may not contain a copy of itself
    };

    /// Reads templates below `contentRoot`; component classes come from `registry`, which must
    /// outlive the library.
    TemplateLibrary(std::filesystem::path contentRoot, const ComponentRegistry& registry,
                    std::string folder = "templates");
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;

    /// The template called `name`, read on first use. Throws SceneLoadError when there is no
    /// such file or the file is bad.
    std::shared_ptr<const Template> Get(std::string_view name);
    /// The same, but null when there is no such file (or `name` cannot name one). A bad file
    /// throws SceneLoadError; a copy of a template inside itself throws SettingError.
    std::shared_ptr<const JsonTemplate> Find(std::string_view name, Use use = Use::Setting);
    /// Whether this thread is in the middle of reading the template called `name` (it holds a
    /// setting naming itself, or one of the templates it uses does).
    bool IsBeingRead(std::string_view name);
    /// Where the template called `name` lives, relative to the content folder.
    std::string FileOf(std::string_view name) const;
    /// Why Find gave nothing for `name`, for messages: the name is no path inside the templates
    /// folder, or there is no such file.
    std::string MissingTemplate(std::string_view name) const;
    /// Forgets every template read so far, so that changed files are read again. Copies
    /// already handed out stay valid.
    void Clear();

    const ContentFolder& Content() const { return content_; }
    const ComponentRegistry& Registry() const { return registry_; }

private:
    std::shared_ptr<JsonTemplate> ReadTemplate(const std::string& name);

    ContentFolder content_;
    const ComponentRegistry& registry_;
    std::string folder_;
    // Held for the whole of a read, so nested reads on the same thread go on while other
    // threads wait for a finished template.
    std::recursive_mutex mutex_;
    std::map<std::string, std::shared_ptr<JsonTemplate>, std::less<>> templates_;
    std::set<std::string, std::less<>> beingRead_;
    // Templates read during the outermost Find still in progress: if it fails they go too,
    // since they may hold a template that never finished.
    std::vector<std::string> provisional_;
    int depth_ = 0;
};

}  // namespace engine
