#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// Which drawing back end to use.
enum class RendererChoice {
    Auto,     // the GPU, unless its OpenGL turns out to be a software rasteriser; software headless
    Gpu,      // SDL's accelerated renderer whatever it runs on (software if there is none)
    Software  // SDL's software renderer
};

/// How Renderer::Create sets up the window and the drawing back end.
struct RendererOptions {
    /// No real display: the caller has set SDL_VIDEODRIVER=offscreen before initialising SDL
    /// video; the window still exists and is drawn by the software renderer.
    bool headless = false;
    int windowWidth = 450;
    int windowHeight = 750;
    bool resizable = true;
    /// Draw at the display's own pixels where they are finer than the window's units (a phone's
    /// browser); the window keeps its size in those units, and input stays in them.
    bool highDpi = false;
    /// Wait for the display's refresh when presenting (GPU only; see Renderer::HasVsync).
    bool vsync = true;
    RendererChoice choice = RendererChoice::Auto;
    /// The window's title bar text.
    std::string title;
    /// Where rasterised pictures are kept between runs (TextureCache::SetRasterFolder); empty:
    /// nowhere.
    std::filesystem::path rasterFolder;
    /// Where sprite, material and effect paths are found.
    std::filesystem::path contentDir;
};

}  // namespace engine
