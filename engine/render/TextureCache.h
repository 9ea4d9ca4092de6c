#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/render/TextureSource.h"

struct SDL_Renderer;

namespace engine {

/// Loads sprite files under a content folder into textures of one SDL renderer and keeps them.
/// SVGs are rasterised at the first height they are drawn at within a bucket of heights, and
/// that picture serves every later height in the bucket, so a sprite that slowly grows reuses a
/// few rasterisations while one that keeps its size is drawn unscaled; PNGs load once as they are. A file that fails is
/// logged once, naming it, and then reads as null.
class TextureCache : public TextureSource {
public:
    /// Textures are made for `renderer` (not owned; it must outlive the cache).
    TextureCache(SDL_Renderer* renderer, std::filesystem::path contentDir);
    ~TextureCache() override;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    SDL_Texture* GetTexture(const std::string& contentPath, int pixelWidth, int pixelHeight) override;
    float AspectRatio(const std::string& contentPath) override;

    /// The rasterisation height used for an SVG drawn `pixelHeight` tall: the next step of
    /// 8, 12, 16, 24, 32, 48, 64, 96, ... (alternately ×1.5 and ×4/3), at most kMaxRasterHeight.
    static int BucketHeight(int pixelHeight);
    static constexpr int kMaxRasterHeight = 2048;

    const std::filesystem::path& ContentDir() const { return contentDir_; }
    /// Textures held right now, every SVG bucket counted.
    std::size_t TextureCount() const;
    /// Drops every texture and every remembered failure.
    void Clear();

private:
    struct FileEntry;

    FileEntry& Entry(const std::string& contentPath);
    void LoadFile(const std::string& contentPath, FileEntry& entry);
    SDL_Texture* Rasterise(const std::string& contentPath, FileEntry& entry, int bucketHeight, int pixelHeight);
    void Fail(const std::string& contentPath, FileEntry& entry, const std::string& reason);

    SDL_Renderer* renderer_;
    std::filesystem::path contentDir_;
    std::unordered_map<std::string, FileEntry> files_;
};

}  // namespace engine
