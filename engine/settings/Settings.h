#pragma once

#include <array>
#include <string>
#include <string_view>
#include <tuple>

namespace engine {

/// One setting of a component class: its name in scene files and the member it fills.
template <class Owner, class Member>
struct FieldSpec {
    std::string_view name;
    Member Owner::*member;
};

/// Declares one setting: `Field("Mass", &RigidBody::BodyMass)`.
template <class Owner, class Member>
constexpr FieldSpec<Owner, Member> Field(std::string_view name, Member Owner::*member) {
    return {name, member};
}

/// The settings list of a component class. A class that scene files can fill declares
///
///     static constexpr auto Settings() {
///         return engine::Fields(engine::Field("MovementSpeed", &Barracuda_Script::MovementSpeed));
///     }
///
/// and is registered once by name (game/GameLibrary.cpp, or the engine's own registration).
/// Member types the scene loader understands: bool, int, float, std::string, Vec2, Vec3, Color,
/// Ref<Entity>, Ref<SomeComponent>, std::shared_ptr<const Template>, AssetRef<Kind>, enums with
/// EnumNames, and std::vector of any of these.
template <class... Declared>
constexpr std::tuple<Declared...> Fields(Declared... declared) {
    return {declared...};
}

/// A file under content/ named by a scene setting: a sprite, a sound, a font, an effect.
/// `Kind` is a tag type with `static constexpr std::string_view kName` ("sprite") and
/// `static constexpr std::array<std::string_view, N> kExtensions` (".svg", ".png").
/// The scene loader checks that the file exists; the subsystem that uses it loads it lazily.
template <class Kind>
struct AssetRef {
    /// Path relative to the content folder, e.g. "sprites/pickups/gem.svg". Empty: none.
    std::string path;
    bool Empty() const { return path.empty(); }
    bool operator==(const AssetRef&) const = default;
};

/// Specialise for an enum that scene files name by string:
///     template <> struct EnumNames<BodyType> {
///         static constexpr std::array<std::string_view, 3> kNames{"dynamic", "kinematic", "static"};
///     };
/// The names stand for the enum's values 0, 1, 2... in order.
template <class E>
struct EnumNames;

}  // namespace engine
