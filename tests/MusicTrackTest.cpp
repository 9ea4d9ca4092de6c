/*
 * Checks the path of a music track from JSON text to parsed notes to a rendered loop. The parsing
 * tests start from one good track: some read its values back, and the error table edits a fresh
 * copy per case and compares the full message. The sequencing tests render parsed tracks and
 * inspect the samples, above all where the end of a loop meets its start. The same seam check then
 * runs over the tracks in the shipped music folder, along with their peak, loudness and length.
 */
#include "engine/audio/Loudness.h"
#include "engine/audio/MusicLibrary.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/Sequencer.h"
#include "engine/audio/SoundRecipeError.h"
#include "tests/support/ShippedContent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using engine::MusicLoop;
using engine::MusicTrack;
using engine::ParseMusicTrack;
using Json = nlohmann::json;
using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Two bars of 4/4 at 120 bpm: a lead with a held note, a chord and a bar's rest, and a one-bar
// kick pattern that repeats. Each bad case below changes this in one place.
Json GoodTrack() {
    // A note without a length lasts one beat, so the drums add up to 1 + 1 + 2 = 4 beats, while
    // the melody's 2 + 2 + 4 fill both bars. Cases below rely on these sums, on the kick's length
    // of 0.2 s and on the lead having no length or pitch of its own, so a change here can alter
    // their messages.
    return Json::parse(R"({
        "version": 1, "tempo": 120, "beats_per_bar": 4, "bars": 2,
        "instruments": {
            "lead": {"wave": "square", "envelope": {"attack": 0.01, "release": 0.1}},
            "kick": {"wave": "sine", "pitch": {"start": 120, "end": 50}, "length": 0.2,
                     "envelope": {"attack": 0.002, "decay": 0.15, "sustain": 0, "release": 0.02}}
        },
        "voices": [
            {"name": "melody", "instrument": "lead", "notes": "C4:2 E4+G4:2 | r:4 |"},
            {"name": "drums", "instrument": "kick", "gain": 0.5, "notes": "x x@0.5 r:2 |"}
        ]
    })");
}

// Turns the outcome of a parse into text that can be compared. A text that parses gives a marker
// that matches no expected message, and an exception of another type passes through and fails the
// test.
std::string ErrorFrom(const std::string& text) {
    try {
        ParseMusicTrack(text, "music/test.json");
    } catch (const engine::SoundRecipeError& error) {
        return error.what();
    }
    return "<no error>";
}

TEST(MusicTrack, ReadsTempoNotesChordsHitsAndRepeatsFromItsFile) {
    Json json = GoodTrack();
    // The first string holds three thirds of a beat and a rest of 3, which makes 4 beats, and the
    // second adds 4 more. The two fill the track only when read as one line of 8 beats.
    json["voices"].push_back(
        {{"instrument", "lead"}, {"notes", Json::array({"Bb3:1/3 F#3:1/3 A4:1/3 r:3 |", "r:4 |"})}});
    const MusicTrack track = ParseMusicTrack(json.dump(), "music/test.json");

    // A beat is 60 / 120 = 0.5 s, and 2 bars of 4 beats make 8 beats, or 4 s.
    EXPECT_DOUBLE_EQ(track.BeatSeconds(), 0.5);
    EXPECT_DOUBLE_EQ(track.LengthSeconds(), 4.0);
    ASSERT_EQ(track.voices.size(), 3u);
    const auto& melody = track.voices[0].notes;
    // The chord E4+G4 is one note with two frequencies and the rest is kept as a note too, so the
    // melody has three entries rather than four.
    ASSERT_EQ(melody.size(), 3u);
    // The frequencies follow equal temperament with A4 at 440 Hz: C4 lies nine semitones lower,
    // and 440 * 2^(-9/12) is about 261.626.
    EXPECT_THAT(melody[0].hz, ElementsAre(DoubleNear(261.626, 0.01)));
    EXPECT_DOUBLE_EQ(melody[1].startBeat, 2.0);
    EXPECT_THAT(melody[1].hz, ElementsAre(DoubleNear(329.628, 0.01), DoubleNear(391.995, 0.01)));
    EXPECT_TRUE(melody[2].IsRest());
    // The rest in the second bar counts towards the pattern. Without it the melody would be 4
    // beats long and would play twice.
    EXPECT_DOUBLE_EQ(track.voices[0].patternBeats, 8.0);

    const auto& drums = track.voices[1];
    EXPECT_DOUBLE_EQ(drums.patternBeats, 4.0) << "a one-bar groove repeats over both bars";
    EXPECT_DOUBLE_EQ(drums.gain, 0.5);
    EXPECT_TRUE(drums.notes[0].hit);
    EXPECT_DOUBLE_EQ(drums.notes[1].velocity, 0.5);
    EXPECT_DOUBLE_EQ(drums.notes[1].startBeat, 1.0);
    ASSERT_TRUE(track.instruments.at("kick").pitch.has_value());
    EXPECT_DOUBLE_EQ(track.instruments.at("kick").pitch->endHz, 50.0);

    const auto& lines = track.voices[2].notes;
    EXPECT_THAT(lines[0].hz, ElementsAre(DoubleNear(233.082, 0.01))) << "flats";
    EXPECT_THAT(lines[1].hz, ElementsAre(DoubleNear(184.997, 0.01))) << "sharps";
    // The third note starts after two lengths of 1/3. Thirds have no exact binary form, hence a
    // tolerance instead of an exact comparison.
    EXPECT_NEAR(lines[2].startBeat, 2.0 / 3.0, 1e-9) << "fractions of a beat";
    EXPECT_DOUBLE_EQ(track.voices[2].patternBeats, 8.0) << "the strings of an array are one line";
}

// One way to spoil the good track. The name in what becomes part of the test's name, so it must be
// unique and hold just letters, digits and underscores. The error leaves out the file name, which
// the test puts in front.
struct BadTrack {
    const char* what;
    std::function<void(Json&)> change;
    const char* error;
};

class MusicTrackErrors : public ::testing::TestWithParam<BadTrack> {};

TEST_P(MusicTrackErrors, NameTheFileAndTheField) {
    // Each case gets its own copy, so an edit cannot leak into the next one.
    Json json = GoodTrack();
    GetParam().change(json);
    // The whole message must match, so the field's path, the wording and the way numbers are
    // printed are all fixed by the table.
    EXPECT_EQ(ErrorFrom(json.dump()), std::string("music/test.json: ") + GetParam().error);
}

// Returns a reference into the given document, so assigning to the result edits the first voice's
// notes in place, even to a value of another type such as a number or an array.
Json& Melody(Json& json) { return json["voices"][0]["notes"]; }

// A case must break one rule and satisfy those checked before it, or another message would come
// first. Several messages carry derived numbers: notes of 1/2048 beat need 8 * 2048 = 16384
// repeats to fill 8 beats, and a pattern of 3 beats does not divide 8.
INSTANTIATE_TEST_SUITE_P(
    MusicTrack, MusicTrackErrors,
    ::testing::Values(
        BadTrack{"version", [](Json& j) { j["version"] = 2; }, "version: expected 1, got 2"},
        BadTrack{"tempo_missing", [](Json& j) { j.erase("tempo"); }, "tempo: required field is missing"},
        BadTrack{"tempo_range", [](Json& j) { j["tempo"] = 500; },
                 "tempo: expected a number in [40, 240], got 500"},
        BadTrack{"bars_fraction", [](Json& j) { j["bars"] = 2.5; }, "bars: expected a whole number"},
        BadTrack{"too_long",
                 [](Json& j) {
                     // 64 bars of 4 beats are 256 beats, and at tempo 40 a beat lasts 1.5 s, which
                     // gives the 384 s in the message. Tempo 40 is the lowest allowed, so the
                     // tempo check itself passes.
                     j["bars"] = 64;
                     j["tempo"] = 40;
                 },
                 "bars: the track lasts 384 s; a track lasts at most 60 s"},
        BadTrack{"unknown_field", [](Json& j) { j["key"] = "F"; },
                 "key: unknown field (known fields: version, description, tempo, beats_per_bar, bars, loudness_db, "
                 "seed, instruments, voices)"},
        BadTrack{"no_instruments", [](Json& j) { j["instruments"] = Json::object(); },
                 "instruments: expected at least one instrument"},
        BadTrack{"wave", [](Json& j) { j["instruments"]["lead"]["wave"] = "flute"; },
                 "instruments.lead.wave: expected one of sine, square, triangle, saw, noise, got \"flute\""},
        BadTrack{"release_past_length", [](Json& j) { j["instruments"]["kick"]["envelope"]["release"] = 0.5; },
                 "instruments.kick.envelope.release: must not exceed the voice's duration (0.2), got 0.5"},
        BadTrack{"drum_pitch_range", [](Json& j) { j["instruments"]["kick"]["pitch"]["end"] = 0; },
                 "instruments.kick.pitch.end: expected a number in [1, 22050], got 0"},
        BadTrack{"unknown_instrument", [](Json& j) { j["voices"][0]["instrument"] = "organ"; },
                 "voices[0].instrument: no instrument called \"organ\" (instruments: kick, lead)"},
        BadTrack{"voice_gain", [](Json& j) { j["voices"][1]["gain"] = 2; },
                 "voices[1].gain: expected a number in [0, 1], got 2"},
        BadTrack{"notes_type", [](Json& j) { Melody(j) = 5; },
                 "voices[0].notes: expected a string or an array of strings, got a number"},
        BadTrack{"notes_array_entry", [](Json& j) { Melody(j) = Json::array({"C4:8", 3}); },
                 "voices[0].notes[1]: expected a string, got a number"},
        BadTrack{"notes_empty", [](Json& j) { Melody(j) = " "; }, "voices[0].notes: expected at least one note"},
        BadTrack{"pitch_name", [](Json& j) { Melody(j) = "H4:8"; },
                 "voices[0].notes: item 1 \"H4:8\": expected a pitch like C4, F#3 or Bb5 (octaves 0 to 8), a "
                 "rest r or a hit x"},
        BadTrack{"octave", [](Json& j) { Melody(j) = "r:4 C9:4"; },
                 "voices[0].notes: item 2 \"C9:4\": expected a pitch like C4, F#3 or Bb5 (octaves 0 to 8), a "
                 "rest r or a hit x"},
        BadTrack{"length_zero", [](Json& j) { Melody(j) = "C4:0 r:8"; },
                 "voices[0].notes: item 1 \"C4:0\": expected a length in beats > 0 and <= 64 after :, like 2, "
                 "0.5 or 1/3"},
        BadTrack{"length_over_zero", [](Json& j) { Melody(j) = "C4:1/0 r:8"; },
                 "voices[0].notes: item 1 \"C4:1/0\": expected a length in beats > 0 and <= 64 after :, like 2, "
                 "0.5 or 1/3"},
        BadTrack{"loudness", [](Json& j) { Melody(j) = "C4:8@2"; },
                 "voices[0].notes: item 1 \"C4:8@2\": expected a loudness in (0, 1] after @"},
        BadTrack{"chord_size", [](Json& j) { Melody(j) = "C4+D4+E4+F4+G4+A4+B4:8"; },
                 "voices[0].notes: item 1 \"C4+D4+E4+F4+G4+A4+B4:8\": a chord has at most 6 notes"},
        BadTrack{"hit_on_pitched", [](Json& j) { Melody(j) = "x:8"; },
                 "voices[0].notes: item 1 \"x:8\": x is a drum hit, and this voice's instrument has no pitch of "
                 "its own"},
        BadTrack{"pitch_on_drum", [](Json& j) { j["voices"][1]["notes"] = "C4:4"; },
                 "voices[1].notes: item 1 \"C4:4\": this voice's instrument is a drum with its own pitch; write x "
                 "for a hit"},
        BadTrack{"bar_line_inside_a_bar", [](Json& j) { Melody(j) = "C4:3 | C4:5 |"; },
                 "voices[0].notes: item 2 \"|\": the bar line falls at beat 3, inside a bar (a bar has 4 beats)"},
        BadTrack{"pattern_does_not_fill", [](Json& j) { Melody(j) = "C4:3"; },
                 "voices[0].notes: the notes last 3 beats, which do not repeat evenly into the 8 beats of the "
                 "track"},
        BadTrack{"too_many_repeats", [](Json& j) { Melody(j) = "C4:1/2048"; },
                 "voices[0].notes: repeated to fill the track, the notes come to 16384; a voice plays at most 8192"},
        BadTrack{"too_much_sound",
                 [](Json& j) {
                     // 16 bars are 64 beats or 32 s, inside the 60 s limit. Notes of 1/8 beat make
                     // 512 chords of 6, so 3072 tones of 0.0625 + 8 s sound for 24768 s. The kick
                     // adds 32 hits of 0.2 s, or 6.4 s, and the sum prints as 24774.
                     j["bars"] = 16;
                     // The lead has no length of its own, so this long release does not meet the
                     // limit that the kick's release is held to.
                     j["instruments"]["lead"]["envelope"]["release"] = 8;
                     Melody(j) = "C4+E4+G4+C5+E5+G5:1/8";
                 },
                 "voices: the notes sound for 24774 s in all, releases included; a track's notes sound for at "
                 "most 2000 s"}),
    [](const ::testing::TestParamInfo<BadTrack>& info) { return std::string(info.param.what); });

TEST(MusicTrack, TextThatIsNotATrackObjectNamesTheFile) {
    // An array is valid JSON of the wrong kind, so the message can be matched in full. The lone
    // brace fails in the JSON parser itself, and there just the file name and the word JSON are
    // required.
    EXPECT_EQ(ErrorFrom("[]"), "music/test.json: expected a JSON object at the top, got an array");
    EXPECT_THAT(ErrorFrom("{"), StartsWith("music/test.json: "));
    EXPECT_THAT(ErrorFrom("{"), HasSubstr("JSON"));
}

// --- sequencing into a loop --------------------------------------------------------------------

// The largest jump between neighbouring samples among the `count` before `end`.
int LargestStep(std::span<const std::int16_t> samples, std::size_t end, std::size_t count) {
    int largest = 0;
    // Among count samples there are count - 1 steps, so the loop starts at the second of them. The
    // count must not exceed end, because the unsigned subtraction would wrap. The samples widen to
    // int before subtracting, so even a jump across the full 16-bit range does not overflow.
    for (std::size_t i = end - count + 1; i < end; ++i)
        largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    return largest;
}

// The step from the loop's last sample to its first may be no larger than the steps around it.
void ExpectSeamless(const MusicLoop& loop) {
    const auto samples = loop.Samples();
    // Leaves room for the two windows of 32 samples read below. A failed ASSERT returns from this
    // helper alone, and the calling test carries on.
    ASSERT_GT(samples.size(), 64u);
    const int seam = std::abs(samples.front() - samples.back());
    // The first window covers the last 32 samples and the second covers samples 1 to 32. The
    // larger step of the two is the measure, so a loud or high-pitched passage may also have a
    // larger seam.
    const int around = std::max(LargestStep(samples, samples.size(), 32), LargestStep(samples, 33, 32));
    // Half as much again plus 16 is allowed: neighbouring steps of up to 100 permit a seam of 166,
    // and near silence still permits 16.
    EXPECT_LE(seam, around * 3 / 2 + 16) << loop.Name() << ": the end jumps to the start";
}

TEST(Sequencer, ANoteRingingPastTheEndOfTheLoopCarriesOnIntoItsStartWithoutAJump) {
    // One bar, and a sine held over its last beat: its release rings half a second past the end.
    const MusicTrack track = ParseMusicTrack(R"({
        "version": 1, "tempo": 120, "beats_per_bar": 4, "bars": 1,
        "instruments": {"pad": {"wave": "sine", "envelope": {"attack": 0.05, "release": 0.5}}},
        "voices": [{"instrument": "pad", "notes": "r:3 A3:1 |"}]
    })", "music/ring.json");
    const MusicLoop loop = engine::RenderMusicLoop("ring", track);

    // The note starts at 1.5 s and its release runs to 2.5 s, yet the loop stays 2 s long: the
    // tail must be folded into the start, not added to the end.
    ASSERT_EQ(loop.FrameCount(), 2u * MusicLoop::kSampleRate) << "one bar of two seconds";
    ExpectSeamless(loop);
    // The score has a rest in this first tenth of a second, so what is heard here can come only
    // from the release carried over.
    const auto start = loop.Samples().first(MusicLoop::kSampleRate / 10);
    EXPECT_GT(engine::ShortTermLoudnessDb(start, MusicLoop::kSampleRate), -40.0)
        << "the note's tail sounds at the start, where the loop's next time round begins";
}

TEST(Sequencer, TheSameTrackAlwaysGivesTheSameSamples) {
    const MusicTrack track = ParseMusicTrack(GoodTrack().dump(), "music/test.json");
    // The two renders differ in name alone, and the samples must match exactly, with no tolerance.
    const MusicLoop first = engine::RenderMusicLoop("a", track);
    const MusicLoop second = engine::RenderMusicLoop("b", track);
    EXPECT_TRUE(std::ranges::equal(first.Samples(), second.Samples()));
}

class ShippedMusic : public ::testing::TestWithParam<std::string> {
protected:
    static const engine::MusicLibrary& Library() {
        // Loaded at the first call and then shared by the tests of this fixture, so the folder is
        // not read again for each track.
        static const engine::MusicLibrary library =
            engine::MusicLibrary::LoadFolder(engine::ContentFolder(testing_support::ShippedContent()), "music");
        return library;
    }
};

TEST_P(ShippedMusic, LoopsSeamlesslyWithoutClippingAtItsLoudness) {
    const auto loop = Library().Loop(GetParam());
    // Stops here if the library has no such loop, since the lines below dereference it.
    ASSERT_NE(loop, nullptr);
    ExpectSeamless(*loop);
    EXPECT_LE(engine::PeakDb(loop->Samples()), engine::Synthesizer::kPeakCeilingDb + 0.01);
    // The wanted loudness and the number of bars are taken from the track's own file, parsed again
    // here, and the rendered loop is measured against them.
    const MusicTrack track = engine::LoadMusicTrack(
        testing_support::ShippedContent() / "music" / (GetParam() + ".json"), GetParam());
    EXPECT_NEAR(engine::ShortTermLoudnessDb(loop->Samples(), MusicLoop::kSampleRate), track.loudnessDb, 0.5);
    EXPECT_GE(track.bars, 16) << "long enough to bear hearing for minutes";
}

// The names are read from the folder while tests are registered, before one runs, so a track added
// there is tested without a change here.
INSTANTIATE_TEST_SUITE_P(EveryTrack, ShippedMusic,
                         ::testing::ValuesIn(engine::MusicLibrary::LoadFolder(engine::ContentFolder(testing_support::ShippedContent()), "music")
                                                 .Names()));

// Sharing the suite name with the fixture is no clash, because the parameterised tests run under
// EveryTrack/ShippedMusic.
TEST(ShippedMusic, TheHomeScreenEachStageAndEndlessHaveATrack) {
    const auto names = engine::MusicLibrary::LoadFolder(engine::ContentFolder(testing_support::ShippedContent()), "music").Names();
    // Further tracks may exist and the order does not matter, but a missing one of these fails.
    EXPECT_THAT(names, ::testing::IsSupersetOf({"menu", "underwater", "sunnyforest", "circus", "darkforest",
                                                "beachcliffs", "endless"}));
}

}  // namespace
