#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/settings/SettingField.h"

namespace engine {

/// A component class as scene files know it: its registered name, a way to make one, and its
/// settings. Made by ComponentRegistry::Register; lives as long as the registry.
class ComponentType {
public:
    using Factory = std::unique_ptr<Component> (*)();

    /// Made by ComponentRegistry::Register from the class and its Settings().
    ComponentType(std::string name, std::type_index type, Factory factory, std::vector<SettingField> fields);
    ComponentType(const ComponentType&) = delete;
    ComponentType& operator=(const ComponentType&) = delete;

    /// The name scene files write in "type".
    const std::string& Name() const { return name_; }
    /// The C++ class.
    std::type_index Type() const { return type_; }
    /// A new, unattached component of this class with its default settings.
    std::unique_ptr<Component> Create() const { return factory_(); }
    /// The settings in the order the class declares them.
    const std::vector<SettingField>& Fields() const { return fields_; }
    /// The setting called `name`, or null.
    const SettingField* FindField(std::string_view name) const;
    /// "MovementSpeed, RotationSpeed": the setting names, for messages.
    std::string FieldNames() const;

    /// Whether a component of this class is a `C` (the class itself, or one of its bases).
    /// The answer is found once, with a throwaway instance, and kept; safe on any thread.
    template <class C>
    bool CastsTo() const {
        if constexpr (std::is_base_of_v<C, Component>)
            return true;
        else
            return CachedCast(typeid(C),
                              [](const Component& probe) { return dynamic_cast<const C*>(&probe) != nullptr; });
    }

private:
    bool CachedCast(std::type_index target, bool (*test)(const Component&)) const;

    std::string name_;
    std::type_index type_;
    Factory factory_;
    std::vector<SettingField> fields_;
    mutable std::mutex castMutex_;
    mutable std::unordered_map<std::type_index, bool> casts_;
};

}  // namespace engine
