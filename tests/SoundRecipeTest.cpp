/*
 * Checks how JSON text becomes a SoundRecipe: which defaults are filled in, how each field is
 * read, and what message a bad recipe gives. The good recipes are parsed and compared field by
 * field, and one is also rendered to count its samples. The bad ones run through one parameterized
 * test, which takes the message from ErrorFrom and looks for the file name and the field's path in
 * it. The last test does the same for recipes loaded from disk, using a temporary folder that it
 * removes at the end.
 */
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundRecipeError.h"
#include "engine/audio/Synthesizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace {

using engine::ParseSoundRecipe;
using engine::SoundRecipe;
using engine::SoundRecipeError;
using ::testing::HasSubstr;

// Turns the parser's exception into text, so that a case can be judged by its message. Only
// SoundRecipeError is caught; another exception type leaves the function and fails the test that
// called it.
std::string ErrorFrom(const std::string& json, const std::string& source = "gem.json") {
    try {
        ParseSoundRecipe(json, source);
    } catch (const SoundRecipeError& error) {
        return error.what();
    }
    // Reached when the recipe was accepted. The text matches none of the expected messages and
    // lacks the file prefix, so a bad recipe that parses fails its case.
    return "<no error>";
}

// A valid recipe with one voice; `voice_fields` are spliced into that voice, `top_fields` into
// the top level, so each bad case below differs from a good recipe in one place only.
std::string RecipeWith(const std::string& voice_fields, const std::string& top_fields = "") {
    // The comma before voice_fields is added here, but top_fields must bring its own at the end,
    // as in "seed": -3, because "voices" follows it. Some cases rest on this base voice: its
    // duration of 0.5 makes a release of 0.6 too long and a delay of 9.8 end at 10.3 s. A case
    // that passes "frequency" repeats a key already in the voice, and its expected message holds
    // only if the later value wins.
    return R"({"version": 1, )" + top_fields + R"( "voices": [{"wave": "sine", "duration": 0.5, "frequency": 440)" +
           (voice_fields.empty() ? "" : ", " + voice_fields) + "}]}";
}

TEST(SoundRecipe, FillsDefaultsForOptionalFields) {
    const SoundRecipe recipe =
        ParseSoundRecipe(R"({"version": 1, "voices": [{"wave": "noise", "duration": 0.25}]})", "defaults.json");
    // Fatal on a mismatch, since the next line takes a reference to the first voice.
    ASSERT_EQ(recipe.voices.size(), 1u);
    const SoundRecipe::Voice& voice = recipe.voices[0];
    EXPECT_EQ(voice.waveform, SoundRecipe::Waveform::Noise);
    EXPECT_EQ(voice.delaySeconds, 0.0);
    // Noise may leave the frequency out; a tone may not, as the "tone without a frequency" case
    // below shows.
    EXPECT_EQ(voice.frequency.startHz, 44100.0) << "noise defaults to a fresh value every sample";
    EXPECT_EQ(voice.gain, 1.0);
    EXPECT_FALSE(voice.arpeggio || voice.vibrato || voice.filter);
    EXPECT_EQ(recipe.loudnessDb, -18.0);
    EXPECT_FALSE(recipe.loop);
    EXPECT_DOUBLE_EQ(recipe.DurationSeconds(), 0.25);
}

TEST(SoundRecipe, AVoiceShorterThanTheDefaultReleaseFadesOverItsWholeLength) {
    // A 3.5 ms tick once kept the 10 ms default release and tripped the synthesizer's check.
    for (const char* envelope : {"", R"(, "envelope": {"attack": 0})"}) {
        // Both ways of leaving the release out are tried: no envelope at all, and an envelope that
        // sets another field. Each must shorten the default to the voice's 0.0035 s. A release
        // that is written out and too long is rejected instead, as the "release longer than the
        // voice" case shows.
        const SoundRecipe recipe = ParseSoundRecipe(
            std::string(R"({"version": 1, "voices": [{"wave": "square", "duration": 0.0035, "frequency": 1500)") +
                envelope + "}]}",
            "tick.json");
        EXPECT_EQ(recipe.voices.at(0).envelope.release, 0.0035) << envelope;
        // 0.0035 s times 44100 samples a second is 154.35, and the part sample is not rendered.
        EXPECT_EQ(engine::Synthesizer().Render(recipe).size(), 154u) << "3.5 ms at 44.1 kHz";
    }
}

TEST(SoundRecipe, ReadsEveryVoiceField) {
    // Loudness -20 and gain 0.5 differ from the defaults of -18 and 1.0, so a field that was
    // silently ignored would show up here.
    const SoundRecipe recipe = ParseSoundRecipe(R"({
        "version": 1, "loudness_db": -20, "seed": 42, "description": "all of it",
        "loop": {"length": 0.8, "crossfade": 0.2},
        "voices": [
          {"wave": "saw", "delay": 0.1, "duration": 0.9,
           "frequency": {"start": 100, "end": 200, "curve": "linear"},
           "arpeggio": {"notes": [0, 4, 7], "step": 0.05},
           "envelope": {"attack": 0.01, "decay": 0.2, "sustain": 0.5, "release": 0.3},
           "gain": 0.5, "vibrato": {"rate": 6, "depth": 0.5},
           "filter": {"type": "highpass", "cutoff": 300, "cutoff_end": 600}}
        ]})",
                                                "full.json");
    const SoundRecipe::Voice& voice = recipe.voices.at(0);
    EXPECT_EQ(voice.waveform, SoundRecipe::Waveform::Saw);
    // The end counts from the start of the sound: 0.1 s of delay plus 0.9 s of duration.
    EXPECT_EQ(voice.EndSeconds(), 1.0);
    EXPECT_EQ(voice.frequency.startHz, 100.0);
    EXPECT_EQ(voice.frequency.endHz, 200.0);
    EXPECT_EQ(voice.frequency.curve, SoundRecipe::Curve::Linear);
    // Optional parts are asserted before they are dereferenced, so a part that was not read ends
    // the test instead of reading an empty optional.
    ASSERT_TRUE(voice.arpeggio);
    EXPECT_EQ(voice.arpeggio->semitones, (std::vector<double>{0, 4, 7}));
    EXPECT_EQ(voice.arpeggio->stepSeconds, 0.05);
    EXPECT_EQ(voice.envelope.sustain, 0.5);
    EXPECT_EQ(voice.envelope.release, 0.3);
    EXPECT_EQ(voice.gain, 0.5);
    ASSERT_TRUE(voice.vibrato && voice.filter);
    EXPECT_EQ(voice.vibrato->depthSemitones, 0.5);
    EXPECT_EQ(voice.filter->kind, SoundRecipe::FilterKind::HighPass);
    EXPECT_EQ(voice.filter->cutoffEndHz, 600.0);
    EXPECT_EQ(recipe.loudnessDb, -20.0);
    EXPECT_EQ(recipe.seed, 42u);
    ASSERT_TRUE(recipe.loop);
    // The voice runs to 1.0 s, which is the 0.8 s loop plus its 0.2 s crossfade; the crossfade is
    // not counted in the duration.
    EXPECT_DOUBLE_EQ(recipe.DurationSeconds(), 0.8) << "a loop lasts its loop length";
}

// One rejected recipe. The text in `what` labels failures and also becomes the test's name, so it
// must stay unique once its punctuation is replaced. The expected message may be just a part of
// the full one.
struct BadRecipe {
    const char* what;
    std::string json;
    const char* expected_message;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside BadRecipe;
// without it a failure would print the struct's raw bytes.
void PrintTo(const BadRecipe& recipe, std::ostream* out) { *out << recipe.what; }

class SoundRecipeRejects : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(SoundRecipeRejects, NamingTheFileAndTheField) {
    // A substring match lets a case leave out the file name or the end of a long message, such as
    // the list of known fields. The check after it therefore holds every case to the file prefix.
    EXPECT_THAT(ErrorFrom(GetParam().json), HasSubstr(GetParam().expected_message)) << GetParam().what;
    EXPECT_THAT(ErrorFrom(GetParam().json), ::testing::StartsWith("gem.json: "));
}

// The columns in the JSON errors depend on the exact text. The broken recipe is 14 characters
// long, so its error is at column 15, one past the end; column 88 is where 1e999 starts in what
// RecipeWith builds, and moves if the base voice is edited. The two huge versions guard against
// narrowing: 4294967297 is 2^32 + 1 and 18446744073709551617 is 2^64 + 1, so each would pass as
// version 1 if it wrapped in 32 or 64 bits.
INSTANTIATE_TEST_SUITE_P(
    BadData, SoundRecipeRejects,
    ::testing::Values(
        BadRecipe{"negative release", RecipeWith(R"("envelope": {"release": -1})"),
                  "gem.json: voices[0].envelope.release: expected a number in [0, 10], got -1"},
        BadRecipe{"release longer than the voice", RecipeWith(R"("envelope": {"release": 0.6})"),
                  "voices[0].envelope.release: must not exceed the voice's duration (0.5)"},
        BadRecipe{"unknown voice field", RecipeWith(R"("atack": 1)"),
                  "voices[0].atack: unknown field (known fields: wave, delay"},
        BadRecipe{"unknown envelope field", RecipeWith(R"("envelope": {"atack": 0.1})"),
                  "voices[0].envelope.atack: unknown field"},
        BadRecipe{"unknown top-level field", RecipeWith("", R"("volume": 1,)"), "gem.json: volume: unknown field"},
        BadRecipe{"duration as a string", R"({"version": 1, "voices": [{"wave": "sine",
                  "duration": "long", "frequency": 440}]})",
                  "voices[0].duration: expected a number > 0 and <= 10, got a string"},
        BadRecipe{"zero duration", R"({"version": 1, "voices": [{"wave": "sine",
                  "duration": 0, "frequency": 440}]})",
                  "voices[0].duration: expected a number > 0 and <= 10, got 0"},
        BadRecipe{"voice running past ten seconds", RecipeWith(R"("delay": 9.8)"),
                  "voices[0].duration: the voice ends at 10.3 s"},
        BadRecipe{"missing duration", R"({"version": 1, "voices": [{"wave": "sine", "frequency": 440}]})",
                  "voices[0].duration: required field is missing"},
        BadRecipe{"tone without a frequency", R"({"version": 1, "voices": [{"wave": "square", "duration": 1}]})",
                  "voices[0].frequency: required field is missing"},
        BadRecipe{"unknown waveform", R"({"version": 1, "voices": [{"wave": "sinus", "duration": 1}]})",
                  "voices[0].wave: expected one of sine, square, triangle, saw, noise, got \"sinus\""},
        BadRecipe{"frequency above what can be heard at 44.1 kHz", RecipeWith(R"("frequency": {"start": 30000})"),
                  "voices[0].frequency.start: expected a number in [1, 22050], got 30000"},
        BadRecipe{"frequency as an array", RecipeWith(R"("frequency": [440])"),
                  "voices[0].frequency: expected a number or an object, got an array"},
        BadRecipe{"unknown sweep curve", RecipeWith(R"("frequency": {"start": 1, "curve": "log"})"),
                  "voices[0].frequency.curve: expected one of linear, exponential"},
        BadRecipe{"sustain above full level", RecipeWith(R"("envelope": {"sustain": 1.5})"),
                  "voices[0].envelope.sustain: expected a number in [0, 1], got 1.5"},
        BadRecipe{"gain as a boolean", RecipeWith(R"("gain": true)"),
                  "voices[0].gain: expected a number in [0, 1], got a boolean"},
        BadRecipe{"arpeggio note as text", RecipeWith(R"("arpeggio": {"notes": [0, "four"], "step": 0.1})"),
                  "voices[0].arpeggio.notes[1]: expected a number in [-48, 48], got a string"},
        BadRecipe{"empty arpeggio", RecipeWith(R"("arpeggio": {"notes": [], "step": 0.1})"),
                  "voices[0].arpeggio.notes: expected at least one entry"},
        BadRecipe{"arpeggio without a step", RecipeWith(R"("arpeggio": {"notes": [0]})"),
                  "voices[0].arpeggio.step: required field is missing"},
        BadRecipe{"vibrato without depth", RecipeWith(R"("vibrato": {"rate": 5})"),
                  "voices[0].vibrato.depth: required field is missing"},
        BadRecipe{"unknown filter type", RecipeWith(R"("filter": {"type": "bandpass", "cutoff": 100})"),
                  "voices[0].filter.type: expected one of lowpass, highpass, got \"bandpass\""},
        BadRecipe{"filter without cutoff", RecipeWith(R"("filter": {"type": "lowpass"})"),
                  "voices[0].filter.cutoff: required field is missing"},
        BadRecipe{"envelope as a number", RecipeWith(R"("envelope": 3)"),
                  "voices[0].envelope: expected an object, got a number"},
        BadRecipe{"second voice is bad",
                  R"({"version": 1, "voices": [{"wave": "sine", "duration": 1, "frequency": 1},
                     {"wave": "sine", "duration": 1, "frequency": 1,
                      "envelope": {"release": -0.5}}]})",
                  "voices[1].envelope.release: expected a number in [0, 10], got -0.5"},
        BadRecipe{"voice that is not an object", R"({"version": 1, "voices": [7]})",
                  "voices[0]: expected an object, got a number"},
        BadRecipe{"no voices", R"({"version": 1, "voices": []})", "voices: expected at least one entry"},
        BadRecipe{"voices missing", R"({"version": 1})", "voices: required field is missing"},
        BadRecipe{"future version", R"({"version": 2, "voices": []})", "version: expected 1, got 2"},
        BadRecipe{"version missing", R"({"voices": []})", "version: required field is missing"},
        BadRecipe{"version as text", R"({"version": "1", "voices": []})", "version: expected 1, got a string"},
        BadRecipe{"loudness too hot", RecipeWith("", R"("loudness_db": 0,)"),
                  "loudness_db: expected a number in [-40, -6], got 0"},
        BadRecipe{"negative seed", RecipeWith("", R"("seed": -3,)"), "seed: expected a whole number >= 0, got -3"},
        BadRecipe{"crossfade longer than the loop", RecipeWith("", R"("loop": {"length": 0.5, "crossfade": 0.7},)"),
                  "loop.crossfade: expected a number in [0, 0.5], got 0.7"},
        BadRecipe{"top level is an array", "[1, 2]", "gem.json: expected a JSON object at the top, got an array"},
        BadRecipe{"broken JSON", R"({"version": 1,)",
                  "gem.json: not valid JSON at line 1, column 15: syntax error while parsing object key - unexpected "
                  "end of input; expected string literal"},
        BadRecipe{"number past a double's range", RecipeWith(R"("gain": 1e999)"),
                  "gem.json: not valid JSON at line 1, column 88: number overflow parsing '1e999'"},
        BadRecipe{"version past an int64", R"({"version": 18446744073709551617, "voices": []})",
                  "gem.json: version: expected 1, got 1.8446744073709552e+19"},
        BadRecipe{"version that wraps to 1 in 32 bits", R"({"version": 4294967297, "voices": []})",
                  "gem.json: version: expected 1, got 4294967297"}),
    [](const ::testing::TestParamInfo<BadRecipe>& info) {
        // GoogleTest takes only letters, digits and underscores in these names and refuses
        // duplicates. "top level is an array" becomes "top_level_is_an_array".
        std::string name = info.param.what;
        for (char& c : name) {
            // The cast is needed because isalnum is undefined for a negative char.
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

// LoadSoundRecipe gets the path to open and, apart from it, the name to show. Both messages must
// carry the shown name, not the temporary path.
TEST(SoundRecipe, FileErrorsNameThePath) {
    const auto folder = std::filesystem::temp_directory_path() / "tiderun_recipe_test";
    std::filesystem::create_directories(folder);
    const auto missing = folder / "no_such_sound.json";
    // Clears a file left under this name by an earlier run; removing one that is not there is no
    // error.
    std::filesystem::remove(missing);
    EXPECT_THROW(
        {
            try {
                engine::LoadSoundRecipe(missing, "sounds/no_such_sound.json");
            } catch (const SoundRecipeError& error) {
                EXPECT_EQ(std::string(error.what()), "sounds/no_such_sound.json: no such file");
                // The message is checked first, then the exception goes on to EXPECT_THROW, which
                // would otherwise report that nothing was thrown.
                throw;
            }
        },
        SoundRecipeError);

    const auto bad = folder / "bad_gain.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(bad) << RecipeWith(R"("gain": 2)");
    try {
        engine::LoadSoundRecipe(bad, "sounds/bad_gain.json");
        // Without this line a load that throws nothing would pass unnoticed, as the message is
        // only compared in the handler.
        ADD_FAILURE() << "a gain of 2 was accepted";
    } catch (const SoundRecipeError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "sounds/bad_gain.json: voices[0].gain: expected a number in [0, 1], got 2");
    }
    // The checks above are non-fatal, so a wrong message still lets the test get here and clean
    // up.
    std::filesystem::remove_all(folder);
}

}  // namespace
