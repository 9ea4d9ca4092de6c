/*
 * Writes text files and generated PNGs below a folder it owns through a ScratchFolder, creating
 * missing parent folders on the way. The methods are const because they change the disk, not the
 * object. ScratchFolder cannot be copied, so neither can this class, and its files last only as
 * long as it does.
 */
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace testing_support {

/// A content folder of its own under the system's temporary folder, removed afterwards.
class TempContent {
public:
    const std::filesystem::path& Root() const { return folder_.Path(); }
    /// How load messages name `relative`.
    std::string Display(const std::string& relative) const { return Root().filename().string() + "/" + relative; }

    void Write(const std::string& contentPath, const std::string& text) const { WriteText(contentPath, text); }
    void WriteText(const std::string& contentPath, const std::string& text) const {
        // contentPath must be relative: with an absolute right-hand side, the path operator drops
        // Root() and the file would land outside the folder.
        const auto file = Root() / contentPath;
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps line endings exactly as given. The temporary stream closes at the end
        // of this statement, so the file can be read as soon as the call returns; an existing file
        // is replaced.
        std::ofstream(file, std::ios::binary) << text;
    }

    /// A PNG of `width` × `height` whose pixel (x, y) is `colorAt(x, y)`.
    void WritePng(const std::string& contentPath, int width, int height,
                  const std::function<SDL_Color(int, int)>& colorAt) const {
        const auto file = Root() / contentPath;
        std::filesystem::create_directories(file.parent_path());
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        // A failed ASSERT returns from this function only, which therefore has to be void; the
        // caller carries on.
        ASSERT_NE(surface, nullptr);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const SDL_Color c = colorAt(x, y);
                // Rows are pitch bytes apart, which may be more than width * 4. Pixel (2, 1)
                // starts at pitch + 8.
                auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
                Uint32 pixel = SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a);
                std::memcpy(row + x * 4, &pixel, 4);
            }
        ASSERT_EQ(IMG_SavePNG(surface, file.string().c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
    }
    void WriteSolidPng(const std::string& contentPath, int width, int height, SDL_Color color) const {
        WritePng(contentPath, width, height, [color](int, int) { return color; });
    }

private:
    // The name becomes part of the folder's, as in "tiderun-content-812-0", which Display() puts
    // before a relative path.
    ScratchFolder folder_{"content"};
};

}  // namespace testing_support
