#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/EffectKind.h"
#include "engine/render/ParticleEffectData.h"
#include "engine/render/WorldDrawable.h"
#include "engine/settings/Settings.h"

namespace engine {

/// Lets out particles as its effect file says, moves them in OnFrame with scaled game time
/// (frozen at time scale 0) and draws them at the entity's depth among the sprites.
/// Particles face the screen and keep their picture's aspect; the entity's rotation and scale
/// do not turn or size them.
class ParticleEffect : public Component, public WorldDrawable {
public:
    /// The name scene files give this class.
    static constexpr std::string_view kTypeName = "ParticleEffect";

    /// One live particle. `position` is in world units: in the world, or relative to the
    /// entity for a local-space effect.
    struct Particle {
        Vec2 position{0.0f, 0.0f};
        Vec2 velocity{0.0f, 0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    engine::AssetRef<EffectKind> Effect;
    /// Starts playing as soon as the component is created: a blast placed from a template
    /// plays by itself.
    bool PlayOnCreate = true;
    /// Order among drawables at the same depth.
    int Order = 0;
    /// Removes the entity once the effect has played through and its last particle is gone: a
    /// one-off blast placed from a template clears itself away.
    bool RemoveWhenDone = false;

    static constexpr auto Settings() {
        return Fields(Field("Effect", &ParticleEffect::Effect), Field("PlayOnCreate", &ParticleEffect::PlayOnCreate),
                      Field("Order", &ParticleEffect::Order), Field("RemoveWhenDone", &ParticleEffect::RemoveWhenDone));
    }

    /// Starts emitting from the beginning of the effect's run; live particles carry on. An
    /// effect that is still emitting goes on as it is. A flash effect takes the look the content
    /// gives it now (softened while flashes are reduced). Does nothing (the effect's file has been
    /// logged) when there is no effect.
    void Play();
    /// Stops emitting; live particles finish their lives.
    void Stop();
    /// Emitting, or particles still alive.
    bool IsPlaying() const { return emitting_ || !particles_.empty(); }
    bool IsEmitting() const { return emitting_; }
    /// Removes every live particle at once.
    void Clear() { particles_.clear(); }

    /// Switches to the effect file at `contentPath`; emission stops, live particles stay.
    void SetEffect(const std::string& contentPath);
    /// Switches to an effect made in code.
    void SetEffectData(std::shared_ptr<const ParticleEffectData> data);
    /// The effect in use, or null.
    const ParticleEffectData* Data() const { return data_.get(); }

    const std::vector<Particle>& Particles() const { return particles_; }
    std::size_t ParticleCount() const { return particles_.size(); }
    /// Where `particle` is in the world now.
    Vec2 WorldPosition(const Particle& particle) const;
    /// Advances the effect by `seconds` of game time; OnFrame calls it with the frame time.
    void Simulate(float seconds);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    DrawKey GetDrawKey() const override;
    void DrawWorld(const WorldView& view, TextureSource& textures, SpriteBatch& batch) override;

private:
    void LoadEffect();
    void Age(float seconds);
    void Emit(float seconds);
    void EmitWithin(float from, float to, bool includeEnd);
    void Spawn(int count);
    float NextRandom(float min, float max);

    std::shared_ptr<const ParticleEffectData> data_;
    std::string loadedEffectPath_;
    bool loadedReduced_ = false;  // whether flashes were reduced when the effect file was read
    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool played_ = false;
    float runTime_ = 0.0f;   // seconds into the current run of emission
    float rateDebt_ = 0.0f;  // fractional particles owed by the rate
    std::uint64_t randomState_;
};

}  // namespace engine
