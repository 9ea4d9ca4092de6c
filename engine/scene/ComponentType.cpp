/*
 * Looks up a component class's settings by name and finds out what the class can be cast to by
 * testing one instance from its factory.
 */
#include "engine/scene/ComponentType.h"

namespace engine {

ComponentType::ComponentType(std::string name, std::type_index type, Factory factory, std::vector<SettingField> fields)
    : name_(std::move(name)), type_(type), factory_(factory), fields_(std::move(fields)) {}

const SettingField* ComponentType::FindField(std::string_view name) const {
    for (const auto& field : fields_)
        if (field.name == name) return &field;
    return nullptr;
}

std::string ComponentType::FieldNames() const {
    std::string names;
    for (const auto& field : fields_) names += (names.empty() ? "" : ", ") + field.name;
    return names;
}

// The lock is held while the probe is made, so threads asking together share one probe. castMutex_
// is not recursive: a component constructor must not call CastsTo on its own type.
bool ComponentType::CachedCast(std::type_index target, bool (*test)(const Component&)) const {
    std::lock_guard lock(castMutex_);
    if (auto it = casts_.find(target); it != casts_.end()) return it->second;
    const std::unique_ptr<Component> probe = factory_();
    const bool casts = test(*probe);
    casts_.emplace(target, casts);
    return casts;
}

}  // namespace engine
