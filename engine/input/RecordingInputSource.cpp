/*
 * Hands each polled event on unchanged while storing a copy under its frame, with finger ids
 * swapped for small ones, so that the stored script can be written out as JSON.
 */
#include "engine/input/RecordingInputSource.h"

#include <fstream>

namespace engine {

std::int64_t RecordingInputSource::ScriptFinger(std::int64_t fingerId) {
    // The size is read before the insertion, so the first finger gets 1 and the next new one 2; a
    // known finger keeps its number.
    const auto [it, added] = fingers_.try_emplace(fingerId, static_cast<std::int64_t>(fingers_.size()) + 1);
    return it->second;
}

std::vector<InputEvent> RecordingInputSource::Poll(std::uint64_t frame) {
    if (!inner_) return {};
    std::vector<InputEvent> events = inner_->Poll(frame);
    for (const InputEvent& event : events) {
        InputEvent kept = event;
        const bool finger = event.type == InputEvent::Type::FingerDown || event.type == InputEvent::Type::FingerMove ||
                            event.type == InputEvent::Type::FingerUp;
        if (finger) kept.fingerId = ScriptFinger(event.fingerId);
        recorded_.Add(frame, kept);
    }
    return events;
}

bool RecordingInputSource::Write(const std::filesystem::path& file, std::string& error) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out << ToJson();
    if (out) out.close();
    if (!out) {
        error = file.string() + ": the input script could not be written";
        return false;
    }
    return true;
}

}  // namespace engine
