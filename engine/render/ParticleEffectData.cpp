/*
 * Turns an effect file's JSON into checked ParticleEffectData and derives the softened form of an
 * effect. Load goes through LoadDataFile, which parses the file, calls FromJson and turns a thrown
 * DataFileError into the error text. The reader throws at the first bad field, so half-read data
 * is never returned. Optional fields use the struct's own defaults as fallbacks.
 */
#include "engine/render/ParticleEffectData.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/render/DataFileReader.h"

namespace engine {
namespace {

// Generous ceilings that still catch a slipped digit.
constexpr float kLongest = 3600.0f;
constexpr float kFastest = 1000.0f;
constexpr float kLargest = 100.0f;
// Caps the rate per second, the count of one burst and maxParticles alike.
constexpr int kMostParticles = 10000;

std::vector<ParticleBurst> ReadBursts(const DataFileReader& reader, float duration, const std::string& label) {
    std::vector<ParticleBurst> bursts;
    if (!reader.Has("bursts")) return bursts;
    const auto& list = reader.Field("bursts");
    if (!list.is_array()) reader.Fail("bursts", "expected a list of {\"time\", \"count\"}");
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The prefix makes messages name the entry, as in "bursts[2].count". The reader keeps a
        // reference to the element, so the parsed JSON must outlive it.
        const DataFileReader burst(list[i], label, "bursts[" + std::to_string(i) + "].");
        burst.OnlyFields({"time", "count"});
        if (!burst.Has("count")) burst.Fail("count", "missing");
        bursts.push_back({burst.Number("time", 0.0f, 0.0f, duration), burst.Integer("count", 1, 1, kMostParticles)});
    }
    // Bursts due in the same step spawn in list order, so the earlier ones get the room left under
    // the cap; equal times keep the file's order.
    std::stable_sort(bursts.begin(), bursts.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    return bursts;
}

void ReadColors(const DataFileReader& reader, ParticleEffectData& data) {
    if (!reader.Has("color")) return;
    const auto& pair = reader.Field("color");
    if (!pair.is_array() || pair.size() != 2) reader.Fail("color", "expected [[start r, g, b, a], [end r, g, b, a]]");
    data.startColor = DataFileReader::ColorOf(pair[0], reader.Where("color[0]"));
    data.endColor = DataFileReader::ColorOf(pair[1], reader.Where("color[1]"));
}

ParticleSpace ReadSpace(const DataFileReader& reader) {
    const std::string space = reader.String("space", "world");
    if (space == "world") return ParticleSpace::World;
    if (space == "local") return ParticleSpace::Local;
    // Fail never returns, so no value is needed after it.
    reader.Fail("space", "expected \"world\" or \"local\", found \"" + space + "\"");
}

}  // namespace

ParticleEffectData ParticleEffectData::FromJson(const nlohmann::json& json, const std::string& label) {
    const DataFileReader reader(json, label);
    reader.OnlyFields({"format", "sprite", "duration", "looping", "rate", "bursts", "maxParticles", "lifetime", "speed",
                       "direction", "spread", "gravity", "size", "color", "space", "flash"});
    reader.RequireFormat(1);
    ParticleEffectData data;
    data.sprite = reader.ContentPath("sprite");
    data.duration = reader.Number("duration", data.duration, 0.001f, kLongest);
    data.looping = reader.Bool("looping", data.looping);
    data.rate = reader.Number("rate", data.rate, 0.0f, float(kMostParticles));
    // Must follow the duration, which is the upper limit for burst times: a later burst would
    // never come due.
    data.bursts = ReadBursts(reader, data.duration, label);
    data.maxParticles = reader.Integer("maxParticles", data.maxParticles, 1, kMostParticles);
    // The lower limit keeps lifetimes above 0, as drawing divides age by lifetime.
    data.lifetime = reader.Range("lifetime", data.lifetime, 0.001f, kLongest);
    data.speed = reader.Range("speed", data.speed, 0.0f, kFastest);
    data.direction = reader.Number("direction", data.direction, -360.0f, 360.0f);
    data.spread = reader.Number("spread", data.spread, 0.0f, 360.0f);
    data.gravity = reader.Number("gravity", data.gravity, -kFastest, kFastest);
    // A Pair rather than a Range, because a particle may shrink as well as grow.
    data.size = reader.Pair("size", data.size, 0.0f, kLargest);
    ReadColors(reader, data);
    data.space = ReadSpace(reader);
    data.flash = reader.Bool("flash", data.flash);
    return data;
}

ParticleEffectData ParticleEffectData::Softened() const {
    constexpr float kLife = 0.5f, kCount = 0.5f, kSize = 0.75f, kOpacity = 0.5f;
    ParticleEffectData soft = *this;
    soft.lifetime *= kLife;
    soft.rate *= kCount;
    // Rounded up: a burst of 5 becomes 3, and a burst of 1 stays 1. With a steady rate the halved
    // lifetime counts too: rate 20 and lifetime 1 keep about 20 alive, softened about 5.
    for (ParticleBurst& burst : soft.bursts)
        burst.count = std::max(1, static_cast<int>(std::ceil(static_cast<float>(burst.count) * kCount)));
    soft.size *= kSize;
    soft.startColor.a *= kOpacity;
    soft.endColor.a *= kOpacity;
    return soft;
}

std::optional<ParticleEffectData> ParticleEffectData::Load(const std::filesystem::path& file, const std::string& label,
                                                           std::string& error) {
    return LoadDataFile<ParticleEffectData>(file, label, error);
}

}  // namespace engine
