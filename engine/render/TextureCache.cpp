#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/Log.h"

namespace engine {

struct TextureCache::FileEntry {
    bool loaded = false;
    bool failed = false;
    bool isSvg = false;
    float aspect = 1.0f;
    std::string svgSource;                          // the file's text, rasterised again for each bucket
    SDL_Texture* natural = nullptr;                 // PNGs: the one texture
    std::unordered_map<int, SDL_Texture*> buckets;  // SVGs: by rasterised height
};

namespace {

bool HasSvgExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

bool ReadWholeFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Whether the root <svg> tag gives the picture a size. SDL_image rejects a picture without one
// only after parsing it, and keeps the parse; asking first avoids that and names the problem.
bool SvgDeclaresSize(const std::string& source) {
    const std::size_t open = source.find("<svg");
    if (open == std::string::npos) return false;
    const std::size_t close = source.find('>', open);
    const std::string tag = source.substr(open, close == std::string::npos ? std::string::npos : close - open);
    return tag.find("viewBox") != std::string::npos ||
           (tag.find(" width") != std::string::npos && tag.find(" height") != std::string::npos);
}

SDL_Surface* RasteriseSvg(const std::string& source, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(source.data(), static_cast<int>(source.size()));
    if (!rw) return nullptr;
    // A width of 0 keeps the image's aspect; a height of 0 as well gives its natural size.
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, 0, height);
    SDL_RWclose(rw);
    return surface;
}

SDL_Texture* MakeTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::filesystem::path contentDir)
    : renderer_(renderer), contentDir_(std::move(contentDir)) {}

TextureCache::~TextureCache() { Clear(); }

int TextureCache::BucketHeight(int pixelHeight) {
    int step = 8;
    bool half = true;  // next step is ×1.5, then ×4/3: 8, 12, 16, 24, 32, ...
    while (step < pixelHeight && step < kMaxRasterHeight) {
        step = half ? step * 3 / 2 : step * 4 / 3;
        half = !half;
    }
    return std::min(step, kMaxRasterHeight);
}

std::size_t TextureCache::TextureCount() const {
    std::size_t count = 0;
    for (const auto& [path, entry] : files_) count += (entry.natural ? 1 : 0) + entry.buckets.size();
    return count;
}

void TextureCache::Clear() {
    for (auto& [path, entry] : files_) {
        if (entry.natural) SDL_DestroyTexture(entry.natural);
        for (auto& [height, texture] : entry.buckets) SDL_DestroyTexture(texture);
    }
    files_.clear();
}

TextureCache::FileEntry& TextureCache::Entry(const std::string& contentPath) {
    FileEntry& entry = files_[contentPath];
    if (!entry.loaded) {
        entry.loaded = true;
        LoadFile(contentPath, entry);
    }
    return entry;
}

void TextureCache::LoadFile(const std::string& contentPath, FileEntry& entry) {
    if (contentDir_.empty()) return Fail(contentPath, entry, "the renderer was given no content folder");
    const std::filesystem::path file = contentDir_ / contentPath;
    entry.isSvg = HasSvgExtension(contentPath);
    if (entry.isSvg) {
        if (!ReadWholeFile(file, entry.svgSource)) return Fail(contentPath, entry, "cannot read " + file.string());
        if (!SvgDeclaresSize(entry.svgSource))
            return Fail(contentPath, entry, "its root <svg> needs a viewBox or a width and a height");
        // The natural size gives the aspect; that rasterisation is not kept.
        SDL_Surface* surface = RasteriseSvg(entry.svgSource, 0);
        if (!surface || surface->w <= 0 || surface->h <= 0) {
            if (surface) SDL_FreeSurface(surface);
            return Fail(contentPath, entry, std::string("not a drawable SVG: ") + IMG_GetError());
        }
        entry.aspect = static_cast<float>(surface->w) / static_cast<float>(surface->h);
        SDL_FreeSurface(surface);
        return;
    }
    SDL_Surface* surface = IMG_Load(file.string().c_str());
    if (!surface) return Fail(contentPath, entry, IMG_GetError());
    entry.aspect = surface->h > 0 ? static_cast<float>(surface->w) / static_cast<float>(surface->h) : 1.0f;
    entry.natural = MakeTexture(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!entry.natural) Fail(contentPath, entry, std::string("cannot make a texture: ") + SDL_GetError());
}

void TextureCache::Fail(const std::string& contentPath, FileEntry& entry, const std::string& reason) {
    entry.failed = true;
    entry.aspect = 1.0f;
    LogWarning("sprite " + contentPath + " cannot be loaded (" + reason + "); it draws as nothing");
}

SDL_Texture* TextureCache::GetTexture(const std::string& contentPath, int pixelWidth, int pixelHeight) {
    if (contentPath.empty()) return nullptr;
    FileEntry& entry = Entry(contentPath);
    if (entry.failed) return nullptr;
    if (!entry.isSvg) return entry.natural;
    // Rasterise tall enough for both requested sides, given the image's own aspect.
    const float widthAsHeight = entry.aspect > 0.0f ? static_cast<float>(pixelWidth) / entry.aspect : 0.0f;
    const int needed = static_cast<int>(std::ceil(std::max(static_cast<float>(pixelHeight), widthAsHeight)));
    const int bucket = BucketHeight(std::max(needed, 1));
    auto found = entry.buckets.find(bucket);
    if (found != entry.buckets.end()) return found->second;
    // The first size asked for in a bucket is rasterised exactly: most sprites never change
    // size, and a picture drawn at its own size takes the software renderer's fast unscaled
    // copy. Later sizes in the same bucket reuse it, so a slowly scaling sprite does not
    // rasterise every frame.
    return Rasterise(contentPath, entry, bucket, std::clamp(needed, 1, kMaxRasterHeight));
}

SDL_Texture* TextureCache::Rasterise(const std::string& contentPath, FileEntry& entry, int bucketHeight,
                                     int pixelHeight) {
    SDL_Surface* surface = RasteriseSvg(entry.svgSource, pixelHeight);
    if (!surface) {
        Fail(contentPath, entry, std::string("cannot rasterise: ") + IMG_GetError());
        return nullptr;
    }
    SDL_Texture* texture = MakeTexture(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture) {
        Fail(contentPath, entry, std::string("cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    entry.buckets.emplace(bucketHeight, texture);
    return texture;
}

float TextureCache::AspectRatio(const std::string& contentPath) {
    if (contentPath.empty()) return 1.0f;
    return Entry(contentPath).aspect;
}

}  // namespace engine
