#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/Component.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SettingCodec.h"
#include "engine/settings/Settings.h"

namespace engine {

namespace settings_detail {

template <class Tuple>
constexpr bool HasUniqueNames(const Tuple& declared) {
    return std::apply(
        [](const auto&... setting) {
            const std::array<std::string_view, sizeof...(setting)> names{setting.name...};
            for (std::size_t i = 0; i < names.size(); ++i)
                for (std::size_t j = i + 1; j < names.size(); ++j)
                    if (names[i] == names[j]) return false;
            return true;
        },
        declared);
}

template <class Tuple>
constexpr bool UsesReservedName(const Tuple& declared) {
    return std::apply(
        [](const auto&... setting) { return ((setting.name == "type" || setting.name == "enabled") || ...); },
        declared);
}

// One Settings() entry made into a reader that checks a JSON value and keeps it for the build.
template <class T, class Owner, class Member, bool Bounded>
SettingField MakeSettingField(const FieldSpec<Owner, Member, Bounded>& setting) {
    static_assert(std::is_base_of_v<Owner, T>, "a setting must be a member of the class or of one of its bases");
    static_assert(HasSettingCodec<Member>,
                  "scene files cannot fill this member type; SettingCodec.h lists the types they can");
    static_assert(!Bounded || HasBoundsCheck<Member>,
                  "only numbers, vectors of numbers and lists of them can be given bounds");
    using Codec = SettingCodec<Member>;
    Member Owner::*member = setting.member;
    const SettingBounds bounds = setting.bounds;
    return {std::string(setting.name), [member, bounds](const nlohmann::json& value, SettingReader& reader) {
                auto stored = Codec::Read(value, reader);
                if constexpr (Bounded)
                    CheckWithin(stored, value, bounds);
                else
                    (void)bounds;
                return StoredSetting{Codec::kReference, [member, stored = std::move(stored)](
                                                            Component& component, const BuiltEntities& built) {
                                         static_cast<T&>(component).*member = Codec::Make(stored, built);
                                     }};
            }};
}

}  // namespace settings_detail

/// Maps the class names scene files use ("RigidBody", "SpriteRenderer", the game's own) to
/// component classes and their settings. The game owns one, filled with the engine's own classes
/// (engine/builtin/BuiltInComponents.h), to which it adds its own at start-up, before any scene
/// is read; reading only looks things up, so worker threads may read while no one registers.
/// Tests may make registries of their own.
class ComponentRegistry {
public:
    /// An empty registry.
    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    /// Registers `T` under the name it carries, `T::kTypeName`: the one place a class's scene
    /// file name is written.
    template <class T>
    const ComponentType& Register() {
        return Register<T>(std::string(T::kTypeName));
    }

    /// Makes `T` known to scene files as `name`, with the settings of T::Settings() (none when
    /// T has no Settings()). A class may be registered under more names (old names kept as
    /// aliases); registering the same name again for the same class does nothing, and for
    /// another class is a programmer error. T's default constructor must not reach the engine:
    /// the loader may make throwaway instances on a worker thread to check references.
    template <class T>
    const ComponentType& Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
        static_assert(std::is_default_constructible_v<T>, "scene files make components with their default constructor");
        std::vector<SettingField> fields;
        if constexpr (requires { T::Settings(); }) {
            constexpr auto declared = T::Settings();
            static_assert(settings_detail::HasUniqueNames(declared), "two settings of one class share a name");
            static_assert(!settings_detail::UsesReservedName(declared),
                          "\"type\" and \"enabled\" are keys of the scene file's component entry, not settings");
            std::apply(
                [&](const auto&... setting) { (fields.push_back(settings_detail::MakeSettingField<T>(setting)), ...); },
                declared);
        }
        return Add(std::make_unique<ComponentType>(
            std::move(name), typeid(T), []() -> std::unique_ptr<Component> { return MakeComponent<T>(); },
            std::move(fields)));
    }

    /// The type registered as `name`, or null.
    const ComponentType* Find(std::string_view name) const;
    /// The first name `type` is registered under, else its C++ name (for messages).
    std::string NameOf(std::type_index type) const;
    /// How many names are registered.
    std::size_t Size() const { return byName_.size(); }

private:
    const ComponentType& Add(std::unique_ptr<ComponentType> type);

    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    std::vector<const ComponentType*> inOrder_;
};

}  // namespace engine
