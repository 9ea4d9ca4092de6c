#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/SceneLoadOperation.h"
#include "engine/SceneSource.h"

namespace engine {

class Engine;
class Scene;

/// The operating system priority of the background reader's thread. Low and BelowNormal lower
/// it (nice 10 and 5 above the game's own) so that it takes the processor mostly when the game's
/// thread leaves it; Normal and High run it at the game's own priority, since raising a thread
/// above that needs privileges a game does not have.
enum class LoadingPriority { Low, BelowNormal, Normal, High };

template <>
struct EnumNames<LoadingPriority> {
    static constexpr std::array<std::string_view, 4> kNames{"low", "below_normal", "normal", "high"};
};

/// Knows the build list, opens and closes scenes, and tells which scene is active.
/// Every change takes effect at the end of the current frame; see ApplyPendingChanges for
/// which request wins when several come in one frame.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    /// Replaces the build list. Indices must be unique, and so must names.
    void SetBuildList(std::vector<BuildEntry> entries);
    const std::vector<BuildEntry>& BuildList() const { return buildList_; }
    /// The entry called `name` / at `index`, or null.
    const BuildEntry* FindEntry(std::string_view name) const;
    const BuildEntry* FindEntry(int index) const;
    /// Where scene data is read from.
    void SetSource(std::shared_ptr<const SceneSource> source) { source_ = std::move(source); }

    /// Asks for a load at the end of this frame (the data is read then, on the main thread).
    /// An unknown name or index logs a line and returns false.
    bool LoadScene(std::string_view name, LoadMode mode = LoadMode::Single);
    bool LoadScene(int buildIndex, LoadMode mode = LoadMode::Single);
    /// Starts reading the scene on a worker thread (or, with reads on the game's thread, reads it
    /// at the end of this frame); it opens at the end of the first frame in which the data is
    /// ready and activation is allowed. Null for an unknown scene.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name, LoadMode mode = LoadMode::Single);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex, LoadMode mode = LoadMode::Single);
    /// Closes the open scene called `name` at the end of this frame. Null when none is open.
    std::shared_ptr<SceneLoadOperation> UnloadSceneAsync(std::string_view name);

    /// The scene opened by the latest single load (or the first one opened), or null.
    Scene* ActiveScene() const;
    /// The active scene's name, or "" when none is open.
    std::string ActiveSceneName() const;
    /// The active scene's build index, or -1.
    int ActiveSceneBuildIndex() const;
    /// The open scenes in the order they were opened.
    const std::vector<std::unique_ptr<Scene>>& OpenScenes() const { return openScenes_; }
    /// The open scene called `name`, or null.
    Scene* FindOpenScene(std::string_view name) const;

    /// Applies to background loads started from now on.
    void SetBackgroundLoadingPriority(LoadingPriority priority) { priority_ = priority; }
    LoadingPriority BackgroundLoadingPriority() const { return priority_; }
    /// Whether background loads started from now on read on a worker thread (the default where
    /// the build has threads) or on the game's thread, at the end of the frame that started
    /// them, behind whatever that frame drew (the browser build).
    void SetReadOnWorkerThread(bool onWorker) { readOnWorker_ = onWorker; }

    /// Opens an empty scene at once (for tests and tools); it becomes active if none is.
    Scene& CreateScene(std::string name, int buildIndex = -1);
    /// Carries out the frame's scene changes. Called by the engine at the end of each frame.
    void ApplyPendingChanges();
    /// Closes every open scene at once (engine shutdown).
    void CloseAll();

    /// Called with the scene's name each time a scene opens, before its entities are built, so
    /// what they read as they are made and started can be brought up to date first. One
    /// listener; a later call replaces it, an empty function removes it.
    void SetSceneOpeningListener(std::function<void(const std::string& name)> listener) {
        openingListener_ = std::move(listener);
    }

    /// Called with each scene built from its data, before its components are started, so that
    /// what the caller adds to it starts with the rest. One listener; a later call replaces it,
    /// an empty function removes it.
    void SetSceneBuiltListener(std::function<void(Scene& scene)> listener) { builtListener_ = std::move(listener); }

private:
    struct Request {
        BuildEntry entry;
        LoadMode mode;
        bool unload;
        std::shared_ptr<SceneLoadOperation> operation;  // null for a plain LoadScene
    };

    bool Queue(const BuildEntry* entry, std::string_view what, LoadMode mode);
    std::shared_ptr<SceneLoadOperation> StartAsync(const BuildEntry* entry, std::string_view what, LoadMode mode);
    static void Read(SceneLoadOperation& operation, const SceneSource* source);
    std::vector<Request> TakeReadyRequests();
    void Carry(Request& request);
    void Open(const BuildEntry& entry, const SceneData& data, LoadMode mode);
    void Close(Scene& scene);
    void Finish(SceneLoadOperation& operation, const std::string& error);

    Engine& engine_;
    std::vector<BuildEntry> buildList_;
    std::shared_ptr<const SceneSource> source_;
    std::vector<std::unique_ptr<Scene>> openScenes_;
    Scene* active_ = nullptr;
    std::vector<Request> requests_;                                     // made this frame, in order
    std::vector<std::shared_ptr<SceneLoadOperation>> backgroundLoads_;  // still reading or held
    LoadingPriority priority_ = LoadingPriority::Normal;
    std::function<void(const std::string& name)> openingListener_;
    std::function<void(Scene& scene)> builtListener_;
    bool readOnWorker_;
};

}  // namespace engine
