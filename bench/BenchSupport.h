#pragma once

// What the frame benchmarks share: counting the sea creatures a busy stretch keeps alive, the
// rate of simulated play, and the pixel work of a frame done bare, without the engine.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Entity.h"
#include "engine/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteBatch.h"

namespace bench_support {

/// Whether `e` is one of the creatures the spawner sends.
inline bool IsSeaCreature(const engine::Entity& e) {
    return e.Name() == "Barracuda" || e.Name() == "Shark" || e.Name() == "SharkBB";
}

/// How many of the spawner's creatures `scene` holds now.
inline int SeaCreatures(const engine::Scene& scene) {
    int count = 0;
    for (const auto& e : scene.Entities()) count += IsSeaCreature(*e) ? 1 : 0;
    return count;
}

/// A cheap player that keeps the swimmer about the middle of the water: it holds while the
/// swimmer is above it. Its own cost stays out of the frame being measured.
class MiddleKeeper : public engine::InputSource {
public:
    void Follow(const engine::Entity* swimmer) { swimmer_ = swimmer; }
    std::vector<engine::InputEvent> Poll(std::uint64_t) override {
        const bool hold = swimmer_ && swimmer_->Position().y > 0.0f;
        if (hold == holding_) return {};
        holding_ = hold;
        engine::InputEvent event;
        event.type = hold ? engine::InputEvent::Type::MouseDown : engine::InputEvent::Type::MouseUp;
        return {event};
    }

private:
    const engine::Entity* swimmer_ = nullptr;
    bool holding_ = false;
};

/// Seconds of play simulated per second of the benchmark, when every iteration is one frame of
/// `frameSeconds`.
inline benchmark::Counter PlaySecondsPerSecond(const benchmark::State& state, float frameSeconds) {
    return benchmark::Counter(static_cast<double>(state.iterations()) * frameSeconds, benchmark::Counter::kIsRate);
}

/// The quads the renderer drew in its last frame, issued straight to SDL into the surface it
/// drew them on (the window for the software renderer, else the reference frame then scaled into
/// the window), from the last one that covers the whole frame, as the renderer skips what lies
/// under it: the pixel work alone, without the engine around it.
inline void DrawQuadsBare(engine::Renderer& renderer, const std::vector<engine::SpriteDraw>& draws) {
    SDL_Renderer* sdl = renderer.NativeRenderer();
    const bool direct = renderer.DrawsAtWindowSize();
    SDL_SetRenderTarget(sdl, direct ? nullptr : renderer.FrameTexture());
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(sdl, &width, &height);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    std::size_t first = 0;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        const SDL_FRect& d = draws[i].destination;
        if (d.x <= 0.0f && d.y <= 0.0f && d.x + d.w >= static_cast<float>(width) &&
            d.y + d.h >= static_cast<float>(height) && draws[i].color.a == 255)
            first = i;
    }
    for (std::size_t i = first; i < draws.size(); ++i) {
        const engine::SpriteDraw& d = draws[i];
        SDL_SetTextureColorMod(d.texture, d.color.r, d.color.g, d.color.b);
        SDL_SetTextureAlphaMod(d.texture, d.color.a);
        if (d.angle == 0.0 && d.flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(sdl, d.texture, nullptr, &d.destination);
        else
            SDL_RenderCopyExF(sdl, d.texture, nullptr, &d.destination, d.angle, nullptr, d.flip);
    }
    if (!direct) {
        SDL_SetRenderTarget(sdl, nullptr);
        SDL_RenderClear(sdl);
        const glm::ivec2 window = renderer.WindowSize();
        const SDL_FRect whole{0, 0, static_cast<float>(window.x), static_cast<float>(window.y)};
        SDL_RenderCopyF(sdl, renderer.FrameTexture(), nullptr, &whole);
    }
    SDL_RenderPresent(sdl);
}

}  // namespace bench_support
