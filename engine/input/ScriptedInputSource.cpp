/*
 * Turns JSON input scripts into events grouped by frame, builds such scripts from calls like Tap
 * and Hold, and writes them back as text. Load reads a file and hands its text to Parse, which
 * streams it through StreamedScript; every item of the event list passes through ReadEvent and is
 * stored by Add. Poll then answers from that same store, and ToJson walks it to write the text.
 * Faults inside the reader travel as ScriptError and end in Parse as one warning and an empty
 * result.
 */
#include "engine/input/ScriptedInputSource.h"

#include <array>
#include <cassert>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/JsonText.h"
#include "engine/Log.h"

namespace engine {
namespace {

using Json = nlohmann::json;

struct TypeName {
    std::string_view name;
    InputEvent::Type type;
};
// Serves both directions: ReadType looks up the type for a name, TypeNameOf the name for a type. A
// new event type needs an entry here, or it can be neither read nor written.
constexpr std::array<TypeName, 13> kTypeNames{{
    {"finger_down", InputEvent::Type::FingerDown},
    {"finger_move", InputEvent::Type::FingerMove},
    {"finger_up", InputEvent::Type::FingerUp},
    {"mouse_down", InputEvent::Type::MouseDown},
    {"mouse_up", InputEvent::Type::MouseUp},
    {"mouse_move", InputEvent::Type::MouseMove},
    {"key_down", InputEvent::Type::KeyDown},
    {"key_up", InputEvent::Type::KeyUp},
    {"gamepad_added", InputEvent::Type::GamepadAdded},
    {"gamepad_removed", InputEvent::Type::GamepadRemoved},
    {"gamepad_button_down", InputEvent::Type::GamepadButtonDown},
    {"gamepad_button_up", InputEvent::Type::GamepadButtonUp},
    {"gamepad_axis", InputEvent::Type::GamepadAxisMove},
}};

// "a, b, c": the names a field may take, for its error.
template <class Names>
std::string ListOf(const Names& names) {
    std::string list;
    for (const auto& name : names) {
        if (!list.empty()) list += ", ";
        list += name;
    }
    return list;
}

std::string TypeNameList() {
    std::array<std::string_view, kTypeNames.size()> names{};
    for (std::size_t i = 0; i < kTypeNames.size(); ++i) names[i] = kTypeNames[i].name;
    return ListOf(names);
}

bool IsFingerEvent(InputEvent::Type type) {
    return type == InputEvent::Type::FingerDown || type == InputEvent::Type::FingerMove ||
           type == InputEvent::Type::FingerUp;
}

// A day of frames at 60 a second is far past any recording; the bound keeps frame + 1 safe.
constexpr std::int64_t kLastScriptFrame = 24 * 60 * 60 * 60;
// Recorded finger ids are small; the bound keeps the next free id from overflowing.
constexpr std::int64_t kLastScriptFinger = std::numeric_limits<std::int32_t>::max();

bool IsKeyEvent(InputEvent::Type type) { return type == InputEvent::Type::KeyDown || type == InputEvent::Type::KeyUp; }

// Types that are neither key, gamepad nor finger events are the mouse ones, which carry just a
// position. ReadEvent and EventJson both branch on these three tests, so a type has to fall in the
// same group for reading and writing.
bool IsGamepadEvent(InputEvent::Type type) {
    switch (type) {
        case InputEvent::Type::GamepadAdded:
        case InputEvent::Type::GamepadRemoved:
        case InputEvent::Type::GamepadButtonDown:
        case InputEvent::Type::GamepadButtonUp:
        case InputEvent::Type::GamepadAxisMove:
            return true;
        default:
            return false;
    }
}

// Controller ids are small numbers SDL hands out; the bound keeps a script's ones sensible.
constexpr std::int64_t kLastScriptGamepad = std::numeric_limits<std::int32_t>::max();

// Thrown inside the parser only; Parse turns it into the one log line.
struct ScriptError {
    // The path to the fault, such as "events[2].x"; it is logged before the problem.
    std::string field;
    std::string problem;
};

// The result refers into `object` and is good only as long as that object lives unchanged. `field`
// is the full path for the error, while `key` is the bare name looked up.
const Json& Require(const Json& object, const char* key, const std::string& field) {
    auto it = object.find(key);
    if (it == object.end()) throw ScriptError{field, "missing"};
    return *it;
}

float ReadNumber(const Json& object, const char* key, const std::string& where) {
    const std::string field = where + "." + key;
    const Json& value = Require(object, key, field);
    const std::optional<float> number = JsonFloat(value);
    if (!number) throw ScriptError{field, "must be a number that fits a float"};
    return *number;
}

InputEvent::Type ReadType(const Json& object, const std::string& where) {
    const std::string field = where + ".type";
    const Json& value = Require(object, "type", field);
    // A value that is not a string skips the search and ends in the same error as an unknown name.
    if (value.is_string())
        for (const TypeName& entry : kTypeNames)
            if (value.get<std::string>() == entry.name) return entry.type;
    throw ScriptError{field, "must be one of " + TypeNameList()};
}

// One of EnumNames<E>::kNames, read from the field `key`.
template <class E>
E ReadName(const Json& object, const char* key, const std::string& where) {
    const std::string field = where + "." + key;
    const Json& value = Require(object, key, field);
    // The position of a name is the enumerator's value: "f" stands at index 1 of the key names and
    // gives Key::F. The names must therefore keep the order of the enum, whose values run from 0
    // without gaps.
    const auto& names = EnumNames<E>::kNames;
    if (value.is_string())
        for (std::size_t k = 0; k < names.size(); ++k)
            if (value.get<std::string>() == names[k]) return static_cast<E>(k);
    throw ScriptError{field, "must be one of " + ListOf(names)};
}

// `event.type` must be set before the call, since it decides which fields are required: the id for
// every gamepad event, a button for down and up, an axis and a value for a stick move.
void ReadGamepadEvent(const Json& object, const std::string& where, InputEvent& event) {
    const std::string field = where + ".gamepad";
    const std::optional<std::int64_t> id = JsonWholeNumber(Require(object, "gamepad", field));
    if (!id || *id < 0 || *id > kLastScriptGamepad)
        throw ScriptError{field, "must be a whole number from 0 to " + std::to_string(kLastScriptGamepad)};
    event.gamepad = *id;
    if (event.type == InputEvent::Type::GamepadButtonDown || event.type == InputEvent::Type::GamepadButtonUp)
        event.button = ReadName<GamepadButton>(object, "button", where);
    if (event.type == InputEvent::Type::GamepadAxisMove) {
        event.axis = ReadName<GamepadAxis>(object, "axis", where);
        const float value = ReadNumber(object, "value", where);
        if (value < -1.0f || value > 1.0f) throw ScriptError{where + ".value", "must be from -1 to 1"};
        event.value = value;
    }
}

std::uint64_t ReadFrame(const Json& object, const std::string& where) {
    const std::string field = where + ".frame";
    const Json& value = Require(object, "frame", field);
    const std::optional<std::int64_t> frame = JsonWholeNumber(value);
    // The empty result is tested first, because the range checks read through it. Frame 0 is
    // refused since frames count from 1.
    if (!frame || *frame < 1 || *frame > kLastScriptFrame)
        throw ScriptError{field, "must be a whole number from 1 to " + std::to_string(kLastScriptFrame)};
    return static_cast<std::uint64_t>(*frame);
}

// The frame is checked before the type, and the type before the fields that depend on it, so an
// event with several faults reports them in that order. Fields the type does not use are ignored
// and keep their defaults in the event.
std::pair<std::uint64_t, InputEvent> ReadEvent(const Json& object, const std::string& where) {
    if (!object.is_object()) throw ScriptError{where, "must be an object"};
    const std::uint64_t frame = ReadFrame(object, where);
    InputEvent event;
    event.type = ReadType(object, where);
    if (IsKeyEvent(event.type)) {
        event.key = ReadName<Key>(object, "key", where);
        return {frame, event};
    }
    if (IsGamepadEvent(event.type)) {
        ReadGamepadEvent(object, where, event);
        return {frame, event};
    }
    if (IsFingerEvent(event.type)) {
        const std::string field = where + ".finger";
        const Json& finger = Require(object, "finger", field);
        const std::optional<std::int64_t> id = JsonWholeNumber(finger);
        if (!id || *id < 0 || *id > kLastScriptFinger)
            throw ScriptError{field, "must be a whole number from 0 to " + std::to_string(kLastScriptFinger)};
        event.fingerId = *id;
    }
    // Read one after the other: as two arguments of one call either could be read first, and
    // an event missing both would name "y" before "x".
    const float x = ReadNumber(object, "x", where);
    const float y = ReadNumber(object, "y", where);
    event.position = Vec2(x, y);
    return {frame, event};
}

// A script read as it is parsed: each event is turned into an InputEvent as soon as its object
// closes and then dropped from the document, so a script costs little more than its text
// (a whole document costs some ten bytes a byte). The checks and their order are those of a
// whole document: the top level, the format, the list, then the first bad event.
class StreamedScript {
public:
    // Whether the text parsed; when not, the caller asks ParseJsonText why, for its message.
    bool Parse(std::string_view text) {
        const Json::parser_callback_t keep = [this](int depth, Json::parse_event_t event, Json& parsed) {
            return Keep(depth, event, parsed);
        };
        // With exceptions off, a syntax error gives a discarded value instead of a throw. Text
        // nested too deeply may still be valid JSON, which is why tooDeep_ is tested as well.
        root_ = Json::parse(text, keep, /*allow_exceptions=*/false);
        return !root_.is_discarded() && !tooDeep_;
    }

    // Throws ScriptError at the first fault; once called, the script is moved out.
    ScriptedInputSource TakeScript() {
        if (!root_.is_object()) throw ScriptError{"(top level)", "must be an object"};
        const Json& format = Require(root_, "format", "format");
        // An empty result compares unequal to 1, so a format that is not a whole number fails here
        // too.
        if (JsonWholeNumber(format) != 1) throw ScriptError{"format", "must be 1"};
        const Json& events = Require(root_, "events", "events");
        if (!events.is_array()) throw ScriptError{"events", "must be a list"};
        // Tested before the first fault, so an overlong list is reported as such even when one of
        // its events is also bad.
        if (count_ > ScriptedInputSource::kMostScriptEvents)
            throw ScriptError{"events", "holds " + std::to_string(count_) + " events; a script may hold at most " +
                                            std::to_string(ScriptedInputSource::kMostScriptEvents)};
        if (firstFault_) throw *firstFault_;
        return std::move(script_);
    }

private:
    // Called by the parser at each start, key, value and end; returning false drops that value
    // from the document. The root has depth 0, its members 1 and the items of a top-level list 2.
    // In {"events": [{"frame": 3}]} the key and the list arrive at depth 1, the closing of the
    // item at depth 2, and the 3 at depth 3, where it is kept because ReadItem needs the whole
    // item.
    bool Keep(int depth, Json::parse_event_t event, const Json& parsed) {
        using Event = Json::parse_event_t;
        if (event == Event::object_start || event == Event::array_start) {
            // The shared reader's bound on nesting: nothing deeper is built.
            if (depth >= static_cast<int>(kDeepestJsonNesting)) tooDeep_ = true;
            if (depth == 1 && event == Event::array_start && rootKey_ == "events") {
                // A second "events" list replaces the first, as a document's later key does.
                inEvents_ = true;
                count_ = 0;
                script_ = {};
                firstFault_.reset();
            }
            return !tooDeep_;
        }
        // Remembers which top-level member is being read, so that a list under another key is not
        // taken for the events.
        if (event == Event::key && depth == 1) rootKey_ = parsed.get<std::string>();
        if (event == Event::array_end && depth == 1) inEvents_ = false;
        const bool wholeItem = event == Event::object_end || event == Event::array_end || event == Event::value;
        // Items that are plain values or lists are passed on as well, so that ReadEvent can refuse
        // them as not being objects.
        if (depth != 2 || !inEvents_ || !wholeItem) return true;
        ReadItem(parsed);
        // The item is already in script_ or noted as a fault; dropping it leaves the "events" list
        // in root_ empty, yet still a list for TakeScript to check.
        return false;
    }

    void ReadItem(const Json& item) {
        // Counts past the limit and past a fault, so the index in a message matches the place in
        // the list and the error for an overlong list gives its full length.
        const std::size_t index = count_++;
        if (firstFault_ || count_ > ScriptedInputSource::kMostScriptEvents) return;
        try {
            const auto [frame, event] = ReadEvent(item, "events[" + std::to_string(index) + "]");
            script_.Add(frame, event);
        } catch (const ScriptError& fault) {
            // Kept rather than thrown on, so that parsing goes to the end: a syntax error further
            // down or a wrong format is reported ahead of a bad event.
            firstFault_ = fault;
        }
    }

    // What is left of the document once the items of "events" are dropped.
    Json root_;
    std::string rootKey_;
    bool inEvents_ = false;
    bool tooDeep_ = false;
    std::size_t count_ = 0;
    ScriptedInputSource script_;
    std::optional<ScriptError> firstFault_;
};

// Empty when `bytes` is a size a script may have, else why not.
std::string SizeProblem(std::uintmax_t bytes) {
    if (bytes <= ScriptedInputSource::kMostScriptBytes) return {};
    return "the script is " + std::to_string(bytes) + " bytes; an input script may be at most " +
           std::to_string(ScriptedInputSource::kMostScriptBytes) + " bytes (" +
           std::to_string(ScriptedInputSource::kMostScriptBytes >> 20) + " MiB)";
}

std::string_view TypeNameOf(InputEvent::Type type) {
    for (const TypeName& entry : kTypeNames)
        if (entry.type == type) return entry.name;
    assert(false && "an event type without a script name");
    return {};
}

template <class E>
std::string NameOf(E value) {
    // The value must be a real enumerator: Count would index past the end of the names.
    return std::string(EnumNames<E>::kNames[static_cast<std::size_t>(value)]);
}

// The fields ReadEvent reads for the event's type, and no others.
Json EventJson(std::uint64_t frame, const InputEvent& event) {
    // A braced list of pairs that each begin with a string becomes a JSON object, not an array.
    Json object{{"frame", frame}, {"type", std::string(TypeNameOf(event.type))}};
    if (IsKeyEvent(event.type)) {
        object["key"] = NameOf(event.key);
        return object;
    }
    if (IsGamepadEvent(event.type)) {
        object["gamepad"] = event.gamepad;
        if (event.type == InputEvent::Type::GamepadButtonDown || event.type == InputEvent::Type::GamepadButtonUp)
            object["button"] = NameOf(event.button);
        if (event.type == InputEvent::Type::GamepadAxisMove) {
            object["axis"] = NameOf(event.axis);
            object["value"] = event.value;
        }
        return object;
    }
    if (IsFingerEvent(event.type)) object["finger"] = event.fingerId;
    // A float widened to a double and printed in full reads back as the same float.
    object["x"] = event.position.x;
    object["y"] = event.position.y;
    return object;
}

}  // namespace

std::string ScriptedInputSource::ToJson() const {
    Json events = Json::array();
    for (const auto& [frame, frameEvents] : events_)
        for (const InputEvent& event : frameEvents) events.push_back(EventJson(frame, event));
    // One event a line: a recording stays readable and diffs well.
    std::string text = "{\"format\": 1, \"events\": [";
    // The separator goes before each event, so none trails the last one. Without events the text
    // is {"format": 1, "events": []} on a single line.
    for (std::size_t i = 0; i < events.size(); ++i) text += (i == 0 ? "\n  " : ",\n  ") + events[i].dump();
    text += events.empty() ? "]}\n" : "\n]}\n";
    return text;
}

std::optional<ScriptedInputSource> ScriptedInputSource::Load(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code unknown;
    // The overload with an error code does not throw. On failure the returned size is meaningless,
    // so 0 stands in for it below and the missing file is reported by the later check, not as a
    // script that is too large.
    const std::uintmax_t bytes = std::filesystem::file_size(file, unknown);
    if (const std::string problem = SizeProblem(unknown ? 0 : bytes); !problem.empty()) {
        LogWarning(name + ": " + problem);
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text;
    if (!unknown && in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Missing, not a file or unreadable: the shared reader names the fault as every loader does.
    if (unknown || !in || in.bad()) {
        LogWarning(name + ": " + ParseJsonFile(file).error);
        return std::nullopt;
    }
    // Parse measures the text again, which also covers a file that grew after its size was taken.
    return Parse(text, name);
}

std::optional<ScriptedInputSource> ScriptedInputSource::Parse(std::string_view json, std::string_view sourceName) {
    if (const std::string problem = SizeProblem(json.size()); !problem.empty()) {
        LogWarning(std::string(sourceName) + ": " + problem);
        return std::nullopt;
    }
    StreamedScript streamed;
    if (!streamed.Parse(json)) {
        // The text is parsed a second time only to get the message, so the cost falls on broken
        // scripts alone.
        LogWarning(std::string(sourceName) + ": " + ParseJsonText(json).error);
        return std::nullopt;
    }
    try {
        return streamed.TakeScript();
    } catch (const ScriptError& error) {
        LogWarning(std::string(sourceName) + ": " + error.field + ": " + error.problem);
        return std::nullopt;
    }
}

// Events of one frame keep the order in which they were added, and Poll returns them in it.
// nextFinger_ is kept above the finger ids seen here: if it stands at 3, a finger event with id 7
// moves it to 8 and one with id 2 leaves it. The largest possible id is passed over, as adding 1
// would overflow.
void ScriptedInputSource::Add(std::uint64_t frame, const InputEvent& event) {
    assert(frame >= 1 && "frames count from 1");
    events_[frame].push_back(event);
    const bool roomAbove = event.fingerId < std::numeric_limits<std::int64_t>::max();
    if (IsFingerEvent(event.type) && event.fingerId >= nextFinger_ && roomAbove) nextFinger_ = event.fingerId + 1;
}

// An id of 0 asks for a free one; any other is used as given, even if another hold already has it.
std::int64_t ScriptedInputSource::ChooseFinger(std::int64_t fingerId) {
    return fingerId != 0 ? fingerId : nextFinger_++;
}

// Down in `frame` and up in the next: a tap at frame 10 is released at frame 11.
void ScriptedInputSource::Tap(std::uint64_t frame, Vec2 point, std::int64_t fingerId) {
    Hold(frame, frame + 1, point, fingerId);
}

void ScriptedInputSource::Hold(std::uint64_t fromFrame, std::uint64_t toFrame, Vec2 point, std::int64_t fingerId) {
    assert(toFrame > fromFrame && "a hold ends after it starts");
    // Chosen once for both events, because the release has to name the finger that went down. Two
    // overlapping holds that pass 0 get different fingers.
    const std::int64_t finger = ChooseFinger(fingerId);
    // The braces fill type, finger id, position and key in the order InputEvent declares them, so
    // these calls depend on that order. The key means nothing for a finger event.
    Add(fromFrame, {InputEvent::Type::FingerDown, finger, point, engine::Key::Space});
    Add(toFrame, {InputEvent::Type::FingerUp, finger, point, engine::Key::Space});
}

void ScriptedInputSource::MouseHold(std::uint64_t fromFrame, std::uint64_t toFrame, Vec2 point) {
    assert(toFrame > fromFrame && "a hold ends after it starts");
    Add(fromFrame, {InputEvent::Type::MouseDown, 0, point, engine::Key::Space});
    Add(toFrame, {InputEvent::Type::MouseUp, 0, point, engine::Key::Space});
}

// The parameter type is written engine::Key because inside this class plain Key names this
// function.
void ScriptedInputSource::Key(std::uint64_t frame, engine::Key key) {
    Add(frame, {InputEvent::Type::KeyDown, 0, {}, key});
    Add(frame + 1, {InputEvent::Type::KeyUp, 0, {}, key});
}

void ScriptedInputSource::GamepadPress(std::uint64_t frame, GamepadButton button, std::int64_t gamepad) {
    InputEvent down;
    down.type = InputEvent::Type::GamepadButtonDown;
    down.gamepad = gamepad;
    down.button = button;
    Add(frame, down);
    // Copied from the press, so that the release names the same controller and button.
    InputEvent up = down;
    up.type = InputEvent::Type::GamepadButtonUp;
    Add(frame + 1, up);
}

void ScriptedInputSource::GamepadConnection(std::uint64_t frame, bool connected, std::int64_t gamepad) {
    InputEvent event;
    event.type = connected ? InputEvent::Type::GamepadAdded : InputEvent::Type::GamepadRemoved;
    event.gamepad = gamepad;
    Add(frame, event);
}

// The store is sorted by frame, so its last entry has the highest one; 0 means an empty script, as
// no event has frame 0.
std::uint64_t ScriptedInputSource::LastFrame() const { return events_.empty() ? 0 : events_.rbegin()->first; }

std::vector<InputEvent> ScriptedInputSource::Poll(std::uint64_t frame) {
    // Looked up with find, since indexing would insert an empty entry for a frame without events
    // and so raise LastFrame. The events are returned as a copy and stay stored, so a frame can be
    // polled again.
    auto it = events_.find(frame);
    return it == events_.end() ? std::vector<InputEvent>{} : it->second;
}

}  // namespace engine
