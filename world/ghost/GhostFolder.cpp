/*
 * Maps a level name to one file in the folder and moves a GhostPath between that file and memory.
 * Load and Save both start from FileOf, whose empty path stands for a refused name, so neither
 * touches the disk for one. The bytes themselves are made by GhostPath::Encode and checked by
 * GhostPath::Decode.
 */
#include "world/ghost/GhostFolder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/Log.h"

namespace game {
namespace {

// With no dot or slash let through, a name cannot lead out of the folder. The cap of 200 also
// keeps it under the 255 bytes that Encode's length byte can count.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name.size() <= 200 && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
    });
}

}  // namespace

std::filesystem::path GhostFolder::FileOf(std::string_view level) const {
    if (!IsPlainName(level)) return {};
    return folder_ / (std::string(level) + ".ghost");
}

std::optional<GhostPath> GhostFolder::Load(std::string_view level) const {
    const std::filesystem::path file = FileOf(level);
    std::error_code missing;
    // An error while looking counts as no file, so it too returns without a warning.
    if (file.empty() || !std::filesystem::exists(file, missing)) return std::nullopt;
    const auto leaveOut = [&](const std::string& why) {
        engine::LogWarning(file.string() + ": " + why + "; the level is played without its ghost");
        return std::nullopt;
    };
    std::error_code unknown;
    const std::uintmax_t bytes = std::filesystem::file_size(file, unknown);
    if (unknown) return leaveOut("cannot be read (" + unknown.message() + ")");
    // Found before it is read: a huge file costs nothing.
    if (bytes > GhostPath::kMostBytes)
        return leaveOut("is " + std::to_string(bytes) + " bytes; a ghost is at most " +
                        std::to_string(GhostPath::kMostBytes));
    std::ifstream in(file, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A failed open sets the fail bit without the end-of-file bit, and is caught here.
    if (!in && !in.eof()) return leaveOut("cannot be read");
    std::string error;
    std::optional<GhostPath> path = GhostPath::Decode(text, level, error);
    if (!path) return leaveOut(error);
    return path;
}

bool GhostFolder::Save(const GhostPath& path) const {
    const std::filesystem::path file = FileOf(path.level);
    if (file.empty()) {
        engine::LogWarning("no ghost is kept for \"" + path.level + "\": not a plain file name");
        return false;
    }
    const std::filesystem::path temporary = file.string() + ".new";
    std::error_code failure;
    // A folder that could not be made shows up as a failed open just below.
    std::filesystem::create_directories(folder_, failure);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) out << path.Encode();
        // Closed before the test, because buffered bytes may meet a full disk only when they are
        // flushed.
        if (out) out.close();
        if (!out) {
            engine::LogWarning(file.string() + ": the new ghost could not be written; the old one is kept");
            std::filesystem::remove(temporary, failure);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, failure);
    if (failure) {
        // Logged before the clean-up, since remove overwrites `failure`.
        engine::LogWarning(file.string() + ": the new ghost could not replace the old one (" + failure.message() + ")");
        std::filesystem::remove(temporary, failure);
        return false;
    }
    return true;
}

}  // namespace game
