/*
 * Turns content paths into SDL textures and remembers the outcome by path. GetTexture answers from
 * textures_ or failed_, and otherwise has Load read a surface and upload it; AspectRatio shares
 * LoadSurface but needs no renderer. Textures belong to the current renderer and are destroyed
 * through Clear, while aspects_ and failed_ last until the content folder changes. No texture can
 * be had before SetRenderer.
 */
#include "engine/ui/FallbackTextures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/render/PictureLimits.h"

namespace engine {
namespace {

constexpr int kBucket = 64;

// Gives 64 for 1 to 64 and 128 for 65. It never gives 0, since LoadSurface takes 0 × 0 as a
// request for the SVG's own size.
int RoundUpToBucket(int pixels) { return std::max(1, (pixels + kBucket - 1) / kBucket) * kBucket; }

bool IsSvg(const std::string& path) { return path.size() >= 4 && path.compare(path.size() - 4, 4, ".svg") == 0; }

float AspectOf(const SDL_Surface& surface) {
    return surface.h > 0 ? static_cast<float>(surface.w) / static_cast<float>(surface.h) : 1.0f;
}

}  // namespace

FallbackTextures::FallbackTextures(std::filesystem::path contentFolder) : contentFolder_(std::move(contentFolder)) {}

FallbackTextures::~FallbackTextures() { Clear(); }

void FallbackTextures::SetRenderer(SDL_Renderer* renderer) {
    if (renderer == renderer_) return;
    // Must run while the old renderer still exists, since its textures die with it.
    Clear();
    renderer_ = renderer;
}

void FallbackTextures::SetContentFolder(std::filesystem::path contentFolder) {
    Clear();
    contentFolder_ = ContentFolder(std::move(contentFolder));
    // Paths are relative, so the same one may name another file in the new folder: its old shape
    // and any earlier failure no longer count.
    aspects_.clear();
    failed_.clear();
}

void FallbackTextures::Clear() {
    for (auto& [key, texture] : textures_) SDL_DestroyTexture(texture);
    textures_.clear();
}

SDL_Texture* FallbackTextures::GetTexture(const std::string& contentPath, int pixelWidth, int pixelHeight) {
    if (!renderer_ || contentPath.empty() || failed_.contains(contentPath)) return nullptr;
    // PNGs come in one size; only SVGs are worth keeping at several.
    const bool svg = IsSvg(contentPath);
    // An SVG asked for at 100 × 30 and at 120 × 60 shares the 128 × 64 entry; anything else is
    // keyed 0 × 0.
    const Key key{contentPath, svg ? RoundUpToBucket(pixelWidth) : 0, svg ? RoundUpToBucket(pixelHeight) : 0};
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    SDL_Texture* texture = Load(contentPath, std::get<1>(key), std::get<2>(key));
    if (texture) textures_[key] = texture;
    return texture;
}

SDL_Texture* FallbackTextures::Load(const std::string& contentPath, int width, int height) {
    if (contentFolder_.Empty()) {
        LogWarning("UI image: " + contentPath + " not loaded, the UI was given no content folder");
        failed_.insert(contentPath);
        return nullptr;
    }
    std::string problem;
    SDL_Surface* surface = LoadSurface(contentPath, width, height, problem);
    if (!surface) {
        LogWarning("UI image: cannot load " + contentFolder_.Display(contentPath) + ": " + problem);
        failed_.insert(contentPath);
        return nullptr;
    }
    // A picture that is not an SVG comes at its own size, so its ratio can be kept here; an SVG's
    // surface was made for the asked size.
    if (!IsSvg(contentPath)) aspects_[contentPath] = AspectOf(*surface);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    // The texture holds its own copy of the pixels, so the surface is freed before the check and
    // neither path leaks it.
    SDL_FreeSurface(surface);
    if (!texture) {
        LogWarning("UI image: cannot make a texture of " + contentFolder_.Display(contentPath) + ": " + SDL_GetError());
        failed_.insert(contentPath);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

float FallbackTextures::AspectRatio(const std::string& contentPath) {
    if (auto it = aspects_.find(contentPath); it != aspects_.end()) return it->second;
    if (contentPath.empty() || failed_.contains(contentPath)) return 1.0f;
    // An SVG's own size only shows when it is loaded unscaled.
    std::string unused;
    // A failure here is neither logged nor put in failed_, so GetTexture can still report it.
    SDL_Surface* natural = contentFolder_.Empty() ? nullptr : LoadSurface(contentPath, 0, 0, unused);
    if (!natural) return 1.0f;
    const float aspect = AspectOf(*natural);
    SDL_FreeSurface(natural);
    aspects_[contentPath] = aspect;
    return aspect;
}

SDL_Surface* FallbackTextures::LoadSurface(const std::string& contentPath, int width, int height,
                                           std::string& problem) const {
    const ContentLookup file = contentFolder_.Find(contentPath);
    if (!file.Ok()) {
        problem = file.problem;
        return nullptr;
    }
    if (!IsSvg(contentPath)) {
        SDL_Surface* surface = IMG_Load(file.path.c_str());
        if (!surface) problem = IMG_GetError();
        return surface;
    }
    // Checked before SDL_image sees it, as the renderer's own cache does (TextureCache).
    std::string source;
    SvgFacts declared;
    // An empty problem means no objection so far: each check runs only when those before it
    // passed, and decoding starts only after the last.
    problem = ReadPictureFile(file.path, source);
    if (problem.empty()) problem = SvgSourceProblem(source, declared);
    // At 0 × 0 the raster takes the SVG's declared size, so the limits are checked against that.
    if (problem.empty() && width == 0 && height == 0)
        problem = RasterSizeProblem(declared, declared.width, declared.height);
    if (problem.empty()) problem = RasterSizeProblem(declared, width, height);
    if (!problem.empty()) return nullptr;
    // The stream reads source in place, so source must outlive the decoding; the loader leaves the
    // stream open, hence the close below.
    SDL_RWops* data = SDL_RWFromConstMem(source.data(), static_cast<int>(source.size()));
    SDL_Surface* surface = data ? IMG_LoadSizedSVG_RW(data, width, height) : nullptr;
    if (data) SDL_RWclose(data);
    if (!surface) problem = IMG_GetError();
    return surface;
}

}  // namespace engine
