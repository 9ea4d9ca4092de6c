/*
 * Reads the JSON of one scene or template file into a flat StoredTree, in two passes. ReadEntity
 * walks the entities depth first, placing each in the tree, noting its path and component types
 * and queueing its components; ReadSettings then works through the queue, when the entities a
 * reference can name are all known. Settings can call back into this reader, through
 * ResolveEntity, EntityHasComponent and FindTemplate, for what lies outside their own value. The
 * tree, paths_ and types_ share one index per entity and must grow together. A problem ends the
 * read with a SceneLoadError that says where it is.
 */
#include "engine/scene/EntityFileReader.h"

#include <cmath>

#include "engine/SceneSource.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/SettingCodec.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/settings/ContentRoot.h"

namespace engine {
namespace {

using Json = nlohmann::json;

std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// Accepts Euler angles in degrees or a quaternion of any usable length, which is brought to length
// 1: x 0, y 0, z 0, w 2 has length 2 and becomes w 1.
Quat ReadRotation(const Json& value) {
    constexpr std::string_view kWhat = "[x, y, z] in degrees or a quaternion {\"x\", \"y\", \"z\", \"w\"}";
    if (value.is_array()) {
        if (value.size() != 3) ThrowExpected(kWhat, value);
        return EulerDegrees(ReadFloatNumber(value[0], kWhat), ReadFloatNumber(value[1], kWhat),
                            ReadFloatNumber(value[2], kWhat));
    }
    // Four keys in all, with the four names present, means there are no others.
    if (!value.is_object() || value.size() != 4) ThrowExpected(kWhat, value);
    for (const char* axis : {"x", "y", "z", "w"})
        if (!value.contains(axis)) ThrowExpected(kWhat, value);
    const Quat rotation(ReadFloatNumber(value["w"], kWhat), ReadFloatNumber(value["x"], kWhat),
                        ReadFloatNumber(value["y"], kWhat), ReadFloatNumber(value["z"], kWhat));
    // The length of a quaternion with huge parts overflows; so does normalizing it.
    const float length = glm::length(rotation);
    if (!std::isfinite(length)) throw SettingError("a rotation quaternion's parts are too large");
    // Parts this small hold no usable direction, so there is nothing to normalize.
    if (length < 1e-6f) throw SettingError("a rotation quaternion cannot be zero");
    return glm::normalize(rotation);
}

// One number scales all three axes: 2 gives (2, 2, 2). The bounds are the same on both sides of
// zero, so negative scales are accepted as well as positive ones.
Vec3 ReadScale(const Json& value, SettingReader& reader) {
    constexpr SettingBounds kScaleBounds{-Entity::kMostFileScale, Entity::kMostFileScale};
    if (value.is_number()) {
        const float scale = SettingCodec<float>::Read(value, reader);
        CheckWithin(scale, value, kScaleBounds);
        return Vec3(scale);
    }
    if (!value.is_array()) ThrowExpected("[x, y, z] or one number", value);
    const Vec3 scale = SettingCodec<Vec3>::Read(value, reader);
    CheckWithin(scale, value, kScaleBounds);
    return scale;
}

}  // namespace

EntityFileReader::EntityFileReader(TemplateLibrary& templates, std::string file)
    : templates_(templates), display_(templates.Content().Display(file)) {}

// --- whole files ----------------------------------------------------------------------------

StoredTree EntityFileReader::ReadScene(const Json& document, const std::function<void(float)>& progress) {
    // `document` must stay alive until this returns, as waiting_ points into it, and `progress`
    // must hold a function, since it is called without a check. The tree is moved out at the end,
    // so a reader serves one file.
    CheckFormatVersion(document, display_, kFormat);
    CheckKnownKeys(document, {"format", "entities"}, display_);
    const auto entities = document.find("entities");
    if (entities == document.end()) Fail({}, {}, "entities", "missing (a list of the scene's top-level entities)");
    if (!entities->is_array()) Fail({}, {}, "entities", "expected a list of entities, got " + DescribeJson(*entities));
    // The tree first, then the settings: a reference may point further down the file.
    for (std::size_t i = 0; i < entities->size(); ++i) {
        ReadEntity((*entities)[i], -1, i);
        // The first pass covers 0 to 0.5 and the second 0.5 to 1, however long either takes: with
        // 4 top-level entities, the first one reports 0.125. An empty list skips the loop, so
        // there is no division by zero.
        progress(0.5f * static_cast<float>(i + 1) / static_cast<float>(entities->size()));
    }
    for (std::size_t i = 0; i < waiting_.size(); ++i) {
        ReadSettings(waiting_[i]);
        progress(0.5f + 0.5f * static_cast<float>(i + 1) / static_cast<float>(waiting_.size()));
    }
    // Needed when no component waits: the second loop then reports nothing, and progress would
    // stop at 0.5 or sooner.
    progress(1.0f);
    return std::move(tree_);
}

StoredTree EntityFileReader::ReadTemplate(const Json& document) {
    CheckFormatVersion(document, display_, kFormat);
    CheckKnownKeys(document, {"format", "entity"}, display_);
    const auto root = document.find("entity");
    if (root == document.end()) Fail({}, {}, "entity", "missing (the template's root entity)");
    // A template has one root, read as a top-level entity with parent -1 and index 0. A path
    // without "./" therefore starts with the root's own name.
    ReadEntity(*root, -1, 0);
    for (const WaitingComponent& waiting : waiting_) ReadSettings(waiting);
    return std::move(tree_);
}

// --- entities -------------------------------------------------------------------------------

void EntityFileReader::ReadEntity(const Json& entry, int parent, std::size_t position) {
    const std::string parentPath = parent < 0 ? std::string() : paths_[static_cast<std::size_t>(parent)];
    // Messages about an entity whose name is not read yet use its position, as in "HUD/#2" for the
    // third child of HUD.
    const std::string label = JoinPath(parentPath, "#" + std::to_string(position));  // until it has a name
    if (!entry.is_object()) Fail(label, {}, {}, "expected an entity (an object), got " + DescribeJson(entry));
    if (entry.contains("template")) {
        ReadTemplateCopy(entry, parent, label);
        return;
    }
    StoredEntity entity;
    entity.name = ReadName(entry, label);
    entity.parent = parent;
    const std::string path = JoinPath(parentPath, entity.name);
    CheckKnownKeys(
        entry,
        {"name", "tag", "active", "static", "position", "rotation", "scale", "components", "children", "template"},
        Where(path));
    ReadEntityKeys(entry, entity, path);
    // Place takes the tree's current size as the index, so Add must follow with nothing placed
    // between, and NoteEntity next to keep paths_ and types_ in step. ReadComponentList and the
    // children then use that index.
    const int index = Place(parent, entity.name, path);
    tree_.Add(std::move(entity));
    NoteEntity(path, {});
    ReadComponentList(entry, index);

    const auto children = entry.find("children");
    if (children == entry.end()) return;
    if (!children->is_array())
        Fail(path, {}, "children", "expected a list of entities, got " + DescribeJson(*children));
    for (std::size_t i = 0; i < children->size(); ++i) ReadEntity((*children)[i], index, i);
}

// A copy keeps the template's entities and settings; the file may give it another name, tag,
// activity and placement, nothing more.
void EntityFileReader::ReadTemplateCopy(const Json& entry, int parent, const std::string& label) {
    CheckKnownKeys(entry, {"template", "name", "tag", "active", "static", "position", "rotation", "scale"},
                   Where(label) + " (a template copy)");
    const Json& nameValue = entry["template"];
    if (!nameValue.is_string() || nameValue.get_ref<const std::string&>().empty())
        Fail(label, {}, "template", "expected a template name, got " + DescribeJson(nameValue));
    const std::string templateName = nameValue.get<std::string>();
    std::shared_ptr<const JsonTemplate> source;
    try {
        source = templates_.Find(templateName, TemplateLibrary::Use::Copy);
    } catch (const SettingError& failure) {
        // A SettingError's text has no place in the file, so Fail adds it. A SceneLoadError keeps
        // its own message and gets the asking entry appended, so both ends of the failure can be
        // found.
        Fail(label, {}, "template", failure.what());
    } catch (const SceneLoadError& failure) {
        throw SceneLoadError(std::string(failure.what()) + " (copied by " + Where(label, {}, "template") + ")");
    }
    if (!source) Fail(label, {}, "template", templates_.MissingTemplate(templateName));

    const std::string name = entry.contains("name") ? ReadName(entry, label) : source->Tree().Entities().front().name;
    const std::string parentPath = parent < 0 ? std::string() : paths_[static_cast<std::size_t>(parent)];
    const std::string path = JoinPath(parentPath, name);
    // Works on a copy of the template's root, so keys left out of the entry keep the template's
    // values and the shared template stays unchanged.
    StoredEntity root = source->Tree().Entities().front();
    root.name = name;
    ReadEntityKeys(entry, root, path);
    const int index = Place(parent, name, path);
    // Append adds the template's entities at the end, its root landing on the index just reserved;
    // Place must come first, because it reads the tree's size.
    tree_.Append(source->Tree(), parent);
    StoredEntity& copyRoot = tree_.Entities()[static_cast<std::size_t>(index)];
    copyRoot.name = root.name;
    copyRoot.tag = root.tag;
    copyRoot.active = root.active;
    copyRoot.isStatic = root.isStatic;
    copyRoot.position = root.position;
    copyRoot.rotation = root.rotation;
    copyRoot.scale = root.scale;

    // The copy's own entities become part of this file, for paths and component checks.
    const auto& stored = tree_.Entities();
    // Covers what Append just added: a template of 3 entities copied into a tree of 5 takes
    // indices 5 to 7. The root at 5 is already in byParentAndName_ through Place, so it only needs
    // noting; the other two are entered there too, which lets paths lead into the copy.
    for (std::size_t i = static_cast<std::size_t>(index); i < stored.size(); ++i) {
        std::vector<const ComponentType*> types;
        for (const StoredComponent& component : stored[i].components) types.push_back(component.type);
        if (static_cast<int>(i) == index) {
            NoteEntity(path, std::move(types));
            continue;
        }
        const int within = stored[i].parent;
        const std::string childPath = JoinPath(paths_[static_cast<std::size_t>(within)], stored[i].name);
        byParentAndName_.emplace(std::pair(within, stored[i].name), static_cast<int>(i));
        NoteEntity(childPath, std::move(types));
    }
}

// Keys other than the name, children and components; keys left out keep what `entity` holds.
void EntityFileReader::ReadEntityKeys(const Json& entry, StoredEntity& entity, const std::string& path) {
    // Runs `read` when the key is there, and gives a SettingError from it the entity's path and
    // the key.
    const auto readKey = [&](const char* key, auto read) {
        const auto it = entry.find(key);
        if (it == entry.end()) return;
        try {
            read(*it);
        } catch (const SettingError& failure) {
            Fail(path, {}, key, failure.what());
        }
    };
    readKey("tag", [&](const Json& v) {
        entity.tag = SettingCodec<std::string>::Read(v, *this);
        if (entity.tag.empty()) throw SettingError("a tag cannot be empty (leave it out for \"Untagged\")");
    });
    readKey("active", [&](const Json& v) { entity.active = SettingCodec<bool>::Read(v, *this); });
    readKey("static", [&](const Json& v) { entity.isStatic = SettingCodec<bool>::Read(v, *this); });
    readKey("position", [&](const Json& v) { entity.position = SettingCodec<Vec3>::Read(v, *this); });
    readKey("rotation", [&](const Json& v) { entity.rotation = ReadRotation(v); });
    readKey("scale", [&](const Json& v) { entity.scale = ReadScale(v, *this); });
}

std::string EntityFileReader::ReadName(const Json& entry, const std::string& label) const {
    const auto it = entry.find("name");
    if (it == entry.end()) Fail(label, {}, "name", "missing");
    if (!it->is_string()) Fail(label, {}, "name", "expected a string, got " + DescribeJson(*it));
    const auto& name = it->get_ref<const std::string&>();
    // ResolveEntity splits paths at '/' and takes "." for the entity whose settings are being
    // read, so such names could not be reached by a path.
    if (name.empty() || name == "." || name.find('/') != std::string::npos)
        Fail(label, {}, "name",
             "\"" + name + "\" cannot name an entity: names are not empty, not \".\", and have no '/'");
    return name;
}

// Reserves the next index for an entity called `name` under `parent`, refusing a second
// sibling of the same name: paths must lead to one entity.
int EntityFileReader::Place(int parent, const std::string& name, const std::string& path) {
    const int index = static_cast<int>(tree_.Entities().size());
    // emplace inserts nothing when the pair exists, so the check and the entry are one step.
    // Top-level entities use parent -1; the same name under two different parents is fine.
    if (!byParentAndName_.emplace(std::pair(parent, name), index).second)
        Fail(path, {}, "name",
             "another entity " + std::string(parent < 0 ? "at the top level" : "under the same parent") +
                 " is also called \"" + name + "\"; paths must be unique");
    return index;
}

int EntityFileReader::ChildNamed(int parent, std::string_view name) const {
    const auto it = byParentAndName_.find(std::pair(parent, std::string(name)));
    return it == byParentAndName_.end() ? -1 : it->second;
}

void EntityFileReader::NoteEntity(const std::string& path, std::vector<const ComponentType*> types) {
    paths_.push_back(path);
    types_.push_back(std::move(types));
}

// --- components -----------------------------------------------------------------------------

void EntityFileReader::ReadComponentList(const Json& entry, int entity) {
    const auto list = entry.find("components");
    if (list == entry.end()) return;
    const std::string& path = paths_[static_cast<std::size_t>(entity)];
    if (!list->is_array()) Fail(path, {}, "components", "expected a list of components, got " + DescribeJson(*list));
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& component = (*list)[i];
        const std::string label = "#" + std::to_string(i);
        if (!component.is_object())
            Fail(path, label, {}, "expected a component (an object with a \"type\"), got " + DescribeJson(component));
        const auto type = component.find("type");
        if (type == component.end()) Fail(path, label, "type", "missing");
        if (!type->is_string()) Fail(path, label, "type", "expected a class name, got " + DescribeJson(*type));
        const std::string& typeName = type->get_ref<const std::string&>();
        const ComponentType* registered = templates_.Registry().Find(typeName);
        if (!registered) Fail(path, typeName, {}, "unknown component type (no class is registered under this name)");
        // Types are noted now while the settings wait, so a reference to an entity further down
        // the file can be checked through EntityHasComponent before that entity's own settings are
        // read.
        types_[static_cast<std::size_t>(entity)].push_back(registered);
        waiting_.push_back({entity, &component, registered});
    }
}

void EntityFileReader::ReadSettings(const WaitingComponent& waiting) {
    // ResolveEntity starts "." and "./" paths from current_, so it must be set before a setting is
    // read.
    current_ = waiting.entity;
    const std::string& path = paths_[static_cast<std::size_t>(waiting.entity)];
    const std::string& typeName = waiting.type->Name();
    StoredComponent component;
    component.type = waiting.type;
    // nlohmann::json iterates an object's keys in sorted order, so settings are stored
    // alphabetically, whatever their order in the file.
    for (const auto& item : waiting.entry->items()) {
        const std::string& key = item.key();
        if (key == "type") continue;
        if (key == "enabled") {
            if (!item.value().is_boolean())
                Fail(path, typeName, key, "expected true or false, got " + DescribeJson(item.value()));
            component.enabled = item.value().get<bool>();
            continue;
        }
        const SettingField* field = waiting.type->FindField(key);
        if (!field) {
            const std::string known = waiting.type->FieldNames();
            Fail(path, typeName, key,
                 "unknown setting (" + typeName + (known.empty() ? " has no settings" : " has " + known) + ")");
        }
        try {
            // The value is checked here and kept; the component's member is filled from it later,
            // when the entities are built.
            component.settings.push_back(field->read(item.value(), *this));
        } catch (const SettingError& failure) {
            Fail(path, typeName, key, failure.what());
        } catch (const SceneLoadError& failure) {
            throw SceneLoadError(std::string(failure.what()) + " (needed by " + Where(path, typeName, key) + ")");
        }
    }
    tree_.Entities()[static_cast<std::size_t>(waiting.entity)].components.push_back(std::move(component));
}

// --- what settings ask ----------------------------------------------------------------------

const ContentFolder& EntityFileReader::Content() const { return templates_.Content(); }

// Returns the entity's index, or -1 for null or an empty string, which mean no entity. With
// current_ at 3, "./Gun/Muzzle" sets `at` to 3, finds Gun under 3, say at 4, then Muzzle under 4.
// Without "./" the walk starts at -1, the parent of the top level.
int EntityFileReader::ResolveEntity(const Json& value) const {
    if (value.is_null()) return -1;
    if (!value.is_string()) ThrowExpected("an entity path such as \"HUD/Hearts\" or \"./Child\"", value);
    const std::string& path = value.get_ref<const std::string&>();
    if (path.empty()) return -1;
    if (path == ".") return current_;
    int at = -1;
    std::string_view rest = path;
    if (rest.starts_with("./")) {
        at = current_;
        rest.remove_prefix(2);
    }
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        // An empty name comes from a leading or doubled slash, as in "/HUD" or "HUD//Hearts".
        if (name.empty()) throw SettingError("\"" + path + "\" is not an entity path (an empty name between '/')");
        const int child = ChildNamed(at, name);
        if (child < 0) {
            const std::string missing = "\"" + std::string(name) + "\"";
            throw SettingError("no entity \"" + path + "\": " +
                               (at < 0 ? "nothing at the top level is called " + missing
                                       : "\"" + EntityPath(at) + "\" has no child called " + missing));
        }
        at = child;
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    return at;
}

// `index` must be one an entity holds: the -1 that ResolveEntity gives for an empty reference has
// no path.
std::string EntityFileReader::EntityPath(int index) const { return paths_[static_cast<std::size_t>(index)]; }

bool EntityFileReader::EntityHasComponent(int index, const std::function<bool(const ComponentType&)>& test) const {
    for (const ComponentType* type : types_[static_cast<std::size_t>(index)])
        if (test(*type)) return true;
    return false;
}

std::string EntityFileReader::ComponentName(std::type_index type) const { return templates_.Registry().NameOf(type); }

TemplateHandle EntityFileReader::FindTemplate(std::string_view name) const {
    auto found = templates_.Find(name, TemplateLibrary::Use::Setting);
    if (!found) throw SettingError(templates_.MissingTemplate(name));
    // A template can be asked for while its own file is still being read, as when one of its
    // settings names it. The handle then carries it in its second part and leaves the first null.
    if (templates_.IsBeingRead(name)) return {nullptr, found};
    return {found, {}};
}

// --- messages -------------------------------------------------------------------------------

std::string EntityFileReader::Where(std::string_view entity, std::string_view component, std::string_view field) const {
    // Empty parts are left out, and the separator is ": " before the first part and ", " after it,
    // as in content/scenes/level1.json: entity "HUD", field "tag".
    std::string where = display_;
    std::string separator = ": ";
    const auto add = [&](const std::string& part) {
        where += separator + part;
        separator = ", ";
    };
    if (!entity.empty()) add("entity \"" + std::string(entity) + "\"");
    if (!component.empty()) add("component " + std::string(component));
    if (!field.empty()) add("field \"" + std::string(field) + "\"");
    return where;
}

void EntityFileReader::Fail(std::string_view entity, std::string_view component, std::string_view field,
                            std::string_view message) const {
    throw SceneLoadError(Where(entity, component, field) + ": " + std::string(message));
}

}  // namespace engine
