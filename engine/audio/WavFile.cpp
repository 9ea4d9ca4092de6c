/*
 * Writes a clip's samples to disk as a mono 16-bit PCM WAV: a 44-byte header, then the samples in
 * order, with every number going through one helper that emits the low byte first.
 */
#include "engine/audio/WavFile.h"

#include "engine/Log.h"

#include <cstdint>
#include <fstream>

namespace engine {
namespace {

// WAV is little-endian whatever the machine, so every field is written byte by byte.
void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void WriteHeader(std::ofstream& out, std::uint32_t dataBytes) {
    constexpr std::uint32_t kChannels = 1;
    constexpr std::uint32_t kBytesPerSample = 2;
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk, 8 of
    // data chunk header, then the samples. 1000 samples give dataBytes 2000 and a size of 2036.
    PutLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLittleEndian(out, 16, 4);  // size of the format chunk
    PutLittleEndian(out, 1, 2);   // integer PCM
    PutLittleEndian(out, kChannels, 2);
    PutLittleEndian(out, SoundClip::kSampleRate, 4);
    PutLittleEndian(out, SoundClip::kSampleRate * kChannels * kBytesPerSample, 4);
    PutLittleEndian(out, kChannels * kBytesPerSample, 2);
    PutLittleEndian(out, 8 * kBytesPerSample, 2);
    out.write("data", 4);
    PutLittleEndian(out, dataBytes, 4);
}

}  // namespace

bool SaveWav(const std::filesystem::path& path, const SoundClip& clip) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        LogWarning("SaveWav: cannot open " + path.string() + " for writing");
        return false;
    }
    const auto samples = clip.Samples();
    WriteHeader(out, static_cast<std::uint32_t>(samples.size() * 2));
    for (const std::int16_t sample : samples) {
        PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
    }
    // A failed write leaves the stream in a failed state, so this one test after the flush covers
    // the header and the samples.
    if (!out.flush()) {
        LogWarning("SaveWav: writing " + path.string() + " failed (disk full?)");
        return false;
    }
    return true;
}

}  // namespace engine
