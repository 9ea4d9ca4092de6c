/*
 * Turns recipe JSON into a range-checked SoundRecipe, or throws SoundRecipeError when the input is
 * bad. ParseSoundRecipe and LoadSoundRecipe differ only in where the JSON comes from; both end in
 * ReadDocument, which passes the top object to ReadRecipe, and that reads the loop and then the
 * voices in file order. Some limits depend on values read just before, so the order of reads
 * matters.
 */
#include "engine/audio/SoundRecipe.h"

#include "engine/audio/RecipeReader.h"
#include "engine/audio/SoundRecipeError.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/JsonText.h"

namespace engine {
namespace {

using namespace recipe_reading;

constexpr std::size_t kMaxVoices = 16;

SoundRecipe::Voice ReadVoice(const ObjectReader& reader) {
    reader.RejectUnknownFields(
        {"wave", "delay", "duration", "frequency", "arpeggio", "envelope", "gain", "vibrato", "filter"});
    SoundRecipe::Voice voice;
    voice.waveform = ReadWaveform(reader);
    voice.delaySeconds = reader.Number("delay", kNonNegativeSeconds, 0.0);
    voice.durationSeconds = reader.Number("duration", kPositiveSeconds, std::nullopt);
    // Delay and duration can each be in range while their sum is not, so the end is checked on its
    // own.
    if (voice.EndSeconds() > kMaxSeconds) {
        reader.Fail("duration", "the voice ends at " + FormatNumber(voice.EndSeconds()) + " s; sounds last at most " +
                                    FormatNumber(kMaxSeconds) + " s");
    }
    voice.frequency = ReadSweep(reader, voice.waveform);
    if (reader.Has("arpeggio")) voice.arpeggio = ReadArpeggio(reader.Object("arpeggio"));
    if (reader.Has("envelope")) {
        voice.envelope = ReadEnvelope(reader.Object("envelope"), voice.durationSeconds);
    } else {
        // The default release of 0.01 s is cut to fit a shorter voice: at a duration of 0.004 s it
        // becomes 0.004. Otherwise it would begin before the voice does and trip the assert in
        // RenderVoice.
        voice.envelope.release = std::min(voice.envelope.release, voice.durationSeconds);
    }
    voice.gain = reader.Number("gain", kUnitLevel, 1.0);
    if (reader.Has("vibrato")) voice.vibrato = ReadVibrato(reader.Object("vibrato"));
    if (reader.Has("filter")) voice.filter = ReadFilter(reader.Object("filter"));
    return voice;
}

SoundRecipe::Loop ReadLoop(const ObjectReader& reader) {
    reader.RejectUnknownFields({"length", "crossfade"});
    SoundRecipe::Loop loop;
    loop.lengthSeconds = reader.Number("length", kPositiveSeconds, std::nullopt);
    // The upper limit is the length just read, so a 2 s loop takes a crossfade from 0 to 2 s.
    loop.crossfadeSeconds =
        reader.Number("crossfade", Range{0.0, loop.lengthSeconds}, SoundRecipe::Loop{}.crossfadeSeconds);
    return loop;
}

void ReadVersion(const ObjectReader& root) {
    const Json& version = root.Require("version");
    if (JsonWholeNumber(version) != kSoundRecipeVersion) {
        const std::string got = version.is_number() ? version.dump() : TypeName(version);
        root.Fail("version", "expected " + std::to_string(kSoundRecipeVersion) + ", got " + got);
    }
}


SoundRecipe ReadRecipe(const ObjectReader& root) {
    root.RejectUnknownFields({"version", "description", "loudness_db", "seed", "loop", "voices"});
    ReadVersion(root);
    // Read only to check the field; the text itself is dropped.
    if (root.Has("description")) root.String("description");
    SoundRecipe recipe;
    recipe.loudnessDb = root.Number("loudness_db", Range{-40.0, -6.0}, recipe.loudnessDb);
    recipe.seed = ReadSeed(root);
    if (root.Has("loop")) recipe.loop = ReadLoop(root.Object("loop"));
    const Json& voices = root.Array("voices", kMaxVoices);
    // Order is kept because the synthesizer mixes a voice's index into its noise seed, so swapping
    // two noise voices changes the samples.
    for (std::size_t i = 0; i < voices.size(); ++i) {
        recipe.voices.push_back(ReadVoice(ArrayObject(root, "voices", voices, i)));
    }
    return recipe;
}

SoundRecipe ReadDocument(const JsonParse& parsed, std::string_view source) {
    if (!parsed.Ok()) throw SoundRecipeError(std::string(source) + ": " + parsed.error);
    const Json& document = parsed.document;
    if (!document.is_object()) {
        throw SoundRecipeError(std::string(source) + ": expected a JSON object at the top, got " + TypeName(document));
    }
    return ReadRecipe(ObjectReader(document, "", source));
}

}  // namespace

double SoundRecipe::DurationSeconds() const {
    // A loop's length wins over its voices, whose tails are folded back over the start: a 2 s loop
    // with a voice ending at 2.1 s lasts 2 s. With neither loop nor voices the result is 0.
    if (loop) return loop->lengthSeconds;
    double end = 0.0;
    for (const Voice& voice : voices) end = std::max(end, voice.EndSeconds());
    return end;
}

SoundRecipe ParseSoundRecipe(std::string_view jsonText, std::string_view source) {
    return ReadDocument(ParseJsonText(jsonText), source);
}

SoundRecipe LoadSoundRecipe(const std::filesystem::path& path, std::string_view source) {
    return ReadDocument(ParseJsonFile(path), source);
}

}  // namespace engine
