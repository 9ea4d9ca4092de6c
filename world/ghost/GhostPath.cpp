/*
 * Packs a recorded run into a compact byte string, reads it back with every field checked, and
 * answers where the ghost is at a given time. Encode writes through Writer and ReadPath reads
 * through Reader, field by field in the same order, so a change to one needs the same change in
 * the other. Reader and ReadPath throw a Fault at the first bad field, and Decode turns it into
 * error text. Positions are stored as whole steps from the sample before, which keeps most of the
 * arithmetic exact.
 */
#include "world/ghost/GhostPath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace game {
namespace {

constexpr std::string_view kMagic = "TRGH";
constexpr std::uint8_t kVersion = 1;
constexpr float kUnitsPerStep = 100.0f;  // positions are kept in hundredths of a world unit
constexpr float kAngleSteps = 256.0f;    // a turn in 256 steps
// Shares a byte with the look's index, which leaves seven bits for the index: look 3 facing left
// is 0x83.
constexpr std::uint8_t kFacesLeftBit = 0x80;
// A hundred thousand world units: no level is as wide, and a float still holds a hundredth there.
constexpr std::int64_t kFarthestStep = 10'000'000;
// An hour: no level takes as long, and a float still holds its thousandths of a second.
constexpr std::uint32_t kLongestFinishMs = 60 * 60 * 1000;
constexpr int kMostGems = 1000;
constexpr float kLargestSize = 10000.0f;
constexpr float kLargestScale = 1000.0f;
constexpr float kLargestDepth = 100000.0f;

// Numbers go out lowest byte first by shifting, so the file does not depend on the machine's byte
// order.
class Writer {
public:
    void Byte(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
    void Bytes(std::string_view text) { bytes_.append(text); }
    void U16(std::uint16_t value) {
        for (int shift = 0; shift < 16; shift += 8) Byte(static_cast<std::uint8_t>(value >> shift));
    }
    void U32(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) Byte(static_cast<std::uint8_t>(value >> shift));
    }
    // memcpy rather than std::bit_cast, which the browser build's standard library lacks.
    void F32(float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        U32(bits);
    }
    // Small steps of either sign take one byte: zigzag, then seven bits a byte.
    void Step(std::int64_t value) {
        // Zigzag puts the sign in the lowest bit: 0, -1, 1, -2 become 0, 1, 2, 3. Steps from -64
        // to 63 therefore fit in one byte.
        auto zigzag = static_cast<std::uint64_t>(value < 0 ? ((-value) << 1) - 1 : value << 1);
        while (zigzag >= 0x80) {
            // The top bit says that more bytes follow. A step of 100 becomes 200 and is written as
            // 0xC8, 0x01.
            Byte(static_cast<std::uint8_t>(zigzag | 0x80));
            zigzag >>= 7;
        }
        Byte(static_cast<std::uint8_t>(zigzag));
    }
    std::string Take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

// Thrown while reading and caught in Decode; the text continues a sentence that begins with the
// file's name.
struct Fault {
    std::string what;
};

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    std::uint8_t Byte() {
        if (at_ >= bytes_.size()) throw Fault{"ends early, at byte " + std::to_string(at_)};
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }
    std::string_view Bytes(std::size_t count) {
        // Compared by subtraction, which cannot wrap because `at_` never passes the end.
        if (bytes_.size() - at_ < count) throw Fault{"ends early, at byte " + std::to_string(bytes_.size())};
        const std::string_view part = bytes_.substr(at_, count);
        at_ += count;
        return part;
    }
    std::uint16_t U16() {
        std::uint16_t value = 0;
        for (int shift = 0; shift < 16; shift += 8) value |= static_cast<std::uint16_t>(Byte() << shift);
        return value;
    }
    std::uint32_t U32() {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8) value |= static_cast<std::uint32_t>(Byte()) << shift;
        return value;
    }
    float F32(const char* field, float least, float most) {
        const std::uint32_t bits = U32();
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        // The finite test is needed for NaN, which would pass both range comparisons.
        if (!std::isfinite(value) || value < least || value > most)
            throw Fault{std::string(field) + " is out of its range"};
        return value;
    }
    std::int64_t Step() {
        std::uint64_t zigzag = 0;
        for (int shift = 0;; shift += 7) {
            // Five bytes at most, which also keeps the shift within 64 bits. The longest step
            // Encode can write, from one limit to the other, is 20,000,000 and takes four.
            if (shift > 28) throw Fault{"a step is longer than any level"};
            const std::uint8_t byte = Byte();
            zigzag |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) break;
        }
        const auto half = static_cast<std::int64_t>(zigzag >> 1);
        // Undoes the zigzag: 5 is odd with half 2, giving -3; 6 gives 3.
        return (zigzag & 1) ? -half - 1 : half;
    }
    std::size_t Left() const { return bytes_.size() - at_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

std::int64_t ToSteps(float units) {
    // Clamping would let NaN through, and llround has no defined result for it.
    if (!std::isfinite(units)) return 0;
    const double steps = std::clamp(static_cast<double>(units) * kUnitsPerStep, -static_cast<double>(kFarthestStep),
                                    static_cast<double>(kFarthestStep));
    return std::llround(steps);
}

std::uint8_t AngleByte(float degrees) {
    const long steps = std::lround(static_cast<double>(degrees) * kAngleSteps / 360.0);
    // The remainder keeps the sign of `steps`, so 256 is added before the second one: -90 degrees
    // is -64 steps and becomes 192.
    return static_cast<std::uint8_t>(((steps % 256) + 256) % 256);
}

float AngleOf(std::uint8_t byte) {
    const float degrees = static_cast<float>(byte) * 360.0f / kAngleSteps;
    // Brings the angle into the range above -180 up to 180: byte 192 is 270 degrees and reads as
    // -90.
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

GhostLook ReadLook(Reader& in) {
    GhostLook look;
    // The length byte comes first, then that many characters.
    look.sprite = std::string(in.Bytes(in.Byte()));
    if (look.sprite.empty()) throw Fault{"a look has no sprite"};
    look.width = in.F32("a look's width", 0.0f, kLargestSize);
    look.height = in.F32("a look's height", 0.0f, kLargestSize);
    look.scaleX = in.F32("a look's scale", 0.0f, kLargestScale);
    look.scaleY = in.F32("a look's scale", 0.0f, kLargestScale);
    look.depth = in.F32("a look's depth", -kLargestDepth, kLargestDepth);
    return look;
}

GhostPath ReadPath(std::string_view bytes, std::string_view expectedLevel) {
    Reader in(bytes);
    // The length is tested first so that a very short file is reported as no ghost file, not as
    // one that ends early.
    if (in.Left() < kMagic.size() || in.Bytes(kMagic.size()) != kMagic) throw Fault{"is not a ghost file"};
    if (const std::uint8_t version = in.Byte(); version != kVersion)
        throw Fault{"is of version " + std::to_string(version) + ", not " + std::to_string(kVersion)};
    GhostPath path;
    path.level = std::string(in.Bytes(in.Byte()));
    // Catches a ghost file copied or renamed to another level's name.
    if (path.level != expectedLevel)
        throw Fault{"is the ghost of \"" + path.level + "\", not of \"" + std::string(expectedLevel) + "\""};
    path.gems = in.U16();
    if (path.gems > kMostGems) throw Fault{"holds " + std::to_string(path.gems) + " gems"};
    const std::uint32_t finishMs = in.U32();
    if (finishMs > kLongestFinishMs) throw Fault{"finishes after more than an hour"};
    path.finishSeconds = static_cast<float>(finishMs) / 1000.0f;
    const std::size_t lookCount = in.Byte();
    if (lookCount == 0 || lookCount > GhostPath::kMostLooks) throw Fault{"has no looks, or too many"};
    for (std::size_t i = 0; i < lookCount; ++i) path.looks.push_back(ReadLook(in));
    const std::uint32_t sampleCount = in.U32();
    if (sampleCount > GhostPath::kMostSamples)
        throw Fault{"holds " + std::to_string(sampleCount) + " samples; a ghost may hold at most " +
                    std::to_string(GhostPath::kMostSamples)};
    // The running position stays in whole steps, so rounding does not build up over a long run.
    // Steps of 100 and then 5 give 1.00 and 1.05.
    std::int64_t x = 0;
    std::int64_t y = 0;
    for (std::uint32_t i = 0; i < sampleCount; ++i) {
        x += in.Step();
        y += in.Step();
        // Tested at each sample, so the sums stay far from overflowing.
        if (std::abs(x) > kFarthestStep || std::abs(y) > kFarthestStep) throw Fault{"goes farther than any level"};
        GhostSample sample;
        sample.x = static_cast<float>(x) / kUnitsPerStep;
        sample.y = static_cast<float>(y) / kUnitsPerStep;
        sample.angle = AngleOf(in.Byte());
        const std::uint8_t lookAndFacing = in.Byte();
        sample.facesLeft = (lookAndFacing & kFacesLeftBit) != 0;
        sample.look = static_cast<std::uint8_t>(lookAndFacing & ~kFacesLeftBit);
        // Keeps each sample's index valid for `looks`.
        if (sample.look >= lookCount) throw Fault{"sample " + std::to_string(i) + " wears a look it does not have"};
        path.samples.push_back(sample);
    }
    if (in.Left() != 0) throw Fault{"has " + std::to_string(in.Left()) + " bytes after its last sample"};
    return path;
}

}  // namespace

// Gems decide first, whatever the times. With equal gems the times are compared in whole
// milliseconds, as the file keeps them, and a tie leaves the ghost unbeaten: 12.3404 does not beat
// 12.340.
bool GhostPath::IsBeatenBy(int runGems, float runSeconds) const {
    if (runGems != gems) return runGems > gems;
    return std::lround(runSeconds * 1000.0f) < std::lround(finishSeconds * 1000.0f);
}

std::optional<GhostSample> GhostPath::At(double seconds) const {
    if (samples.empty() || seconds < 0.0) return std::nullopt;
    // The whole part picks a sample and the rest is the way to the next: a tick of 3.25 is a
    // quarter of the way from sample 3 to sample 4.
    const double tick = seconds / kSampleSeconds;
    const auto index = static_cast<std::size_t>(tick);
    if (index >= samples.size()) return std::nullopt;
    // The look and the facing come from the earlier sample unblended; they switch when the next
    // one is reached.
    GhostSample sample = samples[index];
    // The last sample has nothing to blend towards and holds for its own interval, after which
    // there is no ghost.
    if (index + 1 == samples.size()) return sample;
    const GhostSample& next = samples[index + 1];
    const auto part = static_cast<float>(tick - static_cast<double>(index));
    sample.x += (next.x - sample.x) * part;
    sample.y += (next.y - sample.y) * part;
    // The shorter way round: a turn through 180 degrees does not spin the ghost backwards.
    const float turn = std::remainder(next.angle - sample.angle, 360.0f);
    // From 170 to -170 the turn is 20, so halfway is 180. The result may pass 180 and is not
    // wrapped.
    sample.angle += turn * part;
    return sample;
}

std::string GhostPath::Encode() const {
    Writer out;
    out.Bytes(kMagic);
    out.Byte(kVersion);
    // Cut to what one length byte can count.
    const std::string_view name = std::string_view(level).substr(0, 255);
    out.Byte(static_cast<std::uint8_t>(name.size()));
    out.Bytes(name);
    // Held to the range ReadPath accepts, as is the finish time below.
    out.U16(static_cast<std::uint16_t>(std::clamp(gems, 0, kMostGems)));
    const double finishMs = std::clamp(static_cast<double>(finishSeconds) * 1000.0, 0.0, double{kLongestFinishMs});
    out.U32(static_cast<std::uint32_t>(std::lround(finishMs)));
    out.Byte(static_cast<std::uint8_t>(looks.size()));
    for (const GhostLook& look : looks) {
        const std::string_view sprite = std::string_view(look.sprite).substr(0, 255);
        out.Byte(static_cast<std::uint8_t>(sprite.size()));
        out.Bytes(sprite);
        for (const float value : {look.width, look.height, look.scaleX, look.scaleY, look.depth}) out.F32(value);
    }
    out.U32(static_cast<std::uint32_t>(samples.size()));
    std::int64_t x = 0;
    std::int64_t y = 0;
    for (const GhostSample& sample : samples) {
        const std::int64_t nextX = ToSteps(sample.x);
        const std::int64_t nextY = ToSteps(sample.y);
        // The difference is taken between rounded positions, so the reader's sum lands on exactly
        // the same step.
        out.Step(nextX - x);
        out.Step(nextY - y);
        x = nextX;
        y = nextY;
        out.Byte(AngleByte(sample.angle));
        out.Byte(static_cast<std::uint8_t>((sample.look & ~kFacesLeftBit) | (sample.facesLeft ? kFacesLeftBit : 0)));
    }
    return out.Take();
}

std::optional<GhostPath> GhostPath::Decode(std::string_view bytes, std::string_view expectedLevel, std::string& error) {
    // Refused by size before any parsing, for callers that did not check it themselves.
    if (bytes.size() > kMostBytes) {
        error = "is " + std::to_string(bytes.size()) + " bytes; a ghost is at most " + std::to_string(kMostBytes);
        return std::nullopt;
    }
    try {
        // Nothing partly read gets out: a Fault drops the whole path, and `error` is written only
        // on failure.
        return ReadPath(bytes, expectedLevel);
    } catch (const Fault& fault) {
        error = fault.what;
        return std::nullopt;
    }
}

}  // namespace game
