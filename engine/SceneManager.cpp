/*
 * Turns scene requests into open scenes at the end of a frame. Plain loads and unloads wait in
 * `requests_`, and background loads in `backgroundLoads_` until their data is read and activation
 * is allowed. ApplyPendingChanges takes both through TakeReadyRequests, drops what a later single
 * load makes pointless and passes the rest to Carry, which opens or closes scenes and settles the
 * caller's handle through Finish. A worker thread runs Read alone and touches just the operation
 * and the source, so the scene list and `active_` need no lock.
 */
#include "engine/SceneManager.h"

#include <algorithm>
#include <cassert>
#include <set>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ThreadPriority.h"
#include "engine/platform/Threads.h"

namespace engine {
namespace {

// The reader's niceness above the game's for each priority: the game's thread keeps the
// processor while a low-priority scene is read.
void ApplyToThisThread(LoadingPriority priority) {
    if (priority == LoadingPriority::Low) LowerThisThreadPriority(10);
    if (priority == LoadingPriority::BelowNormal) LowerThisThreadPriority(5);
}

}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine), readOnWorker_(kWorkerThreadsAvailable) {}

// Runs on the worker or on the game's thread. A failure is stored as text instead of thrown, since
// an exception leaving a thread's function would end the program; Carry recognises it by the null
// data.
void SceneManager::Read(SceneLoadOperation& operation, const SceneSource* source) {
    std::unique_ptr<SceneData> data;
    std::string error;
    try {
        if (!source) throw SceneLoadError("no scene source is set");
        // Below 0.9 while reading: 0.9 says the data is all there.
        data = source->Read(operation.entry_, [&operation](float fraction) {
            // Maps the source's fraction to 0 to 0.89: 0.5 gives 0.445, and 1 or anything above it
            // gives 0.89, so a caller can't mistake a read in progress for a finished one.
            operation.progress_.store(0.89f * std::clamp(fraction, 0.0f, 1.0f));
        });
    } catch (const std::exception& failure) {
        error = failure.what();
    }
    std::lock_guard lock(operation.mutex_);
    operation.data_ = std::move(data);
    operation.error_ = std::move(error);
    operation.progress_.store(0.9f);
    // Set last, on failure too: TakeReadyRequests takes this flag as the sign that data and error
    // are in place.
    operation.readFinished_.store(true);
}

SceneManager::~SceneManager() {
    // Destroying a joinable std::thread terminates the program, so this waits for each read to run
    // to its end, even one whose scene will never open.
    for (auto& load : backgroundLoads_)
        if (load->worker_.joinable()) load->worker_.join();
    CloseAll();
}

void SceneManager::SetBuildList(std::vector<BuildEntry> entries) {
    std::set<int> indices;
    std::set<std::string> names;
    for (const auto& e : entries) {
        // When the index is already a duplicate, `&&` skips the name's insertion; the entry counts
        // as not fresh either way.
        const bool fresh = indices.insert(e.index).second && names.insert(e.name).second;
        assert(fresh && "build list indices and names must be unique");
        (void)fresh;
    }
    buildList_ = std::move(entries);
}

// The pointer leads into `buildList_` and holds until SetBuildList replaces it. Queue and
// StartAsync copy the entry at once, so waiting loads don't depend on the list.
const BuildEntry* SceneManager::FindEntry(std::string_view name) const {
    for (const auto& e : buildList_)
        if (e.name == name) return &e;
    return nullptr;
}

const BuildEntry* SceneManager::FindEntry(int index) const {
    for (const auto& e : buildList_)
        if (e.index == index) return &e;
    return nullptr;
}

bool SceneManager::Queue(const BuildEntry* entry, std::string_view what, LoadMode mode) {
    if (!entry) {
        LogWarning("Scene " + std::string(what) + " is not in the build list; nothing loaded");
        return false;
    }
    // The null operation tells Carry to read the data itself.
    requests_.push_back({*entry, mode, false, nullptr});
    return true;
}

bool SceneManager::LoadScene(std::string_view name, LoadMode mode) {
    return Queue(FindEntry(name), "\"" + std::string(name) + "\"", mode);
}

bool SceneManager::LoadScene(int buildIndex, LoadMode mode) {
    return Queue(FindEntry(buildIndex), "at build index " + std::to_string(buildIndex), mode);
}

std::shared_ptr<SceneLoadOperation> SceneManager::StartAsync(const BuildEntry* entry, std::string_view what,
                                                             LoadMode mode) {
    if (!entry) {
        LogWarning("Scene " + std::string(what) + " is not in the build list; nothing loaded");
        return nullptr;
    }
    auto operation = std::make_shared<SceneLoadOperation>();
    operation->entry_ = *entry;
    operation->mode_ = mode;
    // The worker only reads and checks data; building entities waits for the main thread.
    if (readOnWorker_) {
        // The copied shared_ptr keeps this source alive if SetSource replaces it during the read.
        // The raw operation pointer stays valid because `backgroundLoads_` holds the operation
        // until its worker is joined.
        operation->worker_ = std::thread([operation = operation.get(), source = source_, priority = priority_] {
            ApplyToThisThread(priority);
            Read(*operation, source.get());
        });
    } else {
        operation->readPending_ = true;
    }
    backgroundLoads_.push_back(operation);
    return operation;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadMode mode) {
    return StartAsync(FindEntry(name), "\"" + std::string(name) + "\"", mode);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadMode mode) {
    return StartAsync(FindEntry(buildIndex), "at build index " + std::to_string(buildIndex), mode);
}

std::shared_ptr<SceneLoadOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    Scene* scene = FindOpenScene(name);
    if (!scene) {
        LogWarning("Scene \"" + std::string(name) + "\" is not open; nothing unloaded");
        return nullptr;
    }
    auto operation = std::make_shared<SceneLoadOperation>();
    operation->entry_ = BuildEntry{scene->BuildIndex(), scene->Name(), {}};
    operation->unload_ = true;
    // The mode is a filler that ApplyPendingChanges ignores for unloads. Carry looks the scene up
    // again by name, so if it has closed by then the unload still finishes as a success.
    requests_.push_back({operation->entry_, LoadMode::Single, true, operation});
    return operation;
}

Scene* SceneManager::ActiveScene() const { return active_; }

std::string SceneManager::ActiveSceneName() const { return active_ ? active_->Name() : std::string(); }

int SceneManager::ActiveSceneBuildIndex() const { return active_ ? active_->BuildIndex() : -1; }

Scene* SceneManager::FindOpenScene(std::string_view name) const {
    for (const auto& s : openScenes_)
        if (s->Name() == name) return s.get();
    return nullptr;
}

// Bypasses the request queue, the listeners and the engine's build bracket.
Scene& SceneManager::CreateScene(std::string name, int buildIndex) {
    openScenes_.push_back(std::make_unique<Scene>(engine_, std::move(name), buildIndex));
    if (!active_) active_ = openScenes_.back().get();
    return *openScenes_.back();
}

// This frame's requests in the order they were made, then the background loads whose data is
// ready and whose activation is allowed, in the order they were started.
std::vector<SceneManager::Request> SceneManager::TakeReadyRequests() {
    // Emptying the list first means that a request made while these are carried out, by a listener
    // for instance, waits for the next frame's end.
    std::vector<Request> ready = std::move(requests_);
    requests_.clear();
    for (auto it = backgroundLoads_.begin(); it != backgroundLoads_.end();) {
        SceneLoadOperation& load = **it;
        if (load.readPending_) {
            load.readPending_ = false;
            Read(load, source_.get());
        }
        if (load.readFinished_.load() && load.allowActivation_.load()) {
            if (load.worker_.joinable()) load.worker_.join();
            // Background loads come after the frame's own requests, so a single one that becomes
            // ready now beats a LoadScene made in the same frame.
            ready.push_back({load.entry_, load.mode_, false, *it});
            it = backgroundLoads_.erase(it);
        } else {
            ++it;
        }
    }
    return ready;
}

// Which request wins: a single load closes every open scene, so the last single load of the
// frame wins. Requests before it are dropped without being read or built (their operations
// finish as failed, "replaced by a later load"); loads and unloads after it are carried out in
// order, on top of it.
void SceneManager::ApplyPendingChanges() {
    std::vector<Request> ready = TakeReadyRequests();
    if (ready.empty()) return;
    // Example: additive A, single B, additive C, single D, unload E gives first = 3, so A to C are
    // dropped, D opens and E is closed. Without a single load it stays 0 and nothing is dropped.
    // The choice ignores read failures: if D has no data, A to C are still dropped.
    std::size_t first = 0;
    for (std::size_t i = 0; i < ready.size(); ++i)
        if (!ready[i].unload && ready[i].mode == LoadMode::Single) first = i;
    for (std::size_t i = 0; i < first; ++i)
        if (ready[i].operation) Finish(*ready[i].operation, "replaced by a later load in the same frame");
    for (std::size_t i = first; i < ready.size(); ++i) Carry(ready[i]);
}

void SceneManager::Carry(Request& request) {
    if (request.unload) {
        if (Scene* scene = FindOpenScene(request.entry.name)) Close(*scene);
        Finish(*request.operation, {});
        return;
    }
    std::unique_ptr<SceneData> data;
    std::string error;
    if (request.operation) {
        std::lock_guard lock(request.operation->mutex_);
        // Moved out so that the data is freed when Carry returns, even if the caller keeps the
        // handle.
        data = std::move(request.operation->data_);
        error = request.operation->error_;
    } else {
        try {
            if (!source_) throw SceneLoadError("no scene source is set");
            data = source_->Read(request.entry, [](float) {});
        } catch (const std::exception& failure) {
            error = failure.what();
        }
    }
    // A scene that cannot be read leaves the open scenes as they are.
    if (!data) {
        LogError("Scene \"" + request.entry.name + "\" could not be loaded: " + error);
        // Finish takes an empty error as success, so a source that returned null without throwing
        // needs a text here.
        if (request.operation) Finish(*request.operation, error.empty() ? "no data" : error);
        return;
    }
    Open(request.entry, *data, request.mode);
    if (request.operation) Finish(*request.operation, {});
}

void SceneManager::Open(const BuildEntry& entry, const SceneData& data, LoadMode mode) {
    // Reached only with data in hand, so a failed read never closes anything. The old scenes are
    // gone before the opening listener runs.
    if (mode == LoadMode::Single) CloseAll();
    if (openingListener_) openingListener_(entry.name);
    openScenes_.push_back(std::make_unique<Scene>(engine_, entry.name, entry.index));
    Scene& scene = *openScenes_.back();
    if (mode == LoadMode::Single || !active_) active_ = &scene;
    engine_.BeginBuild();
    data.Build(scene);
    if (builtListener_) builtListener_(scene);
    engine_.EndBuild();
    LogInfo("Scene \"" + entry.name + "\" opened with " + std::to_string(scene.EntityCount()) + " entities" +
            (mode == LoadMode::Additive ? " beside the open ones" : ""));
}

void SceneManager::Close(Scene& scene) {
    engine_.CloseScene(scene);
    // Noted before the erase destroys the scene. The longest-open remaining scene then becomes
    // active.
    const bool wasActive = active_ == &scene;
    std::erase_if(openScenes_, [&](const auto& s) { return s.get() == &scene; });
    if (wasActive) active_ = openScenes_.empty() ? nullptr : openScenes_.front().get();
}

void SceneManager::CloseAll() {
    while (!openScenes_.empty()) Close(*openScenes_.back());
    active_ = nullptr;
}

// `done_` is stored last, so a caller that sees IsDone() also finds the final Failed() and
// Error(). A failed operation keeps the progress it had reached.
void SceneManager::Finish(SceneLoadOperation& operation, const std::string& error) {
    {
        std::lock_guard lock(operation.mutex_);
        operation.error_ = error;
    }
    operation.failed_.store(!error.empty());
    if (error.empty()) operation.progress_.store(1.0f);
    operation.done_.store(true);
}

}  // namespace engine
