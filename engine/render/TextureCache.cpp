#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "engine/Log.h"
#include "engine/render/PictureLimits.h"

namespace engine {

struct TextureCache::FileEntry {
    bool loaded = false;
    bool failed = false;
    bool isSvg = false;
    float aspect = 1.0f;
    SvgFacts svg;                    // its declared size and shapes
    std::string svgSource;           // the file's text, rasterised again for each size
    std::uint64_t sourceHash = 0;    // names its rasters in the raster folder
    SDL_Texture* natural = nullptr;  // PNGs: the one texture
    Raster naturalRaster;            // PNGs: that texture as one piece
    std::unordered_map<RasterKey, CachedRaster, RasterKeyHash> rasters;
    std::unordered_map<int, std::vector<RasterKey>> sizesInBucket;  // by bucket and mirroring
};

namespace {

// Rows of nothing shorter than this do not split a picture into pieces: every piece is a copy
// of its own, and a scatter of small gaps is cheaper drawn than counted.
constexpr int kMinGapRows = 8;
// Fully opaque bands thinner than this are drawn with the blended rows around them.
constexpr int kMinOpaqueRows = 16;
// More pieces than this and the picture is kept as one trimmed piece.
constexpr std::size_t kMaxPieces = 12;

bool HasSvgExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

SDL_Surface* RasteriseSvg(const std::string& source, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(source.data(), static_cast<int>(source.size()));
    if (!rw) return nullptr;
    // A width of 0 keeps the image's aspect; a height of 0 as well gives its natural size.
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, 0, height);
    SDL_RWclose(rw);
    return surface;
}

struct SurfaceOwner {
    SDL_Surface* surface;
    ~SurfaceOwner() {
        if (surface) SDL_FreeSurface(surface);
    }
    SDL_Surface* Release() { return std::exchange(surface, nullptr); }
};

Uint32* Row(SDL_Surface* surface, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                     static_cast<std::ptrdiff_t>(y) * surface->pitch);
}

void MirrorInPlace(SDL_Surface* surface, int mirror) {
    if (mirror & SDL_FLIP_HORIZONTAL)
        for (int y = 0; y < surface->h; ++y) std::reverse(Row(surface, y), Row(surface, y) + surface->w);
    if (mirror & SDL_FLIP_VERTICAL)
        for (int top = 0, bottom = surface->h - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(Row(surface, top), Row(surface, top) + surface->w, Row(surface, bottom));
}

// What one row of an ARGB8888 picture holds.
struct RowContent {
    int first = -1;  // first and last pixel with any alpha; -1 for an empty row
    int last = -1;
    bool opaque = false;  // every pixel of the row fully opaque
};

RowContent Scan(SDL_Surface* surface, int y) {
    RowContent row;
    const Uint32* pixel = Row(surface, y);
    bool opaque = true;
    for (int x = 0; x < surface->w; ++x) {
        const Uint32 alpha = pixel[x] >> 24;
        if (alpha != 0) {
            if (row.first < 0) row.first = x;
            row.last = x;
        }
        opaque = opaque && alpha == 255;
    }
    row.opaque = opaque;
    return row;
}

// A run of rows kept as one piece.
struct Band {
    int top = 0;
    int bottom = 0;  // one past the last row
    int left = 0;
    int right = 0;  // one past the last column
    bool opaque = false;
};

// Splits the picture into bands: rows with nothing are dropped where the gap is worth a copy,
// fully opaque runs become bands of their own, and each band is trimmed to what it holds.
std::vector<Band> FindBands(SDL_Surface* surface) {
    std::vector<Band> bands;
    int gap = 0;
    for (int y = 0; y < surface->h; ++y) {
        const RowContent row = Scan(surface, y);
        if (row.first < 0) {
            ++gap;
            continue;
        }
        Band* last = bands.empty() ? nullptr : &bands.back();
        const bool joins = last && last->opaque == row.opaque && (gap == 0 || (!row.opaque && gap < kMinGapRows));
        if (joins) {
            last->bottom = y + 1;
            last->left = std::min(last->left, row.first);
            last->right = std::max(last->right, row.last + 1);
        } else {
            bands.push_back({y, y + 1, row.first, row.last + 1, row.opaque});
        }
        gap = 0;
    }
    // Thin opaque bands go back among the blended rows they sit in.
    for (Band& band : bands)
        if (band.opaque && band.bottom - band.top < kMinOpaqueRows) band.opaque = false;
    std::vector<Band> merged;
    for (const Band& band : bands) {
        Band* last = merged.empty() ? nullptr : &merged.back();
        if (last && !last->opaque && !band.opaque && band.top - last->bottom < kMinGapRows) {
            last->bottom = band.bottom;
            last->left = std::min(last->left, band.left);
            last->right = std::max(last->right, band.right);
        } else {
            merged.push_back(band);
        }
    }
    if (merged.size() > kMaxPieces) {
        Band all = merged.front();
        for (const Band& band : merged) {
            all.bottom = band.bottom;
            all.left = std::min(all.left, band.left);
            all.right = std::max(all.right, band.right);
            all.opaque = all.opaque && band.opaque;
        }
        merged = {all};
    }
    return merged;
}

// FNV-1a: stable from run to run and build to build, unlike std::hash.
std::uint64_t HashOf(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// A raster file: this header, then width × height ARGB8888 pixels, row by row.
struct RasterFileHeader {
    char magic[4] = {'T', 'R', 'R', '1'};
    std::int32_t width = 0;
    std::int32_t height = 0;
};

std::filesystem::path RasterFile(const std::filesystem::path& folder, std::uint64_t hash, int width, int height) {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.argb", static_cast<unsigned long long>(hash), width, height);
    return folder / name;
}

// Null when the file is missing or is not a raster of that size (a torn or foreign file is
// simply made again).
SDL_Surface* ReadRaster(const std::filesystem::path& file, int width, int height) {
    std::ifstream in(file, std::ios::binary);
    RasterFileHeader header;
    RasterFileHeader read;
    if (!in || !in.read(reinterpret_cast<char*>(&read), sizeof read)) return nullptr;
    if (!std::equal(std::begin(read.magic), std::end(read.magic), std::begin(header.magic)) || read.width != width ||
        read.height != height)
        return nullptr;
    SurfaceOwner surface{SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!surface.surface) return nullptr;
    const auto rowBytes = static_cast<std::streamsize>(width) * 4;
    if (surface.surface->pitch == rowBytes) {
        if (!in.read(static_cast<char*>(surface.surface->pixels), rowBytes * height)) return nullptr;
    } else {
        for (int y = 0; y < height; ++y)
            if (!in.read(reinterpret_cast<char*>(Row(surface.surface, y)), rowBytes)) return nullptr;
    }
    if (in.peek() != std::ifstream::traits_type::eof()) return nullptr;
    return surface.Release();
}

// Written to a file of its own and renamed into place, so a reader in another game never sees
// half a raster.
void WriteRaster(const std::filesystem::path& file, SDL_Surface* surface) {
    std::filesystem::path partial = file;
    partial += "." + std::to_string(SDL_GetTicks64()) + "-" +
               std::to_string(reinterpret_cast<std::uintptr_t>(surface)) + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        RasterFileHeader header;
        header.width = surface->w;
        header.height = surface->h;
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        for (int y = 0; y < surface->h; ++y)
            out.write(reinterpret_cast<const char*>(Row(surface, y)), static_cast<std::streamsize>(surface->w) * 4);
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, file, error);
    if (error) std::filesystem::remove(partial, error);
}

}  // namespace

void TextureCache::SetRasterFolder(std::filesystem::path folder) {
    rasterFolder_ = std::move(folder);
    if (rasterFolder_.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(rasterFolder_, error);
    if (error) {
        LogWarning("the raster cache " + rasterFolder_.string() + " cannot be made (" + error.message() +
                   "); pictures are rasterised every run");
        rasterFolder_.clear();
    }
}

TextureCache::TextureCache(SDL_Renderer* renderer, std::filesystem::path contentDir, Uint32 opaqueFormat)
    : renderer_(renderer), content_(std::move(contentDir)), opaqueFormat_(opaqueFormat) {}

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
    for (const auto& [path, entry] : files_) {
        count += entry.natural ? 1 : 0;
        for (const auto& [key, cached] : entry.rasters) count += cached.raster.pieces.size() + (cached.whole ? 1 : 0);
    }
    return count;
}

void TextureCache::Clear() {
    for (auto& [path, entry] : files_) {
        if (entry.natural) SDL_DestroyTexture(entry.natural);
        for (auto& [key, cached] : entry.rasters) {
            for (RasterPiece& piece : cached.raster.pieces) SDL_DestroyTexture(piece.texture);
            if (cached.whole) SDL_DestroyTexture(cached.whole);
        }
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
    if (content_.Empty()) return Fail(contentPath, entry, "the renderer was given no content folder");
    const ContentLookup found = content_.Find(contentPath);
    if (!found.Ok()) return Fail(contentPath, entry, found.problem);
    const std::filesystem::path& file = found.path;
    entry.isSvg = HasSvgExtension(contentPath);
    if (entry.isSvg) {
        // Everything SDL_image's rasteriser would choke on, or take too long over, is refused
        // before it sees the picture; a size of 0 or infinity would also leak its parse there.
        if (std::string problem = ReadPictureFile(file, entry.svgSource); !problem.empty())
            return Fail(contentPath, entry, problem);
        if (std::string problem = SvgSourceProblem(entry.svgSource, entry.svg); !problem.empty())
            return Fail(contentPath, entry, problem);
        entry.sourceHash = HashOf(entry.svgSource);
        // Rasterising a picture just to learn its aspect costs as much as drawing it.
        if (const auto aspect = SvgDeclaredAspect(entry.svgSource)) {
            entry.aspect = *aspect;
            return;
        }
        // Else the natural size gives the aspect; that rasterisation is not kept.
        if (std::string problem = RasterSizeProblem(entry.svg, entry.svg.width, entry.svg.height); !problem.empty())
            return Fail(contentPath, entry, problem);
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
    entry.natural = MakeTexture(surface, false);
    if (entry.natural)
        entry.naturalRaster = {
            surface->w, surface->h, SDL_FLIP_NONE, {{entry.natural, {0, 0, surface->w, surface->h}, false}}};
    SDL_FreeSurface(surface);
    if (!entry.natural) Fail(contentPath, entry, std::string("cannot make a texture: ") + SDL_GetError());
}

void TextureCache::Fail(const std::string& contentPath, FileEntry& entry, const std::string& reason) {
    entry.failed = true;
    entry.aspect = 1.0f;
    LogWarning("sprite " + contentPath + " cannot be loaded (" + reason + "); it draws as nothing");
}

SDL_Texture* TextureCache::MakeTexture(SDL_Surface* surface, bool opaque) {
    SDL_Texture* texture = nullptr;
    if (opaque) {
        // In the target's own format the copy is a plain memory copy.
        if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, opaqueFormat_, 0)) {
            texture = SDL_CreateTextureFromSurface(renderer_, converted);
            SDL_FreeSurface(converted);
        }
    } else {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
    }
    if (texture) {
        SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

// Rasterises uniformly at the scale of the longer demand, so neither side is blown up, then
// meets the other side exactly with one linear stretch: the stretch is paid here once instead
// of on every frame. ARGB8888 is what SDL's fast alpha blitter reads.
SDL_Surface* TextureCache::Rasterise(const std::string& contentPath, FileEntry& entry, int width, int height) {
    const std::filesystem::path file =
        rasterFolder_.empty() ? std::filesystem::path() : RasterFile(rasterFolder_, entry.sourceHash, width, height);
    if (!file.empty())
        if (SDL_Surface* kept = ReadRaster(file, width, height)) {
            ++rastersRead_;
            return kept;
        }
    const int heightForWidth = static_cast<int>(
        std::clamp(std::ceil(static_cast<float>(width) / entry.aspect - 0.01f), 1.0f, 2.0f * kMaxRasterHeight));
    const int rasterHeight = std::clamp(std::max(height, heightForWidth), 1, 2 * kMaxRasterHeight);
    // The rasteriser keeps the aspect: the picture's width follows from the height asked.
    if (std::string problem =
            RasterSizeProblem(entry.svg, static_cast<double>(rasterHeight) * entry.aspect, rasterHeight);
        !problem.empty()) {
        Fail(contentPath, entry, problem);
        return nullptr;
    }
    SurfaceOwner raw{RasteriseSvg(entry.svgSource, rasterHeight)};
    if (!raw.surface) {
        Fail(contentPath, entry, std::string("cannot rasterise: ") + IMG_GetError());
        return nullptr;
    }
    SurfaceOwner argb{SDL_ConvertSurfaceFormat(raw.surface, SDL_PIXELFORMAT_ARGB8888, 0)};
    if (!argb.surface) {
        Fail(contentPath, entry, std::string("cannot convert the raster: ") + SDL_GetError());
        return nullptr;
    }
    if (argb.surface->w != width || argb.surface->h != height) {
        SurfaceOwner exact{SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)};
        if (!exact.surface || SDL_SoftStretchLinear(argb.surface, nullptr, exact.surface, nullptr) != 0) {
            Fail(contentPath, entry, std::string("cannot fit the raster to its size: ") + SDL_GetError());
            return nullptr;
        }
        std::swap(argb.surface, exact.surface);
    }
    ++rastersMade_;
    if (!file.empty()) WriteRaster(file, argb.surface);
    return argb.Release();
}

SDL_Surface* TextureCache::RasteriseExact(const std::string& contentPath, FileEntry& entry, int width, int height,
                                          int mirror) {
    SDL_Surface* surface = Rasterise(contentPath, entry, width, height);
    if (surface) MirrorInPlace(surface, mirror);
    return surface;
}

bool TextureCache::Cut(SDL_Surface* surface, Raster& raster) {
    raster.width = surface->w;
    raster.height = surface->h;
    raster.flip = SDL_FLIP_NONE;
    raster.pieces.clear();
    for (const Band& band : FindBands(surface)) {
        const SDL_Rect area{band.left, band.top, band.right - band.left, band.bottom - band.top};
        SurfaceOwner part{SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_ARGB8888)};
        if (!part.surface) return false;
        for (int y = 0; y < area.h; ++y) std::copy_n(Row(surface, area.y + y) + area.x, area.w, Row(part.surface, y));
        SDL_Texture* texture = MakeTexture(part.surface, band.opaque);
        if (!texture) return false;
        raster.pieces.push_back({texture, area, band.opaque});
    }
    return true;
}

TextureCache::CachedRaster* TextureCache::FindOrMake(const std::string& contentPath, FileEntry& entry, int width,
                                                     int height, int mirror) {
    width = std::clamp(width, 1, kMaxRasterWidth);
    height = std::clamp(height, 1, kMaxRasterHeight);
    const RasterKey key{width, height, mirror};
    if (auto found = entry.rasters.find(key); found != entry.rasters.end()) return &found->second;

    // A picture that keeps changing size would rasterise every frame: past a few exact sizes
    // in a bucket the nearest one serves, stretched.
    std::vector<RasterKey>& sizes = entry.sizesInBucket[BucketHeight(height) * 4 + mirror];
    if (sizes.size() >= kExactSizesPerBucket) {
        const auto distance = [&](const RasterKey& k) {
            return std::abs(k.width - width) + std::abs(k.height - height);
        };
        const RasterKey nearest =
            *std::min_element(sizes.begin(), sizes.end(),
                              [&](const RasterKey& a, const RasterKey& b) { return distance(a) < distance(b); });
        return &entry.rasters.at(nearest);
    }

    SurfaceOwner surface{RasteriseExact(contentPath, entry, width, height, mirror)};
    if (!surface.surface) return nullptr;
    CachedRaster cached;
    if (!Cut(surface.surface, cached.raster)) {
        for (RasterPiece& piece : cached.raster.pieces) SDL_DestroyTexture(piece.texture);
        Fail(contentPath, entry, std::string("cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    sizes.push_back(key);
    return &entry.rasters.emplace(key, std::move(cached)).first->second;
}

const Raster* TextureCache::GetRaster(const std::string& contentPath, int pixelWidth, int pixelHeight,
                                      SDL_RendererFlip mirror) {
    if (contentPath.empty()) return nullptr;
    FileEntry& entry = Entry(contentPath);
    if (entry.failed) return nullptr;
    if (!entry.isSvg) {
        entry.naturalRaster.flip = mirror;
        return &entry.naturalRaster;
    }
    CachedRaster* cached = FindOrMake(contentPath, entry, pixelWidth, pixelHeight, mirror);
    return cached ? &cached->raster : nullptr;
}

SDL_Texture* TextureCache::GetTexture(const std::string& contentPath, int pixelWidth, int pixelHeight) {
    if (contentPath.empty()) return nullptr;
    FileEntry& entry = Entry(contentPath);
    if (entry.failed) return nullptr;
    if (!entry.isSvg) return entry.natural;
    CachedRaster* cached = FindOrMake(contentPath, entry, pixelWidth, pixelHeight, SDL_FLIP_NONE);
    if (!cached) return nullptr;
    const Raster& raster = cached->raster;
    if (raster.pieces.size() == 1 && raster.pieces.front().area.w == raster.width &&
        raster.pieces.front().area.h == raster.height) {
        // Callers of the whole texture tint and fade it: it blends until a drawer that knows
        // the piece is opaque says otherwise.
        SDL_SetTextureBlendMode(raster.pieces.front().texture, SDL_BLENDMODE_BLEND);
        return raster.pieces.front().texture;
    }
    if (!cached->whole) {
        SurfaceOwner surface{RasteriseExact(contentPath, entry, raster.width, raster.height, SDL_FLIP_NONE)};
        if (!surface.surface) return nullptr;
        cached->whole = MakeTexture(surface.surface, false);
    }
    return cached->whole;
}

float TextureCache::AspectRatio(const std::string& contentPath) {
    if (contentPath.empty()) return 1.0f;
    return Entry(contentPath).aspect;
}

}  // namespace engine
