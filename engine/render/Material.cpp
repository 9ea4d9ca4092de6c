/*
 * Builds a Material from JSON: Load parses the file and passes the result to FromJson, which
 * rejects unknown fields and any format but 1 before reading sprite and tint, both optional.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include "engine/render/DataFileReader.h"

namespace engine {

Material Material::FromJson(const nlohmann::json& json, const std::string& label) {
    const DataFileReader reader(json, label);
    reader.OnlyFields({"format", "sprite", "tint"});
    reader.RequireFormat(1);
    return Material(label, reader.ContentPath("sprite", ""), reader.ColorValue("tint", Color::White()));
}

std::optional<Material> Material::Load(const std::filesystem::path& file, const std::string& label,
                                       std::string& error) {
    return LoadDataFile<Material>(file, label, error);
}

}  // namespace engine
