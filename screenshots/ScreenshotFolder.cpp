/*
 * Turns the name of the run and the name of a scene into folders on disk for pictures. The
 * constructor only composes the run path; Claim makes that folder and then the first free numbered
 * scene folder inside it. Both names pass through SafeFileName first, so neither can add a path
 * level.
 */
#include "screenshots/ScreenshotFolder.h"

#include <system_error>

#include "engine/LocalTime.h"
#include "engine/Log.h"

namespace game {

namespace {

// Enough for any run: past this the folder is plainly not being made for another reason.
constexpr int kMostFoldersPerScene = 10000;

}  // namespace

ScreenshotFolder::ScreenshotFolder(std::filesystem::path screenshots, std::string run)
    : run_(std::move(screenshots) / SafeFileName(run)) {}

std::filesystem::path ScreenshotFolder::Claim(std::string_view scene) const {
    std::error_code error;
    // A run folder that already exists is not an error, so later claims pass through here
    // unharmed.
    std::filesystem::create_directories(run_, error);
    if (error) {
        engine::LogError("Screenshots cannot be saved: the folder " + run_.string() + " cannot be made (" +
                         error.message() + ")");
        return {};
    }
    const std::string base = SafeFileName(scene.empty() ? std::string_view("Scene") : scene);
    // With "Cave" and "Cave (2)" already on disk, n = 1 and n = 2 make nothing and n = 3 returns
    // "Cave (3)".
    for (int n = 1; n <= kMostFoldersPerScene; ++n) {
        const std::filesystem::path folder = run_ / (n == 1 ? base : base + " (" + std::to_string(n) + ")");
        // create_directory tells whether it made the folder, so two claims never share one.
        if (std::filesystem::create_directory(folder, error)) return folder;
        if (error) {
            engine::LogError("Screenshots cannot be saved: the folder " + folder.string() + " cannot be made (" +
                             error.message() + ")");
            return {};
        }
    }
    engine::LogError("Screenshots cannot be saved: " + run_.string() + " already holds " +
                     std::to_string(kMostFoldersPerScene) + " folders for " + base);
    return {};
}

std::string ScreenshotFolder::SafeFileName(std::string_view name) {
    std::string safe;
    safe.reserve(name.size());
    for (const char c : name) {
        // The cast matters where char is signed: bytes of non-ASCII letters would be negative
        // there, count as below 0x20 and be replaced.
        const bool unsafe = c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
                            c == '>' || c == '|' || static_cast<unsigned char>(c) < 0x20;
        safe += unsafe ? '_' : c;
    }
    // "." and ".." name folders, not files.
    if (safe.empty() || safe == "." || safe == "..") safe.insert(0, "_");
    return safe;
}

std::string ScreenshotFolder::StartTimeName() { return engine::LocalTimeText("%Y-%m-%d %H-%M-%S"); }

}  // namespace game
