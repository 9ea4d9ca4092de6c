#pragma once

#include <concepts>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Color.h"
#include "engine/Entity.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/scene/BuiltEntities.h"
#include "engine/scene/ComponentType.h"
#include "engine/settings/SettingError.h"
#include "engine/settings/SettingReader.h"
#include "engine/settings/Settings.h"

namespace engine {

/// How scene files spell a member of type V. Each codec has
///   `Stored`: what is kept between reading (any thread) and building (main thread);
///   `kReference`: whether the value points at entities of the file;
///   `Read(json, reader)`: checks the value, throws SettingError when it does not fit;
///   `Make(stored, built)`: the member's value once the file's entities exist.
/// A member type without a codec stops Register at compile time.
template <class V>
struct SettingCodec;

/// True when scene files can fill a member of type V.
template <class V>
concept HasSettingCodec = requires {
    typename SettingCodec<V>::Stored;
};

/// Codecs whose value is complete once read.
template <class V>
struct PlainSettingCodec {
    using Stored = V;
    static constexpr bool kReference = false;
    static V Make(const Stored& stored, const BuiltEntities&) { return stored; }
};

/// Throws SettingError("expected <what>, got <value>").
[[noreturn]] void ThrowExpected(std::string_view what, const nlohmann::json& got);
/// Reads a number that a float holds (finite); throws SettingError("expected <what>, ...") for
/// anything else.
float ReadFloatNumber(const nlohmann::json& value, std::string_view what);
/// Throws SettingError unless `name` is one of `names`; returns its position.
std::size_t FindEnumName(const nlohmann::json& value, std::span<const std::string_view> names);
/// Checks an asset path: relative, one of `extensions`, an existing file in `content` that
/// does not lead outside it.
void CheckAssetPath(const std::string& path, std::string_view kind, std::span<const std::string_view> extensions,
                    const ContentFolder& content);

/// Throws SettingError ("expected a number from <least> to <most>, got <written>") unless every
/// number of `value`, read from `written`, keeps to `bounds`: each part of a vector, each item
/// of a list. Messages show the number as the file wrote it.
void CheckWithin(float value, const nlohmann::json& written, const SettingBounds& bounds);
void CheckWithin(int value, const nlohmann::json& written, const SettingBounds& bounds);
void CheckWithin(Vec2 value, const nlohmann::json& written, const SettingBounds& bounds);
void CheckWithin(Vec3 value, const nlohmann::json& written, const SettingBounds& bounds);
template <class X>
void CheckWithin(const std::vector<X>& items, const nlohmann::json& written, const SettingBounds& bounds) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        try {
            CheckWithin(items[i], written.at(i), bounds);
        } catch (const SettingError& failure) {
            throw SettingError("item " + std::to_string(i) + ": " + failure.what());
        }
    }
}

template <class V>
inline constexpr bool kHasBoundsCheck =
    std::is_same_v<V, float> || std::is_same_v<V, int> || std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3>;
template <class X>
inline constexpr bool kHasBoundsCheck<std::vector<X>> = kHasBoundsCheck<X>;
/// True when a setting of type V can be given bounds (FieldSpec::Within).
template <class V>
concept HasBoundsCheck = kHasBoundsCheck<V>;

template <>
struct SettingCodec<bool> : PlainSettingCodec<bool> {
    static bool Read(const nlohmann::json& value, SettingReader& reader);
};
template <>
struct SettingCodec<int> : PlainSettingCodec<int> {
    static int Read(const nlohmann::json& value, SettingReader& reader);
};
/// Whole numbers are accepted too.
template <>
struct SettingCodec<float> : PlainSettingCodec<float> {
    static float Read(const nlohmann::json& value, SettingReader& reader);
};
template <>
struct SettingCodec<std::string> : PlainSettingCodec<std::string> {
    static std::string Read(const nlohmann::json& value, SettingReader& reader);
};
/// [x, y]
template <>
struct SettingCodec<Vec2> : PlainSettingCodec<Vec2> {
    static Vec2 Read(const nlohmann::json& value, SettingReader& reader);
};
/// [x, y, z]
template <>
struct SettingCodec<Vec3> : PlainSettingCodec<Vec3> {
    static Vec3 Read(const nlohmann::json& value, SettingReader& reader);
};
/// [r, g, b] or [r, g, b, a] from 0 to 1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct SettingCodec<Color> : PlainSettingCodec<Color> {
    static Color Read(const nlohmann::json& value, SettingReader& reader);
};
/// A template name; "" or null for none.
template <>
struct SettingCodec<std::shared_ptr<const Template>> {
    using Stored = TemplateHandle;
    static constexpr bool kReference = false;
    static Stored Read(const nlohmann::json& value, SettingReader& reader);
    static std::shared_ptr<const Template> Make(const Stored& stored, const BuiltEntities&) { return stored.Get(); }
};

/// One of EnumNames<E>::kNames, as a string.
template <class E>
requires std::is_enum_v<E> && requires { EnumNames<E>::kNames; }
struct SettingCodec<E> : PlainSettingCodec<E> {
    static E Read(const nlohmann::json& value, SettingReader&) {
        return static_cast<E>(FindEnumName(value, std::span<const std::string_view>(EnumNames<E>::kNames)));
    }
};

/// A path relative to the content folder; "" or null for none.
template <class Kind>
struct SettingCodec<AssetRef<Kind>> : PlainSettingCodec<AssetRef<Kind>> {
    static AssetRef<Kind> Read(const nlohmann::json& value, SettingReader& reader) {
        if (value.is_null()) return {};
        if (!value.is_string()) ThrowExpected(std::string("a ") + std::string(Kind::kName) + " file path", value);
        const auto& path = value.get_ref<const std::string&>();
        if (!path.empty())
            CheckAssetPath(path, Kind::kName, std::span<const std::string_view>(Kind::kExtensions), reader.Content());
        return {path};
    }
};

/// An entity path; "" or null for none.
template <>
struct SettingCodec<Ref<Entity>> {
    using Stored = int;
    static constexpr bool kReference = true;
    static int Read(const nlohmann::json& value, SettingReader& reader) { return reader.ResolveEntity(value); }
    static Ref<Entity> Make(int index, const BuiltEntities& built) { return built.At(index); }
};

/// An entity path; the entity must carry a C, and the first one it has is used.
template <class C>
requires std::derived_from<C, Component>
struct SettingCodec<Ref<C>> {
    using Stored = int;
    static constexpr bool kReference = true;
    static int Read(const nlohmann::json& value, SettingReader& reader) {
        const int index = reader.ResolveEntity(value);
        if (index >= 0 && !reader.EntityHasComponent(index, [](const ComponentType& t) { return t.CastsTo<C>(); }))
            throw SettingError("entity \"" + reader.EntityPath(index) + "\" has no " + reader.ComponentName(typeid(C)) +
                               " component");
        return index;
    }
    static Ref<C> Make(int index, const BuiltEntities& built) {
        Entity* entity = built.At(index);
        return entity ? entity->GetComponent<C>() : nullptr;
    }
};

/// A JSON list of any of the above.
template <HasSettingCodec X>
struct SettingCodec<std::vector<X>> {
    using Stored = std::vector<typename SettingCodec<X>::Stored>;
    static constexpr bool kReference = SettingCodec<X>::kReference;
    static Stored Read(const nlohmann::json& value, SettingReader& reader) {
        if (!value.is_array()) ThrowExpected("a list", value);
        Stored items;
        items.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            try {
                items.push_back(SettingCodec<X>::Read(value[i], reader));
            } catch (const SettingError& failure) {
                throw SettingError("item " + std::to_string(i) + ": " + failure.what());
            }
        }
        return items;
    }
    static std::vector<X> Make(const Stored& stored, const BuiltEntities& built) {
        std::vector<X> items;
        items.reserve(stored.size());
        for (const auto& item : stored) items.push_back(SettingCodec<X>::Make(item, built));
        return items;
    }
};

}  // namespace engine
