#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The picture a ghost wears at one moment: the character's largest sprite (the swimmer's
/// body, the runner's torso) as it was drawn, so that a change of form or of animation frame
/// changes the ghost too.
struct GhostLook {
    std::string sprite;   // content path
    float width = 1.0f;   // the sprite's Size, world units (a height of 0 follows the picture)
    float height = 0.0f;
    float scaleX = 1.0f;  // the entity's scale, without its sign (the sign is the facing)
    float scaleY = 1.0f;
    float depth = 0.0f;   // the world z it was drawn at

    bool operator==(const GhostLook&) const = default;
};

/// Where the character was and how it looked at one tick of the level's clock.
struct GhostSample {
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;     // screen degrees, counter-clockwise
    bool facesLeft = false;
    std::uint8_t look = 0;  // index into GhostPath::looks
};

/// The path of one finished run of a level: a sample every kSampleSeconds of the level's own
/// clock (paused time does not count) from its start to the finish, and what the run achieved,
/// for telling whether a later run beats it.
///
/// On disk it is small and binary: a header (magic, version, level name, gems, finish time),
/// the table of looks, then the samples as quantised steps from the one before (hundredths of
/// a world unit, zigzag varints), a 256-step angle and a byte of look and facing; a level of two
/// minutes takes some 10 KB.
struct GhostPath {
    static constexpr float kSampleSeconds = 1.0f / 20.0f;
    /// Half an hour of samples: far past any level's finish.
    static constexpr std::size_t kMostSamples = 30 * 60 * 20;
    static constexpr std::size_t kMostLooks = 64;
    /// The largest file read: every sample at its widest with room to spare.
    static constexpr std::size_t kMostBytes = 512 * 1024;

    std::string level;           // the scene it was run in
    int gems = 0;
    float finishSeconds = 0.0f;  // level-clock seconds from the start to the finish
    std::vector<GhostLook> looks;
    std::vector<GhostSample> samples;

    /// Whether a finished run with `runGems` in `runSeconds` beats this one: more gems, or as
    /// many in a shorter time (by a thousandth of a second at least, what the file keeps).
    bool IsBeatenBy(int runGems, float runSeconds) const;

    /// The sample at `seconds` of the level's clock: positions and angles between two samples
    /// are interpolated, the look and facing are those of the earlier one. Nothing before the
    /// first sample is asked for, nothing after the last, or with no samples.
    std::optional<GhostSample> At(double seconds) const;

    /// The file's bytes.
    std::string Encode() const;
    /// Reads `bytes`; on a fault returns nothing and sets `error` to what is wrong (truncated,
    /// not a ghost, another level's, too large...). `expectedLevel` is the scene it must be of.
    static std::optional<GhostPath> Decode(std::string_view bytes, std::string_view expectedLevel,
                                           std::string& error);
};

}  // namespace game
