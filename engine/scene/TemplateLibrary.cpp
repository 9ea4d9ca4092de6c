/*
 * Turns template names into parsed templates and caches them by name. Get and Find share one path:
 * a cache hit returns at once, a miss goes through the content folder check to ReadTemplate, and
 * Get turns a null result into an exception. Parsing a file can re-enter Find on the same thread
 * for the templates it names, so the read state is shared across nested calls under one recursive
 * mutex.
 */
#include "engine/scene/TemplateLibrary.h"

#include <algorithm>

#include "engine/SceneSource.h"
#include "engine/scene/EntityFileReader.h"
#include "engine/scene/JsonFile.h"
#include "engine/settings/ContentRoot.h"
#include "engine/settings/SettingError.h"

namespace engine {
TemplateLibrary::TemplateLibrary(std::filesystem::path contentRoot, const ComponentRegistry& registry,
                                 std::string folder)
    : content_(std::move(contentRoot)), registry_(registry), folder_(std::move(folder)) {}

bool TemplateLibrary::IsBeingRead(std::string_view name) {
    // Other threads block here until the outermost read ends, so true can only mean a read on the
    // calling thread.
    std::lock_guard lock(mutex_);
    return beingRead_.contains(name);
}

// With the default folder, "props/Crate" gives "templates/props/Crate.json".
std::string TemplateLibrary::FileOf(std::string_view name) const { return folder_ + "/" + std::string(name) + ".json"; }

std::string TemplateLibrary::MissingTemplate(std::string_view name) const {
    const std::string quoted = "\"" + std::string(name) + "\"";
    if (!IsContentPath(name)) return "the template name " + quoted + " is not a path inside the " + folder_ + " folder";
    return "no template " + quoted + " (no file " + content_.Display(FileOf(name)) + ")";
}

std::shared_ptr<const Template> TemplateLibrary::Get(std::string_view name) {
    auto found = Find(name, Use::Setting);
    if (!found) throw SceneLoadError(MissingTemplate(name));
    return found;
}

std::shared_ptr<const JsonTemplate> TemplateLibrary::Find(std::string_view name, Use use) {
    std::lock_guard lock(mutex_);
    if (beingRead_.contains(name)) {
        // Only this thread can see a template half-read: it is further up this very read.
        if (use == Use::Copy) throw SettingError("template \"" + std::string(name) + "\" contains a copy of itself");
        // The tree is not set yet at this point, so the caller may keep the pointer but not rely
        // on its contents.
        return templates_.find(name)->second;
    }
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    // A name stays inside the templates folder; "props/Crate" may use a subfolder.
    if (!IsContentPath(name)) return nullptr;
    const std::string file = FileOf(name);
    const ContentLookup found = content_.Find(file);
    // A missing file passes this check; only a refused path, such as a link leading outside the
    // folder, throws.
    if (!found.Ok()) throw SceneLoadError(content_.Display(file) + ": " + found.problem);
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(found.path, ignored)) return nullptr;
    return ReadTemplate(std::string(name));
}

std::shared_ptr<JsonTemplate> TemplateLibrary::ReadTemplate(const std::string& name) {
    auto templ = std::make_shared<JsonTemplate>(name);
    // Listed before it is read, so that its settings may name it (a spawner spawning its kind).
    templates_.emplace(name, templ);
    beingRead_.insert(name);
    provisional_.push_back(name);
    ++depth_;
    try {
        const std::string file = FileOf(name);
        const nlohmann::json document = ReadJsonFile(content_, file);
        templ->SetTree(EntityFileReader(*this, file).ReadTemplate(document));
    } catch (...) {
        beingRead_.erase(name);
        --depth_;
        // If A reads B and then fails, both are dropped here, even though B finished, because B
        // may point at the incomplete A.
        if (depth_ == 0) {
            for (const std::string& unfinished : provisional_) templates_.erase(unfinished);
            provisional_.clear();
        }
        throw;
    }
    beingRead_.erase(name);
    // A nested template stays provisional until the outermost read succeeds.
    if (--depth_ == 0) provisional_.clear();
    return templ;
}

void TemplateLibrary::Clear() {
    std::lock_guard lock(mutex_);
    // Releases only the library's own references; a setting that merely watches its template gets
    // null once no owner is left.
    templates_.clear();
}

}  // namespace engine
