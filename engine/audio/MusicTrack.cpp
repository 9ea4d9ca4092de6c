/*
 * Turns a track's JSON into a MusicTrack, or throws SoundRecipeError at the first problem.
 * ReadDocument checks the parse and hands the root object to ReadTrack, which reads timing first,
 * then instruments, then voices, because each stage checks itself against the ones before it. A
 * NotesReader walks each voice's text token by token with a running beat, which gives notes their
 * start, tests bar lines and finally sets the pattern's length. The last check adds up the
 * sounding time of all voices, so it needs the finished track.
 */
#include "engine/audio/MusicTrack.h"

#include "engine/JsonText.h"
#include "engine/audio/RecipeReader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

using namespace recipe_reading;

// These limits apply to the file as written, and rests count as notes. The two further down apply
// once patterns are repeated.
constexpr std::size_t kMaxVoices = 16;
constexpr std::size_t kMaxInstruments = 16;
constexpr std::size_t kMaxNotesPerVoice = 2048;
constexpr std::size_t kMaxChordNotes = 6;
// Bounds on what a track costs to render, whatever its file says: notes a voice plays once its
// pattern is repeated, and seconds of sound all its notes make together (the shipped tracks
// make a few hundred).
constexpr double kMaxPlayedNotesPerVoice = 8192;
constexpr double kMaxSoundingSeconds = 2000;

// The tokens are views into `text`, which has to outlive them. Runs of blanks produce no empty
// tokens.
std::vector<std::string_view> SplitTokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t begin = text.find_first_not_of(" \t\n", at);
        if (begin == std::string_view::npos) break;
        std::size_t end = text.find_first_of(" \t\n", begin);
        if (end == std::string_view::npos) end = text.size();
        tokens.push_back(text.substr(begin, end - begin));
        at = end;
    }
    return tokens;
}

// A decimal number as from_chars reads one (no '+', no "inf", no hex), read through strtod: the
// browser build's standard library has no from_chars for doubles. The game never changes the C
// locale, so the decimal point is always '.'.
std::optional<double> PlainNumber(std::string_view text) {
    // The character list keeps out forms strtod would accept, such as leading blanks, "nan", "inf"
    // and the x of a hex number. A minus sign passes here, so callers check the range themselves.
    if (text.empty() || text.front() == '+' || text.find_first_not_of("0123456789.-+eE") != std::string_view::npos)
        return std::nullopt;
    // strtod needs a terminated string, which a view into the middle of the notes is not.
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(copy.c_str(), &end);
    // strtod stops at the first character it cannot use, so "1.2.3" would read as 1.2; comparing
    // `end` with the end of the copy refuses such leftovers.
    if (errno == ERANGE || end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "2", "0.5" or "1/3".
std::optional<double> Beats(std::string_view text) {
    // The split is at the first slash, so "1/3/4" fails when "3/4" is read as a plain number. A
    // divisor of zero or less is refused before dividing.
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return PlainNumber(text);
    const auto over = PlainNumber(text.substr(0, slash));
    const auto under = PlainNumber(text.substr(slash + 1));
    if (!over || !under || *under <= 0.0) return std::nullopt;
    return *over / *under;
}

// "C4", "F#3", "Bb2" → Hz, A4 = 440.
std::optional<double> PitchHz(std::string_view name) {
    static constexpr int kLetterSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitone = kLetterSemitones[name[0] - 'A'];
    std::size_t at = 1;
    if (name[at] == '#') {
        ++semitone;
        ++at;
    } else if (name[at] == 'b') {
        --semitone;
        ++at;
    }
    // Exactly one character, the octave digit, must remain. The length test comes first, so that
    // "C#", with nothing after the sharp, never reads past the end.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return std::nullopt;
    const int octave = name[at] - '0';
    // Semitones count from C, where A is 9, hence the -9. A4 gives 9 + 0 - 9 = 0, so 440 Hz; C5
    // gives 0 + 12 - 9 = 3, about 523.25 Hz. Cb4 starts at -1 and gives -10, the same pitch as B3.
    const int fromA4 = semitone + 12 * (octave - 4) - 9;
    return 440.0 * std::exp2(fromA4 / 12.0);
}

// Reads the notes of one voice. beat_ is never reset, so each voice needs a reader of its own, and
// the reader keeps references to the voice and track, which must outlive it. Whether the voice is
// a drum depends solely on its instrument having a pitch.
class NotesReader {
public:
    NotesReader(const ObjectReader& voice, const MusicTrack& track, const MusicTrack::Instrument& instrument)
        : voice_(voice), track_(track), drum_(instrument.pitch.has_value()) {}

    void Read(std::string_view text, MusicTrack::Voice& into) {
        const std::vector<std::string_view> tokens = SplitTokens(text);
        if (tokens.empty()) voice_.Fail("notes", "expected at least one note");
        for (std::size_t i = 0; i < tokens.size(); ++i) ReadToken(tokens[i], i, into);
        if (into.notes.size() > kMaxNotesPerVoice)
            voice_.Fail("notes", "expected at most " + std::to_string(kMaxNotesPerVoice) + " notes");
        // beat_ is now the sum of all note lengths, rests included; bar lines add nothing to it.
        into.patternBeats = beat_;
        CheckFillsTrack(into.notes.size());
    }

private:
    // The item number counts from 1 over all tokens, bar lines included, and runs on across the
    // strings of a notes array.
    [[noreturn]] void FailToken(std::size_t index, std::string_view token, const std::string& problem) const {
        voice_.Fail("notes", "item " + std::to_string(index + 1) + " \"" + std::string(token) + "\": " + problem);
    }

    void ReadToken(std::string_view token, std::size_t index, MusicTrack::Voice& into) {
        if (token == "|") {
            CheckBarLine(index);
            return;
        }
        MusicTrack::Note note;
        note.startBeat = beat_;
        std::string_view rest = token;
        if (const std::size_t at = rest.find('@'); at != std::string_view::npos) {
            const auto velocity = PlainNumber(rest.substr(at + 1));
            if (!velocity || *velocity <= 0.0 || *velocity > 1.0)
                FailToken(index, token, "expected a loudness in (0, 1] after @");
            note.velocity = *velocity;
            rest = rest.substr(0, at);
        }
        if (const std::size_t colon = rest.find(':'); colon != std::string_view::npos) {
            const auto beats = Beats(rest.substr(colon + 1));
            if (!beats || *beats <= 0.0 || *beats > 64.0)
                FailToken(index, token, "expected a length in beats > 0 and <= 64 after :, like 2, 0.5 or 1/3");
            note.beats = *beats;
            rest = rest.substr(0, colon);
        }
        ReadSound(rest, token, index, note);
        // The beat moves on only after the note has taken its start. Rests are stored as well, so
        // they take up time and count towards the limits.
        beat_ += note.beats;
        into.notes.push_back(std::move(note));
    }

    void ReadSound(std::string_view sound, std::string_view token, std::size_t index, MusicTrack::Note& note) const {
        // A rest leaves the note without pitches or a hit, and is allowed for drums and pitched
        // instruments alike.
        if (sound == "r") return;
        if (sound == "x") {
            if (!drum_) FailToken(index, token, "x is a drum hit, and this voice's instrument has no pitch of its own");
            note.hit = true;
            return;
        }
        if (drum_) FailToken(index, token, "this voice's instrument is a drum with its own pitch; write x for a hit");
        std::size_t begin = 0;
        // `<=` gives the empty piece after a trailing plus its turn, so "C4+" is refused by
        // PitchHz instead of passing as C4. An empty sound, as in ":2", fails the same way.
        while (begin <= sound.size()) {
            std::size_t end = sound.find('+', begin);
            if (end == std::string_view::npos) end = sound.size();
            const auto hz = PitchHz(sound.substr(begin, end - begin));
            if (!hz)
                FailToken(index, token, "expected a pitch like C4, F#3 or Bb5 (octaves 0 to 8), a rest r or a hit x");
            note.hz.push_back(*hz);
            begin = end + 1;
        }
        if (note.hz.size() > kMaxChordNotes)
            FailToken(index, token, "a chord has at most " + std::to_string(kMaxChordNotes) + " notes");
    }

    void CheckBarLine(std::size_t index) const {
        // Bars count from the start of the pattern. With four beats to a bar, a line at beat 8
        // gives 2 and passes, while one at beat 6 gives 1.5 and fails. The small tolerance absorbs
        // rounding in sums of lengths like 1/3.
        const double bars = beat_ / track_.beatsPerBar;
        if (std::fabs(bars - std::round(bars)) > 1e-6) {
            FailToken(index, "|",
                      "the bar line falls at beat " + FormatNumber(beat_) + ", inside a bar (a bar has " +
                          std::to_string(track_.beatsPerBar) + " beats)");
        }
    }

    void CheckFillsTrack(std::size_t notes) const {
        // A track of 64 beats takes a 4-beat pattern 16 times, but a 5-beat one 12.8 times, which
        // fails. A pattern twice as long as the track gives 0.5 and fails too.
        const double repeats = track_.LengthBeats() / beat_;
        if (std::fabs(repeats - std::round(repeats)) > 1e-6) {
            voice_.Fail("notes", "the notes last " + FormatNumber(beat_) +
                                     " beats, which do not repeat evenly into the " +
                                     FormatNumber(track_.LengthBeats()) + " beats of the track");
        }
        // The written limit alone does not bound the work: 200 notes in a one-bar pattern over 64
        // bars come to 12800, past the limit, while 128 notes come to exactly 8192 and pass.
        const double played = std::round(repeats) * static_cast<double>(notes);
        if (played > kMaxPlayedNotesPerVoice) {
            voice_.Fail("notes", "repeated to fill the track, the notes come to " + FormatNumber(played) +
                                     "; a voice plays at most " + FormatNumber(kMaxPlayedNotesPerVoice));
        }
    }

    const ObjectReader& voice_;
    const MusicTrack& track_;
    bool drum_;
    double beat_ = 0.0;
};

MusicTrack::Instrument ReadInstrument(const ObjectReader& reader) {
    reader.RejectUnknownFields({"wave", "envelope", "gain", "vibrato", "filter", "pitch", "length"});
    MusicTrack::Instrument instrument;
    instrument.waveform = ReadWaveform(reader);
    // Length is read before the envelope because it sets the longest time the envelope is read
    // with.
    if (reader.Has("length")) instrument.lengthSeconds = reader.Number("length", kPositiveSeconds, std::nullopt);
    // A held note's release rings past its written end, so only a fixed length bounds it.
    const double longest = instrument.lengthSeconds.value_or(kMaxSeconds);
    if (reader.Has("envelope")) {
        instrument.envelope = ReadEnvelope(reader.Object("envelope"), longest);
    } else {
        // Without a written envelope the default release is shortened to fit a fixed length, so a
        // very short instrument needs no envelope of its own.
        instrument.envelope.release = std::min(instrument.envelope.release, longest);
    }
    instrument.gain = reader.Number("gain", kUnitLevel, 1.0);
    if (reader.Has("vibrato")) instrument.vibrato = ReadVibrato(reader.Object("vibrato"));
    if (reader.Has("filter")) instrument.filter = ReadFilter(reader.Object("filter"));
    // This field alone makes the instrument a drum: voices using it must write x for their hits,
    // and pitches are refused.
    if (reader.Has("pitch")) {
        instrument.pitch = ReadSweep(reader, instrument.waveform, "pitch");
    }
    return instrument;
}

std::string NotesText(const ObjectReader& reader) {
    const Json& notes = reader.Require("notes");
    if (notes.is_string()) return notes.get<std::string>();
    if (!notes.is_array()) reader.Fail("notes", "expected a string or an array of strings, got " + TypeName(notes));
    std::string joined;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        if (!notes[i].is_string()) reader.Fail("notes" + Index(i), "expected a string, got " + TypeName(notes[i]));
        joined += notes[i].get<std::string>();
        // The space keeps the last token of one string apart from the first of the next: "C4:1"
        // and "D4:1" must not join into "C4:1D4:1". An empty array yields empty text, which
        // NotesReader refuses.
        joined += ' ';
    }
    return joined;
}

MusicTrack::Voice ReadVoice(const ObjectReader& reader, const MusicTrack& track) {
    reader.RejectUnknownFields({"name", "instrument", "gain", "notes"});
    // The name is read for its check only; the voice does not keep it.
    if (reader.Has("name")) reader.String("name");
    MusicTrack::Voice voice;
    voice.instrument = reader.String("instrument");
    // The track's instruments must be filled in before any voice is read.
    const auto instrument = track.instruments.find(voice.instrument);
    if (instrument == track.instruments.end()) {
        std::string known;
        for (const auto& [name, unused] : track.instruments) known += (known.empty() ? "" : ", ") + name;
        reader.Fail("instrument", "no instrument called \"" + voice.instrument + "\" (instruments: " + known + ")");
    }
    voice.gain = reader.Number("gain", kUnitLevel, 1.0);
    // The joined text is a temporary that lives until this statement ends, long enough for the
    // views NotesReader takes of it. The notes store numbers, not views.
    NotesReader(reader, track, instrument->second).Read(NotesText(reader), voice);
    return voice;
}

void ReadVersion(const ObjectReader& root) {
    const Json& version = root.Require("version");
    if (JsonWholeNumber(version) != kMusicTrackVersion) {
        // A wrong number is shown as its value, anything else just by its type.
        const std::string got = version.is_number() ? version.dump() : TypeName(version);
        root.Fail("version", "expected " + std::to_string(kMusicTrackVersion) + ", got " + got);
    }
}

void ReadInstruments(const ObjectReader& root, MusicTrack& track) {
    const ObjectReader instruments = root.Object("instruments");
    const Json& all = root.Require("instruments");
    if (all.empty()) root.Fail("instruments", "expected at least one instrument");
    if (all.size() > kMaxInstruments)
        root.Fail("instruments", "expected at most " + std::to_string(kMaxInstruments) + " instruments");
    for (const auto& item : all.items()) {
        const std::string& name = item.key();
        track.instruments.emplace(name, ReadInstrument(instruments.Object(name)));
    }
}

// Every note's sounding time, its release included, times the notes of its chord.
double SoundingSeconds(const MusicTrack& track) {
    // At 120 beats a minute, a two-beat note with a 0.2 s release sounds for 1.2 s, and a chord of
    // three counts 3.6 s. A rest has no pitches and adds nothing. Velocity and gain play no part,
    // as a quiet note counts in full.
    double seconds = 0.0;
    for (const MusicTrack::Voice& voice : track.voices) {
        // The lookup goes unchecked because ReadVoice has already refused voices whose instrument
        // is not in the map.
        const MusicTrack::Instrument& instrument = track.instruments.find(voice.instrument)->second;
        double once = 0.0;
        for (const MusicTrack::Note& note : voice.notes) {
            const double length =
                instrument.lengthSeconds.value_or(note.beats * track.BeatSeconds() + instrument.envelope.release);
            once += length * static_cast<double>(note.hit ? 1 : note.hz.size());
        }
        // Rounding restores the whole number of repeats that CheckFillsTrack accepted within its
        // tolerance.
        seconds += once * std::round(track.LengthBeats() / voice.patternBeats);
    }
    return seconds;
}

MusicTrack ReadTrack(const ObjectReader& root) {
    root.RejectUnknownFields(
        {"version", "description", "tempo", "beats_per_bar", "bars", "loudness_db", "seed", "instruments", "voices"});
    ReadVersion(root);
    if (root.Has("description")) root.String("description");
    MusicTrack track;
    track.tempoBpm = root.Number("tempo", Range{40.0, 240.0}, std::nullopt);
    const double beatsPerBar = root.Number("beats_per_bar", Range{2.0, 12.0}, 4.0);
    // The cast drops any fraction, so comparing back finds one: 3.5 becomes 3 and is refused. Bars
    // work the same way below.
    track.beatsPerBar = static_cast<int>(beatsPerBar);
    if (track.beatsPerBar != beatsPerBar) root.Fail("beats_per_bar", "expected a whole number");
    const double bars = root.Number("bars", Range{1.0, 64.0}, std::nullopt);
    track.bars = static_cast<int>(bars);
    if (track.bars != bars) root.Fail("bars", "expected a whole number");
    // This needs tempo, beats and bars together: at 120 beats a minute, 30 bars of four last
    // exactly 60 s and pass, while 31 last 62 s and fail.
    if (track.LengthSeconds() > kMaxMusicSeconds) {
        root.Fail("bars", "the track lasts " + FormatNumber(track.LengthSeconds()) + " s; a track lasts at most " +
                              FormatNumber(kMaxMusicSeconds) + " s");
    }
    // The struct's own initial value serves as the default, so it is written in one place only.
    track.loudnessDb = root.Number("loudness_db", Range{-40.0, -12.0}, track.loudnessDb);
    track.seed = ReadSeed(root);
    ReadInstruments(root, track);
    const Json& voices = root.Array("voices", kMaxVoices);
    for (std::size_t i = 0; i < voices.size(); ++i) {
        track.voices.push_back(ReadVoice(ArrayObject(root, "voices", voices, i), track));
    }
    if (const double seconds = SoundingSeconds(track); seconds > kMaxSoundingSeconds) {
        root.Fail("voices", "the notes sound for " + FormatNumber(std::round(seconds)) +
                                " s in all, releases included; a track's notes sound for at most " +
                                FormatNumber(kMaxSoundingSeconds) + " s");
    }
    return track;
}

// Shared by both entry points, so text and files get the same checks and messages. A failed parse
// arrives as a value and becomes an exception here.
MusicTrack ReadDocument(const JsonParse& parsed, std::string_view source) {
    if (!parsed.Ok()) throw SoundRecipeError(std::string(source) + ": " + parsed.error);
    if (!parsed.document.is_object()) {
        throw SoundRecipeError(std::string(source) + ": expected a JSON object at the top, got " +
                               TypeName(parsed.document));
    }
    return ReadTrack(ObjectReader(parsed.document, "", source));
}

}  // namespace

MusicTrack ParseMusicTrack(std::string_view jsonText, std::string_view source) {
    return ReadDocument(ParseJsonText(jsonText), source);
}

MusicTrack LoadMusicTrack(const std::filesystem::path& path, std::string_view source) {
    return ReadDocument(ParseJsonFile(path), source);
}

}  // namespace engine
