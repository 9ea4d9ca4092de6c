/*
 * Turns the JSON of a controller file into an AnimationControllerData, or into one message naming
 * the file, the field and the problem. Both public functions hand a parsed document to
 * ReadDocument, which runs ControllerParser over it and catches the BadField that a failed check
 * throws. Each value travels with its field path, such as clips.open.tracks[0].keys[2].t, so that
 * the small readers can name the exact spot. Sections are read in an order that lets names be
 * resolved to indices at once. The first problem ends the load, and half-filled data is dropped.
 */
#include "engine/anim/AnimationControllerLoader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Entity.h"
#include "engine/JsonText.h"
#include "engine/settings/ContentRoot.h"

namespace engine {
namespace {

using json = nlohmann::json;
using Data = AnimationControllerData;
using Property = AnimationTrack::Property;

// ReadFormat compares for equality, so raising this rejects files with the old number. The
// messages there spell out 1 and must change with it.
constexpr int kFormat = 1;
// Reserved: ReadTransition maps it to an index that stands for every state, and ReadStates refuses
// a state of this name, since no transition could single it out in "from".
constexpr std::string_view kAnyState = "any";
// Generous ceilings that still catch a slipped digit.
constexpr float kLongestClip = 3600.0f;
constexpr float kFastestState = 100.0f;

// Thrown inside the parser only; the loading boundary turns it into the result's message.
struct BadField : std::runtime_error {
    // Rejected later puts the file name in front, which gives for example "animations/door.json:
    // clips.open.duration: missing".
    BadField(const std::string& field, const std::string& problem) : std::runtime_error(field + ": " + problem) {}
};

// --- field paths and plain values ---------------------------------------------------------

std::string Member(const std::string& field, std::string_view key) {
    // An empty field stands for the top of the file, so a root key gets no leading dot: "clips"
    // there, but "clips.open" one level down.
    return field.empty() ? std::string(key) : field + "." + std::string(key);
}

// Indices count from 0, so states[1] is the second state in the list.
std::string Item(const std::string& field, std::size_t index) { return field + "[" + std::to_string(index) + "]"; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Formats scales, speeds and times for messages. The stream drops trailing zeros: 3600 stays
// "3600", where std::to_string would give "3600.000000".
std::string Seconds(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Keeps messages short: a dump of more than 40 characters is cut to its first 37 plus three dots,
// 40 in all.
std::string Shown(const json& value) {
    std::string text = value.dump();
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

// Being noreturn, it can end a branch that must not go on, as in the type test of ReadParameter.
[[noreturn]] void Expected(const std::string& field, std::string_view what, const json& got) {
    throw BadField(field, "expected " + std::string(what) + ", got " + Shown(got));
}

void RequireObject(const json& node, const std::string& field) {
    if (!node.is_object()) Expected(field, "an object", node);
}

void RequireArray(const json& node, const std::string& field) {
    if (!node.is_array()) Expected(field, "a list", node);
}

// Without this check a misspelt optional field would be skipped in silence and its default used
// instead.
void RejectUnknownKeys(const json& object, std::initializer_list<std::string_view> known, const std::string& field) {
    for (const auto& item : object.items())
        if (std::find(known.begin(), known.end(), item.key()) == known.end())
            throw BadField(Member(field, item.key()), "unknown field");
}

// Null means the key is absent. A key whose value is JSON null still gives a pointer, and the type
// check of the reader that gets it rejects it. The pointer leads into the parsed document and
// lasts only as long as that does.
const json* Find(const json& object, std::string_view key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const json& Require(const json& object, std::string_view key, const std::string& field) {
    if (const json* value = Find(object, key)) return *value;
    throw BadField(Member(field, key), "missing");
}

float Number(const json& value, const std::string& field) {
    // The kind is tested before the empty result, so that a text or a list is reported as not a
    // number, and only a real number without a float value as too large.
    const std::optional<float> number = JsonFloat(value);
    if (!value.is_number()) Expected(field, "a number", value);
    if (!number) throw BadField(field, Shown(value) + " is too large for a float");
    return *number;
}

bool Bool(const json& value, const std::string& field) {
    // Strict: 0, 1 and the text "true" are all refused.
    if (!value.is_boolean()) Expected(field, "true or false", value);
    return value.get<bool>();
}

std::string Name(const json& value, const std::string& field) {
    // The type test must come first: get_ref throws on a value that is not a string, and
    // ReadDocument does not catch that exception.
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) Expected(field, "a name", value);
    return value.get<std::string>();
}

// Reads a list of minCount to maxCount numbers. The parts are written by index, so maxCount must
// not pass 4, the size of the vector.
glm::vec4 Numbers(const json& value, const std::string& field, std::size_t minCount, std::size_t maxCount,
                  std::string_view what) {
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount) Expected(field, what, value);
    // The 1 in the last part makes a color of three numbers opaque: [1, 0.5, 0] becomes (1, 0.5,
    // 0, 1).
    glm::vec4 result(0.0f, 0.0f, 0.0f, 1.0f);
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Tested here, before Number would do it, so that the message shows the whole list and the
        // expected shape instead of one item.
        if (!value[i].is_number()) Expected(field, what, value);
        result[static_cast<glm::length_t>(i)] = Number(value[i], Item(field, i));
    }
    return result;
}

// Gives 0 to 15 for a digit in either case. ParseHexColor takes the negative result as a sign to
// give up.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColor(const std::string& text, glm::vec4& color) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha starts at 1, so six digits give an opaque color. After a false return the color may be
    // partly written, and the caller must not use it.
    color = glm::vec4(1.0f);
    // Channel 0 reads characters 1 and 2, channel 1 reads 3 and 4. With 7 characters the loop
    // stops before channel 3, as 1 + 2 * 3 is not below 7. "#FF8000" gives (1, 128/255, 0, 1).
    for (std::size_t channel = 0; 1 + 2 * channel < text.size(); ++channel) {
        const int high = HexDigit(text[1 + 2 * channel]);
        const int low = HexDigit(text[2 + 2 * channel]);
        if (high < 0 || low < 0) return false;
        color[static_cast<glm::length_t>(channel)] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return true;
}

// --- properties ---------------------------------------------------------------------------

struct PropertyName {
    std::string_view name;
    Property property;
};

// A new property needs a row here, a larger array size, a case in ReadKeyValue and its name in the
// message of ReadProperty.
constexpr std::array<PropertyName, 7> kProperties{{{"active", Property::Active},
                                                   {"position", Property::Position},
                                                   {"scale", Property::Scale},
                                                   {"rotation", Property::Rotation},
                                                   {"sprite", Property::Sprite},
                                                   {"color", Property::Color},
                                                   {"alpha", Property::Alpha}}};

Property ReadProperty(const json& value, const std::string& field) {
    if (!value.is_string()) Expected(field, "a property name", value);
    const auto& text = value.get_ref<const std::string&>();
    for (const auto& known : kProperties)
        if (known.name == text) return known.property;
    throw BadField(field, "unknown property " + Quoted(text) +
                              " (expected active, position, scale, rotation, sprite, color or alpha)");
}

// Appends one key's value to `track` in the form AnimationTrack documents.
void ReadKeyValue(AnimationTrack& track, const json& value, const std::string& field) {
    // Each case appends exactly one entry or throws: to sprites for a sprite, to values for the
    // rest. ReadTrack pushes the time just before, so entry i belongs to times[i].
    switch (track.property) {
        case Property::Active:
            track.values.emplace_back(Bool(value, field) ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f);
            return;
        case Property::Position:
        case Property::Rotation:
            track.values.push_back(Numbers(value, field, 3, 3, "[x, y, z]"));
            return;
        case Property::Scale: {
            // One number scales the three axes alike: 2 puts 2 in x, y and z. The bounds below
            // look at the size only, so negative scales pass.
            const glm::vec4 scale = value.is_number() ? glm::vec4(glm::vec3(Number(value, field)), 0.0f)
                                                      : Numbers(value, field, 3, 3, "[x, y, z] or one number");
            // The same bounds as a scene file's scale: past them a picture's pixels overflow.
            for (glm::length_t part = 0; part < 3; ++part)
                if (std::abs(scale[part]) > Entity::kMostFileScale)
                    Expected(field,
                             "a scale from " + Seconds(-Entity::kMostFileScale) + " to " +
                                 Seconds(Entity::kMostFileScale) + " in each part",
                             value);
            track.values.push_back(scale);
            return;
        }
        case Property::Color: {
            glm::vec4 color;
            // A text that is no hex color goes on to Numbers, which rejects it with the message
            // that shows both forms. Numbers in a list are stored as given, not divided by 255 as
            // hex pairs are.
            if (value.is_string() && ParseHexColor(value.get<std::string>(), color))
                track.values.push_back(color);
            else
                track.values.push_back(Numbers(value, field, 3, 4, "[r, g, b, a] or \"#RRGGBB\""));
            return;
        }
        case Property::Alpha:
            track.values.emplace_back(Number(value, field), 0.0f, 0.0f, 0.0f);
            return;
        case Property::Sprite:
            if (!value.is_string() || value.get_ref<const std::string&>().empty())
                Expected(field, "a sprite path", value);
            // The result is the reason for refusing the path, and empty when there is none.
            if (const std::string problem = ContentPathProblem(value.get_ref<const std::string&>()); !problem.empty())
                throw BadField(field, problem);
            track.sprites.push_back(value.get<std::string>());
            return;
    }
}

// "" or names joined by single slashes.
void CheckPath(const std::string& path, const std::string& field) {
    // Must return before front() and back(), which are undefined on an empty string. Only the form
    // is checked, not whether such a child exists: "ui/icon" passes, while "/ui", "ui/" and
    // "ui//icon" fail.
    if (path.empty()) return;
    if (path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos)
        throw BadField(field,
                       "bad path " + Quoted(path) + " (child names joined by '/', or \"\" for the entity itself)");
}

float KeyTime(const json& key, const std::string& field, float duration) {
    const float time = Number(Require(key, "t", field), Member(field, "t"));
    // Both ends are included: in a clip of 2 s, keys and events at 0 and at 2 pass, and one at 2.1
    // fails.
    if (time < 0.0f || time > duration)
        throw BadField(Member(field, "t"), Seconds(time) + " is outside the clip (0 to " + Seconds(duration) + " s)");
    return time;
}

// --- the file -----------------------------------------------------------------------------

class ControllerParser {
public:
    explicit ControllerParser(Data& data) : data_(data) {}

    // The order of these calls matters, whatever the order in the file. States look up clips, the
    // default state looks up states, and transitions look up states and parameters; a section read
    // too late would make good names look unknown.
    void Parse(const json& root) {
        RequireObject(root, "(file)");
        // "note" is accepted here but not read below, so a file can carry a remark.
        RejectUnknownKeys(root, {"format", "note", "parameters", "defaultState", "states", "transitions", "clips"}, "");
        ReadFormat(Require(root, "format", ""));
        // Parameters and transitions may both be left out: a controller can live on its default
        // state and the "next" links alone.
        if (const json* parameters = Find(root, "parameters")) ReadParameters(*parameters);
        ReadClips(Require(root, "clips", ""));
        ReadStates(Require(root, "states", ""));
        data_.defaultState = StateNamed(Require(root, "defaultState", ""), "defaultState");
        if (const json* transitions = Find(root, "transitions")) ReadTransitions(*transitions);
    }

private:
    static void ReadFormat(const json& format) {
        // Also refuses 1.0, which the JSON library holds as a floating-point number.
        if (!format.is_number_integer()) Expected("format", "the number 1", format);
        if (JsonWholeNumber(format) != kFormat)
            throw BadField("format", "unsupported version " + Shown(format) + " (this game reads 1)");
    }

    void ReadParameters(const json& list) {
        RequireArray(list, "parameters");
        for (std::size_t i = 0; i < list.size(); ++i)
            data_.parameters.push_back(ReadParameter(list[i], Item("parameters", i)));
    }

    Data::Parameter ReadParameter(const json& node, const std::string& field) {
        RequireObject(node, field);
        RejectUnknownKeys(node, {"name", "type", "default"}, field);
        Data::Parameter parameter;
        parameter.name = Name(Require(node, "name", field), Member(field, "name"));
        // The parameter joins the list only after this function returns, so it cannot match
        // itself, and of two equal names the second is reported.
        if (data_.FindParameter(parameter.name) >= 0)
            throw BadField(Member(field, "name"), Quoted(parameter.name) + " is already a parameter");
        const json& type = Require(node, "type", field);
        // Comparing with a value of another JSON type is simply false, so a number or null ends in
        // the last branch with its message.
        if (type == "bool")
            parameter.kind = Data::Parameter::Kind::Bool;
        else if (type == "trigger")
            parameter.kind = Data::Parameter::Kind::Trigger;
        else if (type == "float")
            parameter.kind = Data::Parameter::Kind::Float;
        else
            Expected(Member(field, "type"), "\"bool\", \"trigger\" or \"float\"", type);
        // Left out, the value stays 0: false for a bool, not set for a trigger. A trigger may also
        // start set, with true stored as 1.
        if (const json* value = Find(node, "default")) {
            const std::string defaultField = Member(field, "default");
            parameter.defaultValue = parameter.kind == Data::Parameter::Kind::Float
                                         ? Number(*value, defaultField)
                                         : (Bool(*value, defaultField) ? 1.0f : 0.0f);
        }
        return parameter;
    }

    void ReadClips(const json& clips) {
        RequireObject(clips, "clips");
        // nlohmann::json keeps object keys sorted, so clip indices follow the alphabet and not the
        // file: with "walk" written before "idle", idle still gets index 0.
        for (const auto& item : clips.items())
            data_.clips.push_back(ReadClip(item.value(), item.key(), Member("clips", item.key())));
    }

    static AnimationClip ReadClip(const json& node, const std::string& name, const std::string& field) {
        RequireObject(node, field);
        RejectUnknownKeys(node, {"duration", "loop", "tracks", "events"}, field);
        AnimationClip clip;
        clip.name = name;
        // Read before tracks and events, because their times are checked against it.
        clip.duration = Number(Require(node, "duration", field), Member(field, "duration"));
        // Written as a negated test so that a NaN would be refused too, as any comparison with it
        // is false.
        if (!(clip.duration > 0.0f) || clip.duration > kLongestClip)
            throw BadField(Member(field, "duration"),
                           "must be above 0 and at most " + Seconds(kLongestClip) + " seconds");
        if (const json* loop = Find(node, "loop")) clip.loop = Bool(*loop, Member(field, "loop"));
        if (const json* tracks = Find(node, "tracks")) {
            const std::string tracksField = Member(field, "tracks");
            RequireArray(*tracks, tracksField);
            for (std::size_t i = 0; i < tracks->size(); ++i)
                clip.tracks.push_back(ReadTrack((*tracks)[i], Item(tracksField, i), clip.duration));
        }
        if (const json* events = Find(node, "events"))
            clip.events = ReadEvents(*events, Member(field, "events"), clip.duration);
        return clip;
    }

    static AnimationTrack ReadTrack(const json& node, const std::string& field, float duration) {
        RequireObject(node, field);
        RejectUnknownKeys(node, {"path", "property", "keys"}, field);
        AnimationTrack track;
        if (const json* path = Find(node, "path")) {
            if (!path->is_string()) Expected(Member(field, "path"), "a path", *path);
            track.path = path->get<std::string>();
            CheckPath(track.path, Member(field, "path"));
        }
        // Must be set before the keys are read: ReadKeyValue picks the form of each value by it.
        track.property = ReadProperty(Require(node, "property", field), Member(field, "property"));
        const std::string keysField = Member(field, "keys");
        const json& keys = Require(node, "keys", field);
        RequireArray(keys, keysField);
        // Thanks to this a loaded track has at least one time with its value.
        if (keys.empty()) throw BadField(keysField, "a track needs at least one key");
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::string keyField = Item(keysField, i);
            RequireObject(keys[i], keyField);
            RejectUnknownKeys(keys[i], {"t", "v"}, keyField);
            const float time = KeyTime(keys[i], keyField, duration);
            // Keys are not sorted for the file, unlike events. Equal times pass, so 0, 0.5, 0.5, 1
            // is accepted, while 0, 0.5, 0.4 fails at keys[2].t. The test for an empty list guards
            // back() on the first key.
            if (!track.times.empty() && time < track.times.back())
                throw BadField(Member(keyField, "t"),
                               "keys out of order: " + Seconds(time) + " comes after " + Seconds(track.times.back()));
            track.times.push_back(time);
            ReadKeyValue(track, Require(keys[i], "v", keyField), Member(keyField, "v"));
        }
        return track;
    }

    static std::vector<AnimationClip::Event> ReadEvents(const json& list, const std::string& field, float duration) {
        RequireArray(list, field);
        std::vector<AnimationClip::Event> events;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string eventField = Item(field, i);
            RequireObject(list[i], eventField);
            RejectUnknownKeys(list[i], {"t", "call"}, eventField);
            events.push_back({KeyTime(list[i], eventField, duration),
                              Name(Require(list[i], "call", eventField), Member(eventField, "call"))});
        }
        // Events may be written in any order. The stable sort keeps those with equal times in file
        // order: a at 0.5, b at 0.2 and c at 0.5 end up as b, a, c.
        std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
        return events;
    }

    void ReadStates(const json& list) {
        RequireArray(list, "states");
        if (list.empty()) throw BadField("states", "a controller needs at least one state");
        // Names first, so that `next` may name a state further down.
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string field = Item("states", i);
            RequireObject(list[i], field);
            // Covers the fields that ReadStateBody reads as well, since that function does not
            // check for unknown keys.
            RejectUnknownKeys(list[i], {"name", "clip", "speed", "next"}, field);
            Data::State state;
            state.name = Name(Require(list[i], "name", field), Member(field, "name"));
            if (state.name == kAnyState)
                throw BadField(Member(field, "name"), "\"any\" stands for every state in transitions");
            // Names must be unique because "next", transitions and the default state all pick a
            // state by name.
            if (data_.FindState(state.name) >= 0)
                throw BadField(Member(field, "name"), Quoted(state.name) + " is already a state");
            data_.states.push_back(std::move(state));
        }
        // The first loop pushes one state per list item or throws, so item i and states[i] belong
        // together.
        for (std::size_t i = 0; i < list.size(); ++i) ReadStateBody(list[i], data_.states[i], Item("states", i));
    }

    void ReadStateBody(const json& node, Data::State& state, const std::string& field) {
        // Resolved first, because the check of "next" below reads the clip through this index.
        state.clip = ClipNamed(Require(node, "clip", field), Member(field, "clip"));
        // Without the field the speed stays 1. A speed of 0 is allowed and holds the clip still.
        if (const json* speed = Find(node, "speed")) {
            state.speed = Number(*speed, Member(field, "speed"));
            if (state.speed < 0.0f || state.speed > kFastestState)
                throw BadField(Member(field, "speed"), "must be from 0 to " + Seconds(kFastestState));
        }
        if (const json* next = Find(node, "next")) {
            // "any" is refused here as an unknown state, since no state can have that name.
            state.next = StateNamed(*next, Member(field, "next"));
            const AnimationClip& clip = data_.clips[static_cast<std::size_t>(state.clip)];
            if (clip.loop)
                throw BadField(Member(field, "next"), "clip " + Quoted(clip.name) + " loops, so it never ends");
        }
    }

    void ReadTransitions(const json& list) {
        RequireArray(list, "transitions");
        for (std::size_t i = 0; i < list.size(); ++i)
            data_.transitions.push_back(ReadTransition(list[i], Item("transitions", i)));
    }

    Data::Transition ReadTransition(const json& node, const std::string& field) {
        RequireObject(node, field);
        RejectUnknownKeys(node, {"from", "to", "conditions", "exitTime"}, field);
        Data::Transition transition;
        const json& from = Require(node, "from", field);
        // The type test guards get_ref, which throws on anything but a string. "to" has no such
        // special case, so "any" there is an unknown state.
        const bool fromAny = from.is_string() && from.get_ref<const std::string&>() == kAnyState;
        transition.from = fromAny ? Data::Transition::kAnyState : StateNamed(from, Member(field, "from"));
        transition.to = StateNamed(Require(node, "to", field), Member(field, "to"));
        if (const json* exitTime = Find(node, "exitTime")) {
            const float fraction = Number(*exitTime, Member(field, "exitTime"));
            // Both ends pass. For a clip of 2 s, 0.75 stands for 1.5 s of it. Without the field
            // the optional stays empty, and the transition has no such wait.
            if (fraction < 0.0f || fraction > 1.0f)
                throw BadField(Member(field, "exitTime"), "a fraction of the clip from 0 to 1");
            transition.exitTime = fraction;
        }
        // A missing or empty list is accepted, so a transition can depend on its exit time alone.
        if (const json* conditions = Find(node, "conditions")) {
            const std::string listField = Member(field, "conditions");
            RequireArray(*conditions, listField);
            for (std::size_t i = 0; i < conditions->size(); ++i)
                transition.conditions.push_back(ReadCondition((*conditions)[i], Item(listField, i)));
        }
        return transition;
    }

    Data::Condition ReadCondition(const json& node, const std::string& field) {
        RequireObject(node, field);
        // Counted before the branches so that a condition with two kinds gets this message and not
        // one about an unknown field. It also lets the last branch rely on "float" being present.
        const int kinds = static_cast<int>(node.contains("bool")) + static_cast<int>(node.contains("trigger")) +
                          static_cast<int>(node.contains("float"));
        if (kinds != 1) throw BadField(field, "give exactly one of \"bool\", \"trigger\" or \"float\"");
        Data::Condition condition;
        if (const json* name = Find(node, "bool")) {
            RejectUnknownKeys(node, {"bool", "equals"}, field);
            condition.parameter = ParameterNamed(*name, Member(field, "bool"), Data::Parameter::Kind::Bool);
            const json* equals = Find(node, "equals");
            // Without "equals" the test is for true, and the || keeps the null pointer from being
            // read. The || binds before the ?:, so "equals": false is the one way to IsFalse.
            condition.test = !equals || Bool(*equals, Member(field, "equals")) ? Data::Condition::Test::IsTrue
                                                                               : Data::Condition::Test::IsFalse;
        } else if (const json* trigger = Find(node, "trigger")) {
            RejectUnknownKeys(node, {"trigger"}, field);
            condition.parameter = ParameterNamed(*trigger, Member(field, "trigger"), Data::Parameter::Kind::Trigger);
            condition.test = Data::Condition::Test::TriggerSet;
        } else {
            RejectUnknownKeys(node, {"float", "greater", "less"}, field);
            // On a const object [] requires the key to exist, which the count above has settled.
            condition.parameter = ParameterNamed(node["float"], Member(field, "float"), Data::Parameter::Kind::Float);
            const json* greater = Find(node, "greater");
            const json* less = Find(node, "less");
            // Equal results mean that both or neither were given. A range such as 0.2 to 0.8 takes
            // two conditions, since all conditions of a transition must hold.
            if ((greater != nullptr) == (less != nullptr))
                throw BadField(field, "a float condition gives exactly one of \"greater\" or \"less\"");
            condition.test = greater ? Data::Condition::Test::Greater : Data::Condition::Test::Less;
            condition.threshold = Number(greater ? *greater : *less, Member(field, greater ? "greater" : "less"));
        }
        return condition;
    }

    // Checks the kind along with the name, so that a condition's test always fits the parameter
    // its index leads to.
    int ParameterNamed(const json& value, const std::string& field, Data::Parameter::Kind kind) const {
        const std::string name = Name(value, field);
        const int index = data_.FindParameter(name);
        if (index < 0) throw BadField(field, "unknown parameter " + Quoted(name));
        if (data_.parameters[static_cast<std::size_t>(index)].kind != kind)
            throw BadField(field, "parameter " + Quoted(name) + " is a " +
                                      KindName(data_.parameters[static_cast<std::size_t>(index)].kind) + ", not a " +
                                      KindName(kind));
        return index;
    }

    // Sees only the states pushed so far, so it must not be called before the first loop of
    // ReadStates is done.
    int StateNamed(const json& value, const std::string& field) const {
        const std::string name = Name(value, field);
        const int index = data_.FindState(name);
        if (index < 0) throw BadField(field, "unknown state " + Quoted(name));
        return index;
    }

    // Clip names are the keys of one JSON object, so at most one clip can match.
    int ClipNamed(const json& value, const std::string& field) const {
        const std::string name = Name(value, field);
        for (std::size_t i = 0; i < data_.clips.size(); ++i)
            if (data_.clips[i].name == name) return static_cast<int>(i);
        throw BadField(field, "unknown clip " + Quoted(name));
    }

    static const char* KindName(Data::Parameter::Kind kind) {
        switch (kind) {
            case Data::Parameter::Kind::Bool:
                return "bool";
            case Data::Parameter::Kind::Trigger:
                return "trigger";
            case Data::Parameter::Kind::Float:
                return "float";
        }
        // Reached only by a value outside the enum. With no default case above, compilers can warn
        // when a new kind has no name.
        return "parameter";
    }

    // Owned by ReadDocument. It is filled during the parse and read back by the name lookups at
    // the same time.
    Data& data_;
};

// Null data marks the failure. AnimationControllerLibrary::Get logs the text as it stands, so the
// file name has to be in it.
AnimationControllerLoadResult Rejected(std::string_view fileName, const std::string& problem) {
    return {nullptr, std::string(fileName) + ": " + problem};
}

AnimationControllerLoadResult ReadDocument(const JsonParse& parsed, std::string_view fileName) {
    if (!parsed.Ok()) return Rejected(fileName, parsed.error);
    const json& root = parsed.document;
    auto data = std::make_shared<Data>();
    // Copied, because the text behind the view need not outlive this call, while the data does.
    data->file = std::string(fileName);
    // Only BadField becomes a result; other exceptions, such as std::bad_alloc, pass on to the
    // caller.
    try {
        ControllerParser(*data).Parse(root);
    } catch (const BadField& failure) {
        return Rejected(fileName, failure.what());
    }
    return {std::move(data), {}};
}

}  // namespace

// Opens no file: fileName serves the messages and the file field of the data.
AnimationControllerLoadResult ParseAnimationController(std::string_view text, std::string_view fileName) {
    return ReadDocument(ParseJsonText(text), fileName);
}

// The path is what gets opened, and fileName is what messages call it. AnimationControllerLibrary
// passes the path it looked up and the content path that was asked for.
AnimationControllerLoadResult LoadAnimationControllerFile(const std::filesystem::path& path,
                                                          std::string_view fileName) {
    return ReadDocument(ParseJsonFile(path), fileName);
}

}  // namespace engine
