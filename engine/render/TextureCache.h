#pragma once

#include <SDL_pixels.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/TextureSource.h"
#include "engine/settings/ContentRoot.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

/// Loads sprite files under a content folder into textures of one SDL renderer and keeps them.
/// SVGs are rasterised at exactly the size they are drawn, mirrored as drawn, so drawing one is
/// a plain copy; a picture drawn at many sizes (one that grows or shrinks) gets a few exact
/// rasters per bucket of heights and then reuses the nearest, stretched. Each raster is cut
/// into the pieces that hold anything, fully opaque bands apart (TextureSource.h). PNGs load
/// once as they are. A file that fails is logged once, naming it, and then reads as null.
class TextureCache : public TextureSource {
public:
    /// Textures are made for `renderer` (not owned; it must outlive the cache). Opaque pieces
    /// are kept in `opaqueFormat`, best the format of the surface drawn to, so copying them is a
    /// plain memory copy.
    TextureCache(SDL_Renderer* renderer, std::filesystem::path contentDir,
                 Uint32 opaqueFormat = SDL_PIXELFORMAT_ARGB8888);
    ~TextureCache() override;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The whole picture as one texture, unmirrored, at exactly the size asked (within the
    /// per-bucket limit), for drawers that cut or tint it themselves.
    SDL_Texture* GetTexture(const std::string& contentPath, int pixelWidth, int pixelHeight) override;
    float AspectRatio(const std::string& contentPath) override;
    const Raster* GetRaster(const std::string& contentPath, int pixelWidth, int pixelHeight,
                            SDL_RendererFlip mirror) override;

    /// The bucket of heights an SVG drawn `pixelHeight` tall falls in: the next step of
    /// 8, 12, 16, 24, 32, 48, 64, 96, ... (alternately ×1.5 and ×4/3), at most kMaxRasterHeight.
    static int BucketHeight(int pixelHeight);
    static constexpr int kMaxRasterHeight = 2048;
    static constexpr int kMaxRasterWidth = 4096;
    /// Exact sizes rasterised per bucket (and mirroring) before the nearest one is reused.
    /// A picture placed on whole pixels by its edges is one of two widths and two heights as it
    /// moves by fractions of a pixel: all four stay exact copies.
    static constexpr std::size_t kExactSizesPerBucket = 4;

    /// Keeps every SVG raster made from now on in `folder` (made if missing), keyed by the
    /// file's content and the size, and reads it back from there instead of rasterising again,
    /// in this run or a later one. Empty: no folder.
    void SetRasterFolder(std::filesystem::path folder);
    /// Rasters read back from the folder and rasters made, since the cache was made.
    std::size_t RastersRead() const { return rastersRead_; }
    std::size_t RastersMade() const { return rastersMade_; }

    const std::filesystem::path& ContentDir() const { return content_.Root(); }
    /// Textures held right now, every piece counted.
    std::size_t TextureCount() const;
    /// Drops every texture and every remembered failure.
    void Clear();

private:
    struct RasterKey {
        int width;
        int height;
        int mirror;
        bool operator==(const RasterKey&) const = default;
    };
    struct RasterKeyHash {
        std::size_t operator()(const RasterKey& k) const {
            return (static_cast<std::size_t>(k.width) * 8191u + static_cast<std::size_t>(k.height)) * 4u +
                   static_cast<std::size_t>(k.mirror);
        }
    };
    struct CachedRaster {
        Raster raster;
        SDL_Texture* whole = nullptr;  // the uncut picture, made when GetTexture asks for it
    };
    struct FileEntry;

    FileEntry& Entry(const std::string& contentPath);
    void LoadFile(const std::string& contentPath, FileEntry& entry);
    CachedRaster* FindOrMake(const std::string& contentPath, FileEntry& entry, int width, int height, int mirror);
    SDL_Surface* Rasterise(const std::string& contentPath, FileEntry& entry, int width, int height);
    SDL_Surface* RasteriseExact(const std::string& contentPath, FileEntry& entry, int width, int height, int mirror);
    bool Cut(SDL_Surface* surface, Raster& raster);
    SDL_Texture* MakeTexture(SDL_Surface* surface, bool opaque);
    void Fail(const std::string& contentPath, FileEntry& entry, const std::string& reason);

    SDL_Renderer* renderer_;
    ContentFolder content_;
    Uint32 opaqueFormat_;
    std::filesystem::path rasterFolder_;
    std::size_t rastersRead_ = 0;
    std::size_t rastersMade_ = 0;
    std::unordered_map<std::string, FileEntry> files_;
};

}  // namespace engine
