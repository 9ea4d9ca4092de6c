#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class Scene;

/// One line of the build list: the scenes the game can open, by index or by name.
struct BuildEntry {
    int index = -1;
    std::string name;
    /// Where the scene's data lives, relative to the content folder.
    std::string file;
};

/// A scene read and checked, ready to be built on the main thread.
class SceneData {
public:
    virtual ~SceneData() = default;
    /// Makes the scene's entities and components. Runs on the main thread inside a build
    /// batch; all checking belongs in SceneSource::Read, so this must not fail half-way.
    virtual void Build(Scene& scene) const = 0;
};

/// Thrown by a SceneSource when a scene cannot be read; the message names the file and field.
class SceneLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads scene data. Read may run on a worker thread, so it must not touch entities or any
/// main-thread state.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    /// Reads and checks the scene of `entry`, reporting progress from 0 to 1 as it goes.
    /// Throws SceneLoadError on bad or missing data.
    virtual std::unique_ptr<SceneData> Read(const BuildEntry& entry,
                                            const std::function<void(float)>& progress) const = 0;
};

}  // namespace engine
