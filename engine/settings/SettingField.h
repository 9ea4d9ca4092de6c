#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class BuiltEntities;
class Component;
class SettingReader;

/// One setting read from a file and checked, waiting to be written into a new component.
struct StoredSetting {
    /// Whether the value points at entities, so that it is written only once every entity
    /// of its file exists.
    bool reference = false;
    /// Writes the value into `component` (of the type the setting was read for).
    std::function<void(Component& component, const BuiltEntities& built)> apply;
};

/// One setting of a registered component type, made from its Settings() entry.
struct SettingField {
    /// The name scene files use for it.
    std::string name;
    /// Reads and checks a value; throws SettingError when it does not fit. May run on a worker thread.
    std::function<StoredSetting(const nlohmann::json& value, SettingReader& reader)> read;
};

}  // namespace engine
