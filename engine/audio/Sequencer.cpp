/*
 * Turns a MusicTrack into a finished MusicLoop. Notes become voices of one large sound recipe,
 * which the synthesizer mixes; SequenceTrack then folds the result into the loop's length.
 * RenderMusicLoop halves the sample rate, measures loudness on the halved samples, and applies the
 * gain while converting to 16 bits. The loop is treated as a circle throughout, both when tails
 * are folded and when the filter reads past an end.
 */
#include "engine/audio/Sequencer.h"

#include "engine/audio/Loudness.h"
#include "engine/audio/SoundClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// SequenceTrack allocates two samples per kept frame and HalveRate keeps one of every two, so any
// other ratio would change the music's length and pitch.
static_assert(SoundClip::kSampleRate == 2 * MusicLoop::kSampleRate, "music is rendered at twice its kept rate");

// Counts frames at the kept rate. Rounding here and doubling afterwards keeps the full-rate loop
// even, so halving loses nothing: 4 s gives 88200 frames and a loop of 176400 samples.
std::size_t LoopFrames(const MusicTrack& track) {
    return static_cast<std::size_t>(std::llround(track.LengthSeconds() * MusicLoop::kSampleRate));
}

SoundRecipe::Voice NoteVoice(const MusicTrack& track, const MusicTrack::Instrument& instrument,
                             const MusicTrack::Voice& line, const MusicTrack::Note& note, double startBeat, double hz) {
    SoundRecipe::Voice voice;
    voice.waveform = instrument.waveform;
    voice.delaySeconds = startBeat * track.BeatSeconds();
    // An instrument's fixed length wins over the note's. Otherwise the release is added after the
    // written beats: 2 beats of 0.5 s with a release of 0.3 s last 1.3 s.
    voice.durationSeconds = instrument.lengthSeconds.value_or(note.beats * track.BeatSeconds() +
                                                              instrument.envelope.release);
    // The instrument's own pitch replaces the note's, so the 1.0 passed for a hit matters only
    // when the instrument has none.
    voice.frequency = instrument.pitch.value_or(SoundRecipe::Sweep{hz, hz, SoundRecipe::Curve::Exponential});
    voice.envelope = instrument.envelope;
    voice.gain = instrument.gain * line.gain * note.velocity;
    voice.vibrato = instrument.vibrato;
    voice.filter = instrument.filter;
    return voice;
}

// Every note of every voice, its pattern repeated to the track's length.
SoundRecipe NotesAsRecipe(const MusicTrack& track) {
    SoundRecipe recipe;
    recipe.seed = track.seed;
    for (const MusicTrack::Voice& line : track.voices) {
        // The result of find is used directly, so each voice must name an instrument the track
        // contains.
        const MusicTrack::Instrument& instrument = track.instruments.find(line.instrument)->second;
        // Rounding absorbs floating-point error in the division, so 16 beats over a 4-beat pattern
        // give exactly 4 repeats. The pattern length must not be zero.
        const auto repeats = static_cast<int>(std::lround(track.LengthBeats() / line.patternBeats));
        for (int repeat = 0; repeat < repeats; ++repeat) {
            for (const MusicTrack::Note& note : line.notes) {
                const double start = note.startBeat + repeat * line.patternBeats;
                if (note.hit) recipe.voices.push_back(NoteVoice(track, instrument, line, note, start, 1.0));
                // A chord becomes one voice per pitch, all sharing the same start, length and
                // gain.
                for (const double hz : note.hz)
                    recipe.voices.push_back(NoteVoice(track, instrument, line, note, start, hz));
            }
        }
    }
    return recipe;
}

// A windowed-sinc low-pass at a quarter of the source rate (the kept rate's Nyquist frequency),
// read around the loop so the filter itself leaves no seam.
std::vector<float> HalveRate(const std::vector<float>& loop) {
    constexpr int kHalfTaps = 16;
    std::vector<double> taps;
    double sum = 0.0;
    for (int n = -kHalfTaps; n <= kHalfTaps; ++n) {
        const double x = 0.5 * n;  // sinc at a cutoff of a quarter of the rate
        const double sinc = n == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
        // A Blackman window, which tapers the cut-off ends of the sinc. Dividing by kHalfTaps + 1
        // puts its zeros at n = ±17, just outside the taps, so the outermost ones still
        // contribute.
        const double window = 0.42 + 0.5 * std::cos(std::numbers::pi * n / (kHalfTaps + 1)) +
                              0.08 * std::cos(2.0 * std::numbers::pi * n / (kHalfTaps + 1));
        taps.push_back(sinc * window);
        sum += taps.back();
    }
    // Makes the taps sum to 1, so a constant level passes through unchanged.
    for (double& tap : taps) tap /= sum;
    const std::size_t size = loop.size();
    std::vector<float> half(size / 2);
    for (std::size_t i = 0; i < half.size(); ++i) {
        double acc = 0.0;
        // Output i is centred on input 2i. Adding size before subtracting keeps the unsigned index
        // from going below zero: with size 100, i = 0 and k = 0 it reads sample 84, near the
        // loop's end.
        for (std::size_t k = 0; k < taps.size(); ++k) acc += taps[k] * loop[(2 * i + size + k - kHalfTaps) % size];
        half[i] = static_cast<float>(acc);
    }
    return half;
}

double LoopGain(const std::vector<float>& samples, double loudnessDb) {
    const double loudness = ShortTermLoudnessDb(samples, MusicLoop::kSampleRate);
    if (loudness <= kSilenceDb) return 0.0;
    double peak = 0.0;
    for (const float sample : samples) peak = std::max(peak, std::fabs(static_cast<double>(sample)));
    const double gain = std::pow(10.0, (loudnessDb - loudness) / 20.0);
    return std::min(gain, std::pow(10.0, Synthesizer::kPeakCeilingDb / 20.0) / peak);
}

}  // namespace

std::vector<float> SequenceTrack(const MusicTrack& track, const Synthesizer& synthesizer) {
    const std::vector<float> played = synthesizer.Mix(NotesAsRecipe(track));
    std::vector<float> loop(2 * LoopFrames(track), 0.0f);
    // An empty loop would make the modulo below divide by zero.
    if (loop.empty()) return loop;
    // Tails longer than the whole loop wrap around as often as needed, adding to what is already
    // there.
    for (std::size_t i = 0; i < played.size(); ++i) loop[i % loop.size()] += played[i];
    return loop;
}

MusicLoop RenderMusicLoop(std::string name, const MusicTrack& track, const Synthesizer& synthesizer) {
    const std::vector<float> half = HalveRate(SequenceTrack(track, synthesizer));
    const double gain = LoopGain(half, track.loudnessDb);
    std::vector<std::int16_t> samples(half.size());
    std::transform(half.begin(), half.end(), samples.begin(), [gain](float sample) {
        // Clamping comes before the conversion so the rounded value always fits 16 bits, within
        // ±32767.
        return static_cast<std::int16_t>(std::lround(std::clamp(sample * gain, -1.0, 1.0) * 32767.0));
    });
    return MusicLoop(std::move(name), std::move(samples));
}

}  // namespace engine
