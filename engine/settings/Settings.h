#pragma once

#include <array>
#include <string>
#include <string_view>
#include <tuple>

namespace engine {

/// The least and the greatest number a bounded setting takes.
struct SettingBounds {
    double least;
    double most;
};

/// One setting of a component class: its name in scene files and the member it fills.
/// `Bounded` settings also carry the range each of their numbers must keep to.
template <class Owner, class Member, bool Bounded = false>
struct FieldSpec {
    std::string_view name;
    Member Owner::*member;
    SettingBounds bounds{0.0, 0.0};

    /// The same setting with each of its numbers (each part of a vector, each item of a list)
    /// from `least` to `most`, checked as the file is read: for values the game turns into
    /// pixels or counts, where a finite but absurd number would overflow.
    ///     Field("ViewHeight", &Camera::ViewHeight).Within(0.01, 10000)
    constexpr FieldSpec<Owner, Member, true> Within(double least, double most) const {
        return {name, member, SettingBounds{least, most}};
    }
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
