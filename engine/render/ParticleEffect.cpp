/*
 * Runs one emitter: it moves and ages live particles, lets out new ones as the effect data says,
 * and batches the visible ones for drawing. OnFrame drives Simulate, which runs Age and then Emit;
 * Emit cuts the step where a run ends, EmitWithin works out what each piece owes, and Spawn adds
 * it to particles_. DrawWorld only reads that list. Simulate and DrawWorld return at once while
 * data_ is null.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Time.h"
#include "engine/render/RenderContent.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/TextureSource.h"
#include "engine/render/WorldView.h"

namespace engine {
namespace {

Uint8 ToByte(float channel) { return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

// Effects draw from their own generator, seeded by creation order: the look of a blast never
// shifts the game's shared random sequence, and runs still repeat exactly.
float ParticleEffect::NextRandom(float min, float max) {
    randomState_ += 0x9E3779B97F4A7C15ull;  // splitmix64
    std::uint64_t z = randomState_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits over 2^24 fit a float exactly, so `unit` stays below 1.
    const float unit = static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
    return min + (max - min) * unit;
}

void ParticleEffect::OnCreate() {
    randomState_ = CreationNumber() * 0x2545F4914F6CDD1Dull + 1;
    LoadEffect();
    if (PlayOnCreate) Play();
}

void ParticleEffect::OnEnable() { Show(GetEngine().Find<Renderer>()); }

void ParticleEffect::OnDisable() { Hide(); }

void ParticleEffect::OnFrame() {
    Simulate(Time::Delta());
    // Nothing is playing before the first start either, so played_ keeps an entity whose effect
    // never started.
    if (RemoveWhenDone && played_ && !IsPlaying() && !GetEntity().IsBeingRemoved()) GetEntity().Remove();
}

void ParticleEffect::LoadEffect() {
    // Noted even when no data results, so Play loads again only once the path or the flash setting
    // differs.
    loadedEffectPath_ = Effect.path;
    RenderContent& content = RenderContent::For(GetEngine());
    loadedReduced_ = content.FlashesReduced();
    data_ = Effect.Empty() ? nullptr : content.GetEffect(Effect.path);
    if (data_) particles_.reserve(static_cast<std::size_t>(data_->maxParticles));
}

void ParticleEffect::SetEffect(const std::string& contentPath) {
    Effect.path = contentPath;
    emitting_ = false;
    LoadEffect();
}

void ParticleEffect::SetEffectData(std::shared_ptr<const ParticleEffectData> data) {
    data_ = std::move(data);
    // With both paths cleared alike, Play sees no change of path and keeps the data given here.
    Effect.path.clear();
    loadedEffectPath_.clear();
    emitting_ = false;
    if (data_) particles_.reserve(static_cast<std::size_t>(data_->maxParticles));
}

void ParticleEffect::Play() {
    if (Effect.path != loadedEffectPath_ ||
        (!Effect.Empty() && loadedReduced_ != RenderContent::For(GetEngine()).FlashesReduced()))
        LoadEffect();
    if (!data_) return;
    // Playing an effect that is still emitting changes nothing: the swimmer's death effect is
    // played in every frame while it is dead and must not restart its burst each time.
    if (emitting_) return;
    emitting_ = true;
    played_ = true;
    runTime_ = 0.0f;
    rateDebt_ = 0.0f;
}

void ParticleEffect::Stop() { emitting_ = false; }

void ParticleEffect::Simulate(float seconds) {
    if (seconds <= 0.0f || !data_) return;
    // Ageing first frees places under the cap for this step's births, and new particles are first
    // drawn at age 0.
    Age(seconds);
    if (emitting_) Emit(seconds);
}

void ParticleEffect::Age(float seconds) {
    const float gravity = data_->gravity;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            // `i` stays put, as this slot now holds a particle not yet aged in this step.
            p = particles_.back();  // order among particles does not show: swap out the dead
            particles_.pop_back();
            continue;
        }
        p.velocity.y += gravity * seconds;
        p.position += p.velocity * seconds;
        ++i;
    }
}

// Lets out what the run owes between runTime_ and runTime_ + seconds; a looping effect wraps
// to the start of a new run, a one-shot effect stops emitting at the end of its run.
void ParticleEffect::Emit(float seconds) {
    const float duration = data_->duration;
    float left = seconds;
    // Looping with duration 0.5, runTime_ 0.4 and a step of 0.3: the first pass covers 0.4 to 0.5
    // and wraps, the second covers 0 to 0.2. Each full run must use up time for this to end, so
    // the duration has to be above 0.
    while (emitting_ && left > 0.0f) {
        const float from = runTime_;
        const float to = std::min(from + left, duration);
        const bool runEnds = from + left >= duration;
        EmitWithin(from, to, runEnds);
        left -= to - from;
        runTime_ = to;
        if (!runEnds) break;
        if (data_->looping)
            runTime_ = 0.0f;
        else
            emitting_ = false;
    }
}

void ParticleEffect::EmitWithin(float from, float to, bool includeEnd) {
    for (const ParticleBurst& burst : data_->bursts) {
        // A burst exactly at `to` waits for the next piece, which starts there, so it goes out
        // once. The last piece of a run has no such successor and takes its end in.
        const bool due = burst.time >= from && (burst.time < to || (includeEnd && burst.time <= to));
        if (due) Spawn(burst.count);
    }
    rateDebt_ += data_->rate * (to - from);
    // Fractions carry over: rate 20 with steps of 0.016 s adds 0.32 a step, so the fourth reaches
    // 1.28, lets out one and keeps 0.28. The debt is paid before Spawn applies the cap, so
    // particles refused there are not made up later.
    const int owed = SaturatingInt(rateDebt_);
    rateDebt_ -= static_cast<float>(owed);
    Spawn(owed);
}

void ParticleEffect::Spawn(int count) {
    const ParticleEffectData& d = *data_;
    // Goes negative when live particles kept from an earlier effect exceed the new cap; the loop
    // then adds none.
    count = std::min(count, d.maxParticles - static_cast<int>(particles_.size()));
    const Vec3 origin = GetEntity().Position();
    const Vec2 start = d.space == ParticleSpace::World ? Vec2(origin.x, origin.y) : Vec2(0.0f, 0.0f);
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = start;
        // Direction 90 with spread 60 gives 60 to 120 degrees. Angle, speed and lifetime are drawn
        // in this order; changing it changes the look of every repeated run.
        const float angle = glm::radians(d.direction + NextRandom(-0.5f, 0.5f) * d.spread);
        p.velocity = Vec2(std::cos(angle), std::sin(angle)) * NextRandom(d.speed.x, d.speed.y);
        p.lifetime = NextRandom(d.lifetime.x, d.lifetime.y);
        particles_.push_back(p);
    }
}

Vec2 ParticleEffect::WorldPosition(const Particle& particle) const {
    if (!data_ || data_->space == ParticleSpace::World) return particle.position;
    const Vec3 origin = GetEntity().Position();
    return Vec2(origin.x, origin.y) + particle.position;
}

DrawKey ParticleEffect::GetDrawKey() const { return {GetEntity().Position().z, Order}; }

void ParticleEffect::DrawWorld(const WorldView& view, TextureSource& textures, SpriteBatch& batch) {
    if (!data_ || particles_.empty()) return;
    const ParticleEffectData& d = *data_;
    const float aspect = textures.AspectRatio(d.sprite);
    // One rasterisation for the largest particle serves them all.
    const float tallest = std::max(d.size.x, d.size.y) * view.pixelsPerUnit;
    SDL_Texture* texture = textures.GetTexture(d.sprite, SaturatingCeil(tallest * aspect), SaturatingCeil(tallest));
    if (!texture) return;
    const Vec2 offset = d.space == ParticleSpace::Local ? Vec2(GetEntity().Position()) : Vec2(0.0f);
    for (const Particle& p : particles_) {
        // Age has removed particles that reached their lifetime, so `t` stays below 1 and Mix
        // needs no clamp.
        const float t = p.age / p.lifetime;
        const float height = (d.size.x + (d.size.y - d.size.x) * t) * view.pixelsPerUnit;
        const Color color = Mix(d.startColor, d.endColor, t);
        if (height < 0.01f || color.a <= 0.0f) continue;
        const Vec2 centre = view.ToScreen(p.position + offset);
        const float width = height * aspect;
        if (!view.Overlaps(centre, 0.5f * std::max(width, height))) continue;
        SpriteDraw draw;
        draw.texture = texture;
        draw.destination = {centre.x - width * 0.5f, centre.y - height * 0.5f, width, height};
        draw.color = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
        batch.Add(draw);
    }
}

}  // namespace engine
