/*
 * Checks JSON values against type and range rules while copying them into SoundRecipe parts. An
 * ObjectReader wraps one object together with its path, and its Object method or the free function
 * ArrayObject makes a reader for a nested one, so the path grows as loading descends. The Read
 * functions sit on top: most reject unknown fields first, then read required values and fall back
 * to defaults for optional ones. Reading stops at the first problem, because Fail throws. Readers
 * refer to the parsed document instead of copying it, so the document has to stay alive and
 * unchanged while they are in use.
 */
#pragma once

// The field-by-field JSON reading shared by the sound recipe and music track loaders: every
// complaint names the file and the field's path and throws SoundRecipeError. Internal to
// engine/audio; nothing outside the loaders includes it.

#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundRecipeError.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::recipe_reading {

using Json = nlohmann::json;

// No effect in the game runs anywhere near this long; a larger value is a typo.
constexpr double kMaxSeconds = 10.0;
// Half of SoundClip::kSampleRate, the highest frequency that samples at that rate can represent.
// It bounds tonal sweeps and filter cutoffs.
constexpr double kMaxToneHz = 22050.0;
// Equal to SoundClip::kSampleRate. ReadSweep uses it both as the upper limit for noise and as the
// value when a noise voice names no frequency.
constexpr double kMaxNoiseHz = 44100.0;

// %g keeps six significant digits and drops trailing zeros, so 0.50 reads "0.5" and 22050 stays
// "22050". Its longest result is well under the 32 characters reserved.
inline std::string FormatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// An inclusive or exclusive interval a number field must fall in.
struct Range {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minExclusive = false;

    // The upper bound is always inclusive; only the lower one can be exclusive. NaN fails both
    // comparisons and so lies outside every range.
    bool Contains(double value) const {
        const bool aboveMin = minExclusive ? value > min : value >= min;
        return aboveMin && value <= max;
    }

    // Produces the wording that follows "expected a number" in messages. The bounds 0 and 10 give
    // "in [0, 10]", or "> 0 and <= 10" with an exclusive minimum; with no maximum the text is just
    // ">= 0".
    std::string Describe() const {
        const std::string lower = (minExclusive ? "> " : ">= ") + FormatNumber(min);
        if (std::isinf(max)) return lower;
        if (!minExclusive) return "in [" + FormatNumber(min) + ", " + FormatNumber(max) + "]";
        return lower + " and <= " + FormatNumber(max);
    }
};

constexpr Range kNonNegativeSeconds{0.0, kMaxSeconds};
constexpr Range kPositiveSeconds{0.0, kMaxSeconds, true};
constexpr Range kUnitLevel{0.0, 1.0};

inline std::string TypeName(const Json& value) {
    if (value.is_number()) return "a number";
    if (value.is_string()) return "a string";
    if (value.is_boolean()) return "a boolean";
    if (value.is_array()) return "an array";
    if (value.is_object()) return "an object";
    return "null";
}

inline std::string Join(std::initializer_list<const char*> words) {
    std::string joined;
    for (const char* word : words) {
        if (!joined.empty()) joined += ", ";
        joined += word;
    }
    return joined;
}

// Walks one JSON object, knowing its place in the file so every complaint names the field.
class ObjectReader {
public:
    // Holds a reference to the object and a view of the source name, so both must outlive the
    // reader. The path is owned because it is usually built from temporaries. The value is
    // expected to be a JSON object already; Object and ArrayObject check that before they
    // construct a reader.
    ObjectReader(const Json& object, std::string path, std::string_view source)
        : object_(object), path_(std::move(path)), source_(source) {}

    // Builds "source: path: problem", for example "gem.json: voices[2].wave: required field is
    // missing". Callers depend on this never returning: Require dereferences its result right
    // after the check, and Choice ends with this call instead of a return.
    [[noreturn]] void Fail(std::string_view field, const std::string& problem) const {
        std::string message(source_);
        message += ": ";
        message += FieldPath(field);
        message += ": ";
        message += problem;
        throw SoundRecipeError(message);
    }

    // Catches misspelled optional fields, which would otherwise be ignored in favour of their
    // defaults. It throws at the first unknown key and lists the accepted names, so a field newly
    // read by a loader must also be added to that loader's list.
    void RejectUnknownFields(std::initializer_list<const char*> known) const {
        for (const auto& item : object_.items()) {
            const std::string& key = item.key();  // a plain name: clang 14 cannot capture a structured binding
            const bool isKnown = std::any_of(known.begin(), known.end(), [&](const char* k) { return key == k; });
            if (!isKnown) Fail(key, "unknown field (known fields: " + Join(known) + ")");
        }
    }

    bool Has(std::string_view field) const { return object_.contains(field); }

    // Returns a reference into the document, not a copy. A field that is present but null passes
    // here and is refused later by the type check.
    const Json& Require(std::string_view field) const {
        const auto found = object_.find(field);
        if (found == object_.end()) Fail(field, "required field is missing");
        return *found;
    }

    // The fallback applies only when the field is absent; a null or wrongly typed value is still
    // an error. The fallback itself is returned without a range check, so callers must supply one
    // that makes sense.
    double Number(std::string_view field, Range range, std::optional<double> fallback) const {
        if (!Has(field)) {
            if (!fallback) Fail(field, "required field is missing");
            return *fallback;
        }
        return CheckNumber(field, Require(field), range);
    }

    // Takes the value separately from its name so that array elements can be checked too:
    // ReadArpeggio passes "notes[3]" as the field, which is a label for messages and not a key to
    // look up.
    double CheckNumber(std::string_view field, const Json& value, Range range) const {
        if (!value.is_number()) {
            Fail(field, "expected a number " + range.Describe() + ", got " + TypeName(value));
        }
        // The parser refuses numbers past a double's range, so every number here is finite.
        const double number = value.get<double>();
        if (!range.Contains(number)) {
            Fail(field, "expected a number " + range.Describe() + ", got " + FormatNumber(number));
        }
        return number;
    }

    std::string String(std::string_view field) const {
        const Json& value = Require(field);
        if (!value.is_string()) Fail(field, "expected a string, got " + TypeName(value));
        return value.get<std::string>();
    }

    // Maps a string to an enum value by exact, case-sensitive match. Without a fallback, a missing
    // field is reported by String through Require. The names tried are gathered along the way, so
    // a failed match can list them all: "expected one of linear, exponential, got "cubic"".
    template <typename Enum>
    Enum Choice(std::string_view field, std::initializer_list<std::pair<const char*, Enum>> choices,
                std::optional<Enum> fallback) const {
        if (!Has(field) && fallback) return *fallback;
        const std::string name = String(field);
        std::string names;
        for (const auto& [choiceName, choice] : choices) {
            if (name == choiceName) return choice;
            names += names.empty() ? "" : ", ";
            names += choiceName;
        }
        Fail(field, "expected one of " + names + ", got \"" + name + "\"");
    }

    ObjectReader Object(std::string_view field) const {
        const Json& value = Require(field);
        if (!value.is_object()) Fail(field, "expected an object, got " + TypeName(value));
        return ObjectReader(value, FieldPath(field), source_);
    }

    // Guarantees between 1 and max_size entries, so callers can loop without treating an empty
    // array specially. The types of the elements are left for the caller to check.
    const Json& Array(std::string_view field, std::size_t max_size) const {
        const Json& value = Require(field);
        if (!value.is_array()) Fail(field, "expected an array, got " + TypeName(value));
        if (value.empty()) Fail(field, "expected at least one entry");
        if (value.size() > max_size) {
            Fail(field,
                 "expected at most " + std::to_string(max_size) + " entries, got " + std::to_string(value.size()));
        }
        return value;
    }

    // Joins with a dot except for an index, which attaches directly: path "voices[2]" with "wave"
    // gives "voices[2].wave", and path "notes" with "[3]" gives "notes[3]". At the root, where the
    // path is empty, the field stands alone.
    std::string FieldPath(std::string_view field) const {
        if (path_.empty()) return std::string(field);
        if (!field.empty() && field.front() == '[') return path_ + std::string(field);
        return path_ + "." + std::string(field);
    }

    const std::string& Path() const { return path_; }
    std::string_view Source() const { return source_; }

private:
    const Json& object_;
    std::string path_;
    std::string_view source_;
};

inline std::string Index(std::size_t index) { return "[" + std::to_string(index) + "]"; }

// Makes a reader for one element of an array already fetched from the parent. With field "voices"
// and index 2 the element is labelled "voices[2]", and fields below it extend that path. The index
// must be below array.size(), since operator[] on a const array does no bounds check.
inline ObjectReader ArrayObject(const ObjectReader& parent, std::string_view field, const Json& array, std::size_t index) {
    const std::string element = std::string(field) + Index(index);
    if (!array[index].is_object()) {
        parent.Fail(element, "expected an object, got " + TypeName(array[index]));
    }
    return ObjectReader(array[index], parent.FieldPath(element), parent.Source());
}

inline SoundRecipe::Waveform ReadWaveform(const ObjectReader& reader) {
    return reader.Choice<SoundRecipe::Waveform>("wave",
                                                {{"sine", SoundRecipe::Waveform::Sine},
                                                 {"square", SoundRecipe::Waveform::Square},
                                                 {"triangle", SoundRecipe::Waveform::Triangle},
                                                 {"saw", SoundRecipe::Waveform::Saw},
                                                 {"noise", SoundRecipe::Waveform::Noise}},
                                                std::nullopt);
}

// Accepts three forms: nothing (noise only, held at kMaxNoiseHz), a single number for a steady
// frequency, or an object with start, end and curve. The waveform must be read first because it
// decides both the upper limit and whether the field may be left out.
inline SoundRecipe::Sweep ReadSweep(const ObjectReader& voice, SoundRecipe::Waveform waveform,
                                    std::string_view field = "frequency") {
    const bool noise = waveform == SoundRecipe::Waveform::Noise;
    // The minimum of 1 keeps both ends positive, which an exponential curve between them requires.
    const Range hz{1.0, noise ? kMaxNoiseHz : kMaxToneHz};
    SoundRecipe::Sweep sweep;
    if (!voice.Has(field)) {
        if (!noise) voice.Fail(field, "required field is missing");
        sweep.startHz = sweep.endHz = kMaxNoiseHz;
        return sweep;
    }
    const Json& value = voice.Require(field);
    if (value.is_number()) {
        sweep.startHz = sweep.endHz = voice.CheckNumber(field, value, hz);
        return sweep;
    }
    if (!value.is_object()) {
        voice.Fail(field, "expected a number or an object, got " + TypeName(value));
    }
    const ObjectReader reader = voice.Object(field);
    reader.RejectUnknownFields({"start", "end", "curve"});
    sweep.startHz = reader.Number("start", hz, std::nullopt);
    // Start is read before end because it is the fallback: {"start": 440} alone gives a steady 440
    // Hz.
    sweep.endHz = reader.Number("end", hz, sweep.startHz);
    sweep.curve = reader.Choice<SoundRecipe::Curve>(
        "curve", {{"linear", SoundRecipe::Curve::Linear}, {"exponential", SoundRecipe::Curve::Exponential}},
        SoundRecipe::Curve::Exponential);
    return sweep;
}

// Needs 1 to 64 notes, each within 48 semitones up or down; fractions are accepted. The step is
// required and must be above zero.
inline SoundRecipe::Arpeggio ReadArpeggio(const ObjectReader& reader) {
    reader.RejectUnknownFields({"notes", "step"});
    SoundRecipe::Arpeggio arpeggio;
    const Json& notes = reader.Array("notes", 64);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        arpeggio.semitones.push_back(reader.CheckNumber("notes" + Index(i), notes[i], Range{-48.0, 48.0}));
    }
    arpeggio.stepSeconds = reader.Number("step", kPositiveSeconds, std::nullopt);
    return arpeggio;
}

// Missing fields take the values of a default-constructed Envelope. The voice's duration must be
// known beforehand, as it limits the release: in a voice of 0.05 s a written release of 0.2 is an
// error, while one of exactly 0.05 passes.
inline SoundRecipe::Envelope ReadEnvelope(const ObjectReader& reader, double voiceDuration) {
    reader.RejectUnknownFields({"attack", "decay", "sustain", "release"});
    const SoundRecipe::Envelope defaults;
    SoundRecipe::Envelope envelope;
    envelope.attack = reader.Number("attack", kNonNegativeSeconds, defaults.attack);
    envelope.decay = reader.Number("decay", kNonNegativeSeconds, defaults.decay);
    envelope.sustain = reader.Number("sustain", kUnitLevel, defaults.sustain);
    // The default release is cut to fit a voice shorter than it; one written in the file must fit.
    envelope.release = reader.Number("release", kNonNegativeSeconds, std::min(defaults.release, voiceDuration));
    if (envelope.release > voiceDuration) {
        reader.Fail("release", "must not exceed the voice's duration (" + FormatNumber(voiceDuration) + "), got " +
                                   FormatNumber(envelope.release));
    }
    return envelope;
}

// Both fields are required once a vibrato is given. The rate must be above zero, but a depth of
// zero is allowed.
inline SoundRecipe::Vibrato ReadVibrato(const ObjectReader& reader) {
    reader.RejectUnknownFields({"rate", "depth"});
    SoundRecipe::Vibrato vibrato;
    vibrato.rateHz = reader.Number("rate", Range{0.0, 50.0, true}, std::nullopt);
    vibrato.depthSemitones = reader.Number("depth", Range{0.0, 12.0}, std::nullopt);
    return vibrato;
}

inline SoundRecipe::Filter ReadFilter(const ObjectReader& reader) {
    reader.RejectUnknownFields({"type", "cutoff", "cutoff_end"});
    const Range hz{1.0, kMaxToneHz};
    SoundRecipe::Filter filter;
    filter.kind = reader.Choice<SoundRecipe::FilterKind>(
        "type", {{"lowpass", SoundRecipe::FilterKind::LowPass}, {"highpass", SoundRecipe::FilterKind::HighPass}},
        std::nullopt);
    filter.cutoffHz = reader.Number("cutoff", hz, std::nullopt);
    // Without cutoff_end the filter ends where it began, so the cutoff stays constant. This needs
    // cutoff to be read first.
    filter.cutoffEndHz = reader.Number("cutoff_end", hz, filter.cutoffHz);
    return filter;
}

inline std::uint64_t ReadSeed(const ObjectReader& root) {
    if (!root.Has("seed")) return SoundRecipe{}.seed;
    const Json& seed = root.Require("seed");
    // The parser stores non-negative integers as unsigned, so this refuses -1, 3.0 and "5" alike.
    // The message shows a refused number as written in JSON and names only the type of anything
    // else.
    if (!seed.is_number_unsigned()) {
        root.Fail("seed", "expected a whole number >= 0, got " + (seed.is_number() ? seed.dump() : TypeName(seed)));
    }
    return seed.get<std::uint64_t>();
}

}  // namespace engine::recipe_reading
