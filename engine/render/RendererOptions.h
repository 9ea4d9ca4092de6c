#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// How Renderer::Create sets up the window and the drawing back end.
struct RendererOptions {
    /// No real display: the caller has set SDL_VIDEODRIVER=offscreen before initialising SDL
    /// video; the window still exists and is drawn by the software renderer.
    bool headless = false;
    int windowWidth = 450;
    int windowHeight = 750;
    bool resizable = true;
    /// Wait for the display's refresh when presenting (windowed only).
    bool vsync = true;
    /// The window's title bar text.
    std::string title;
    /// Where sprite, material and effect paths are found.
    std::filesystem::path contentDir;
};

}  // namespace engine
