#pragma once

// What every fuzz target shares: a quiet log, the game's content folder, a scratch folder of
// its own, and the bytes as text.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "game/GamePaths.h"
#include "tests/support/ScratchFolder.h"

namespace fuzz_support {

/// A finding of the target's own (not a sanitizer's): stops the run like a crash would.
[[noreturn]] inline void Finding(std::string_view what) {
    std::fprintf(stderr, "FINDING: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

/// Bad data is logged by design; thousands of lines a second would only slow the run down.
inline void QuietLog() {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
}

/// The game's own content folder, for templates, sprites and sounds that the data names: found
/// as the game finds it (the build links it beside the programs).
inline std::filesystem::path ContentRoot() {
    static const std::filesystem::path root = [] {
        std::string error;
        const auto found = game::FindContentRoot(error);
        if (!found) Finding("no content folder: " + error);
        return *found;
    }();
    return root;
}

/// A folder of this process's own under the system's temporary folder, removed at exit.
inline const std::filesystem::path& ScratchFolder() {
    static const testing_support::ScratchFolder folder("fuzz");
    return folder.Path();
}

/// A content folder of this process's own holding a copy of the game's content folder, so that
/// a target can add or replace a file of its own in it. A copy, not links: the game refuses a
/// content file that leads out of its folder. Returns its path.
inline std::filesystem::path MirrorContent() {
    namespace fs = std::filesystem;
    const fs::path mirror = ScratchFolder() / "content";
    fs::remove_all(mirror);
    fs::copy(ContentRoot(), mirror, fs::copy_options::recursive);
    return mirror;
}

/// Writes `bytes` to `file`, replacing what was there.
inline void WriteFile(const std::filesystem::path& file, const std::uint8_t* bytes, std::size_t size) {
    std::filesystem::create_directories(file.parent_path());
    // A link is replaced, never written through.
    std::filesystem::remove(file);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

inline std::string_view AsText(const std::uint8_t* bytes, std::size_t size) {
    return {reinterpret_cast<const char*>(bytes), size};
}

}  // namespace fuzz_support
