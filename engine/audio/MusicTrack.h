#pragma once

#include "engine/audio/SoundRecipe.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A piece of looping music written as notes: a tempo, a number of bars, named instruments built
/// from the synthesizer's voices, and a few voices (melody, bass, drums, pads) that each play one
/// instrument. Loaded from JSON (see content/music/); plain data, validated on load.
struct MusicTrack {
    /// How every note of a voice sounds: a synthesizer voice without its timing and pitch.
    struct Instrument {
        SoundRecipe::Waveform waveform = SoundRecipe::Waveform::Sine;
        SoundRecipe::Envelope envelope;
        double gain = 1.0;
        std::optional<SoundRecipe::Vibrato> vibrato;
        std::optional<SoundRecipe::Filter> filter;
        /// A drum's own pitch (a kick's fall, a hat's noise rate): its notes are hits, not pitches.
        std::optional<SoundRecipe::Sweep> pitch;
        /// Every note lasts this long, whatever its written length (a pluck, a drum); otherwise
        /// a note holds for its written length and its release rings on past it.
        std::optional<double> lengthSeconds;
    };

    /// One note, chord, hit or rest. Beats count from the voice's pattern start.
    struct Note {
        double startBeat = 0.0;
        double beats = 1.0;
        /// The pitches sounding together; empty for a rest or for a hit of a pitched drum.
        std::vector<double> hz;
        bool hit = false;
        /// Loudness of this note relative to the voice, in (0, 1].
        double velocity = 1.0;

        bool IsRest() const { return hz.empty() && !hit; }
    };

    /// A line of the music. Its notes form a pattern of `patternBeats` that repeats to fill the
    /// track (a one-bar drum groove, or the whole track written out).
    struct Voice {
        std::string instrument;
        double gain = 1.0;
        std::vector<Note> notes;
        double patternBeats = 0.0;
    };

    double tempoBpm = 120.0;
    int beatsPerBar = 4;
    int bars = 16;
    /// Loudness of the track's loudest short stretch, in dBFS (see Synthesizer.h); music sits
    /// under the effects, which aim at -18.
    double loudnessDb = -24.0;
    std::uint64_t seed = 1;
    std::map<std::string, Instrument, std::less<>> instruments;
    std::vector<Voice> voices;

    double BeatSeconds() const { return 60.0 / tempoBpm; }
    double LengthBeats() const { return static_cast<double>(bars * beatsPerBar); }
    /// How long the track plays once through, in seconds.
    double LengthSeconds() const { return LengthBeats() * BeatSeconds(); }
};

/// The track format version this build reads; files carry it as "version".
inline constexpr int kMusicTrackVersion = 1;

/// The longest loop a track may make, in seconds: it bounds the memory a rendered track takes.
inline constexpr double kMaxMusicSeconds = 60.0;

/// Parses track JSON text. `source` names the file in error messages. Throws SoundRecipeError
/// ("<source>: <field path>: <problem>") on malformed JSON, unknown fields, wrong types, missing
/// required fields, out-of-range values, unreadable notes, a bar line inside a bar, a pattern
/// that does not fill the track evenly and a voice naming an instrument that is not there.
///
/// Notes are written as text, tokens split by spaces: `C4:2` a pitch held for two beats (sharps
/// `F#3`, flats `Bb2`), `C4+E4+G4:4` a chord, `x:0.5` a hit of a drum, `r:1` a rest, with an
/// optional loudness `@0.6` after the length; a length left out is one beat, and may be a
/// fraction (`1/3`). `|` marks a bar line and must fall between bars.
MusicTrack ParseMusicTrack(std::string_view jsonText, std::string_view source);

/// Reads and parses the track file at `path`; `source` names it in messages ("music/menu.json").
/// Throws SoundRecipeError when the file cannot be read or does not hold a valid track.
MusicTrack LoadMusicTrack(const std::filesystem::path& path, std::string_view source);

}  // namespace engine
