#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/SceneSource.h"
#include "engine/settings/Settings.h"

namespace engine {

/// Whether a load replaces every open scene or opens beside them.
enum class LoadMode { Single, Additive };

template <>
struct EnumNames<LoadMode> {
    static constexpr std::array<std::string_view, 2> kNames{"single", "additive"};
};

/// The progress of one background load or unload, shared between the caller and the engine.
class SceneLoadOperation {
public:
    /// Below 0.9 while the data is read, 0.9 once it is read (and while activation is held), 1
    /// once the scene is open.
    float Progress() const { return progress_.load(); }
    /// True once the scene is open (or the load failed).
    bool IsDone() const { return done_.load(); }
    /// True when the load failed; Error() says why.
    bool Failed() const { return failed_.load(); }
    std::string Error() const {
        std::lock_guard lock(mutex_);
        return error_;
    }
    /// While false, a finished read waits at 0.9 and the scene is not opened. True by default.
    void SetAllowActivation(bool allow) { allowActivation_.store(allow); }
    bool AllowActivation() const { return allowActivation_.load(); }
    const std::string& SceneName() const { return entry_.name; }

private:
    // The manager's half of the handle: it and its worker thread write what the caller reads.
    friend class SceneManager;

    BuildEntry entry_;
    LoadMode mode_ = LoadMode::Single;
    bool unload_ = false;
    std::atomic<float> progress_{0.0f};
    std::atomic<bool> done_{false};
    std::atomic<bool> failed_{false};
    std::atomic<bool> readFinished_{false};
    std::atomic<bool> allowActivation_{true};
    mutable std::mutex mutex_;
    std::string error_;
    std::unique_ptr<SceneData> data_;
    std::thread worker_;
    bool readPending_ = false;  // to be read on the game's thread at the end of the frame
};

}  // namespace engine
