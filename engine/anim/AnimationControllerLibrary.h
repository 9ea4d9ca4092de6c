#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/anim/AnimationControllerData.h"
#include "engine/settings/ContentRoot.h"

namespace engine {

/// Controller files read once and shared by every AnimationController that names them.
/// A controller uses the library the engine provides (Engine::Provide<AnimationControllerLibrary>);
/// without one it has no controller and says so. Safe to use from several threads.
class AnimationControllerLibrary {
public:
    /// Reads files below `contentRoot`.
    explicit AnimationControllerLibrary(std::filesystem::path contentRoot);

    /// The controller at `contentPath` ("animations/pickup.json"), read at the first request.
    /// Null when the file is missing or rejected; the reason is logged once, naming the file
    /// and the field, and later requests return null without reading it again.
    std::shared_ptr<const AnimationControllerData> Get(const std::string& contentPath);

    /// Forgets every file read so far, so that the next requests read them again.
    void Clear();

private:
    ContentFolder content_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const AnimationControllerData>> loaded_;
};

}  // namespace engine
