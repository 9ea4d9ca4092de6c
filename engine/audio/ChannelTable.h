#pragma once

#include "engine/Log.h"
#include "engine/audio/ChannelHandle.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

/// The open channels of an audio back end with the back end's own `State` for each; hands out
/// handles and logs when asked about one that is not open. Not thread-safe.
template <typename State>
class ChannelTable {
public:
    /// Adds a channel with a default `State` and returns its new, never reused handle.
    ChannelHandle Open() {
        const ChannelHandle handle{nextId_++};
        states_.emplace(handle.id, State{});
        return handle;
    }

    /// Forgets the channel; false (after a log line) when it was not open.
    bool Close(ChannelHandle handle, std::string_view operation) {
        if (states_.erase(handle.id) > 0) return true;
        LogUnknown(handle, operation);
        return false;
    }

    /// The channel's state, or null (after a log line naming `operation`) when it is not open.
    State* Find(ChannelHandle handle, std::string_view operation) { return FindIn(*this, handle, operation); }

    /// Read-only Find.
    const State* Find(ChannelHandle handle, std::string_view operation) const {
        return FindIn(*this, handle, operation);
    }

    /// Calls `visit(handle, state)` for every open channel, in no particular order.
    template <typename Visitor>
    void ForEach(Visitor&& visit) {
        for (auto& [id, state] : states_) visit(ChannelHandle{id}, state);
    }
    template <typename Visitor>
    void ForEach(Visitor&& visit) const {
        for (const auto& [id, state] : states_) visit(ChannelHandle{id}, state);
    }

private:
    template <typename Table>
    static auto FindIn(Table& table, ChannelHandle handle, std::string_view operation)
        -> decltype(&table.states_.begin()->second) {
        const auto found = table.states_.find(handle.id);
        if (found != table.states_.end()) return &found->second;
        LogUnknown(handle, operation);
        return nullptr;
    }

    static void LogUnknown(ChannelHandle handle, std::string_view operation) {
        LogWarning(std::string(operation) + ": channel " + std::to_string(handle.id) +
                   " is not open; use a handle from OpenChannel() that has not been closed");
    }

    std::uint32_t nextId_ = 1;
    std::unordered_map<std::uint32_t, State> states_;
};

}  // namespace engine
