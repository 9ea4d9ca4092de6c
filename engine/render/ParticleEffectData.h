#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Color.h"
#include "engine/Math.h"

namespace engine {

/// A number of particles let out at once, `time` seconds into each run of an effect.
struct ParticleBurst {
    float time = 0.0f;
    int count = 1;
};

/// Where an effect's particles live once emitted.
enum class ParticleSpace {
    World,  // they stay where they were let out when the emitter moves
    Local,  // they move with the emitter
};

/// What a particle effect looks like and how it emits: one file under content/effects/.
///     {"format": 1, "sprite": "sprites/particles/spark.svg", "duration": 0.5, "looping": false,
///      "rate": 0, "bursts": [{"time": 0, "count": 12}], "maxParticles": 32,
///      "lifetime": [0.3, 0.6], "speed": [2, 5], "direction": 90, "spread": 360, "gravity": -6,
///      "size": [0.4, 0.1], "color": [[1, 1, 1, 1], [1, 0.8, 0.3, 0]], "space": "world"}
/// Only "format" and "sprite" are required; the rest fall back to the defaults below. An effect
/// with "flash": true is a bright flash (a hit, a blast) that a player may ask to see softened.
struct ParticleEffectData {
    std::string sprite;     // content path of the particle picture
    float duration = 1.0f;  // seconds of one run of emission
    bool looping = false;   // runs again and again until stopped
    float rate = 0.0f;      // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    int maxParticles = 100;     // live particles at most; emission pauses at the cap
    Vec2 lifetime{1.0f, 1.0f};  // seconds, [min, max]
    Vec2 speed{1.0f, 1.0f};     // world units per second, [min, max]
    float direction = 90.0f;    // degrees counter-clockwise from +x: 90 is up
    float spread = 0.0f;        // degrees: the whole width of the cone around `direction`
    float gravity = 0.0f;       // y acceleration in world units/s²: negative pulls down
    Vec2 size{0.2f, 0.2f};      // height in world units at birth and at death
    Color startColor = Color::White();
    Color endColor = Color::White();
    ParticleSpace space = ParticleSpace::World;
    bool flash = false;  // a bright flash, played Softened() when flashes are reduced

    /// The gentler form of this effect: particles that live half as long, half as many of them
    /// (at least one a burst), a little smaller and half as opaque. Its run and its bursts' times
    /// stay as they were.
    ParticleEffectData Softened() const;

    /// Reads an effect file. `label` names it in messages. Null, with
    /// "<label>: <field>: <problem>" in `error`, when the file is missing or wrong.
    static std::optional<ParticleEffectData> Load(const std::filesystem::path& file, const std::string& label,
                                                  std::string& error);
    /// The same from parsed JSON; throws DataFileError naming `label` and the field.
    static ParticleEffectData FromJson(const nlohmann::json& json, const std::string& label);
};

}  // namespace engine
