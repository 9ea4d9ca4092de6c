#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"

namespace engine {

/// Passes on the events of another source and keeps every one of them by frame, so that the
/// run can be written as an input script (the format ScriptedInputSource reads) and played
/// again exactly. Finger ids are renumbered 1, 2, ... in the order the fingers first appear:
/// a touch screen's ids can be any 64-bit number, a script's are small, and the input layer
/// only tells fingers apart by them.
class RecordingInputSource : public InputSource {
public:
    /// Records what `inner` reports; `inner` may be null (a headless game with no script), and
    /// then every frame records nothing. Not owned; it must outlive this source.
    explicit RecordingInputSource(InputSource* inner) : inner_(inner) {}

    /// `inner`'s events of `frame`, recorded as they pass.
    std::vector<InputEvent> Poll(std::uint64_t frame) override;

    /// The events recorded so far as a script.
    const ScriptedInputSource& Recorded() const { return recorded_; }
    /// The recording as script text (ScriptedInputSource::ToJson).
    std::string ToJson() const { return recorded_.ToJson(); }
    /// Writes the recording to `file`, replacing it. False, with `error` naming the file and
    /// the reason, when it cannot be written.
    bool Write(const std::filesystem::path& file, std::string& error) const;

private:
    std::int64_t ScriptFinger(std::int64_t fingerId);

    InputSource* inner_;
    ScriptedInputSource recorded_;
    std::map<std::int64_t, std::int64_t> fingers_;
};

}  // namespace engine
