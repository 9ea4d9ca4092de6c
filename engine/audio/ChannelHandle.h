#pragma once

#include <cstdint>

namespace engine {

/// Names one channel of an AudioBackend: the "current clip" slot of one sound source, such as
/// one SoundPlayer. Handles come from AudioBackend::OpenChannel; the default handle names none.
struct ChannelHandle {
    std::uint32_t id = 0;

    /// Whether this handle names a channel at all (it may still have been closed since).
    bool IsValid() const { return id != 0; }

    friend bool operator==(ChannelHandle, ChannelHandle) = default;
};

}  // namespace engine
