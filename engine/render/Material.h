#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Color.h"

namespace engine {

/// A named look for sprites: a picture and/or a tint. On a SpriteRenderer the material's sprite
/// replaces the renderer's own when set, and its tint multiplies the renderer's colour.
/// Made in code or read from a file under content/materials/:
///     {"format": 1, "sprite": "sprites/enemies/shark.svg", "tint": [1, 0.5, 0.5, 1]}
class Material {
public:
    Material() = default;
    Material(std::string name, std::string sprite, Color tint = Color::White())
        : name_(std::move(name)), sprite_(std::move(sprite)), tint_(tint) {}

    const std::string& Name() const { return name_; }
    /// Content path of the picture; empty: the sprite renderer keeps its own.
    const std::string& Sprite() const { return sprite_; }
    Color Tint() const { return tint_; }
    void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }
    void SetTint(Color tint) { tint_ = tint; }

    /// Reads a material file. `label` names it in messages and becomes the material's name.
    /// Null, with "<label>: <field>: <problem>" in `error`, when the file is missing or wrong.
    static std::optional<Material> Load(const std::filesystem::path& file, const std::string& label,
                                        std::string& error);
    /// The same from parsed JSON; throws DataFileError naming `label` and the field.
    static Material FromJson(const nlohmann::json& json, const std::string& label);

private:
    std::string name_;
    std::string sprite_;
    Color tint_ = Color::White();
};

}  // namespace engine
