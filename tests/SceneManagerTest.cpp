/*
 * Runs the engine's scene manager through whole frames and checks which scenes open, close or
 * fail, in what order and on which thread. The fixture writes small text files to a temporary
 * folder and installs a source that reads them; each name becomes an entity whose Recorder writes
 * its life events to one shared journal. A test asks for loads, calls Frame() so that they take
 * effect at its end, then compares the journal and the manager's state. Background loads can be
 * stopped at two points: the source's gate holds the reading, and the load's activation switch
 * holds the opening.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "support/Recorder.h"

namespace {

using testing_support::Recorder;
namespace fs = std::filesystem;

// On Linux the nice value belongs to the thread, so the kernel's thread id is passed; the process
// id would give the main thread's value whoever asks. A larger number means a lower priority, and
// 19 is the lowest.
int ThisThreadNice() { return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid))); }

// Scene files of this test list entity names, one per line. Reading them is real file work;
// a gate lets a test hold the reader half-way to watch the progress.
class LineSceneSource : public engine::SceneSource {
public:
    // The journal is kept by reference and must outlive the source and the scenes built from it.
    LineSceneSource(fs::path folder, std::vector<std::string>& journal)
        : folder_(std::move(folder)), journal_(journal) {}

    struct Data : engine::SceneData {
        std::vector<std::string> names;
        // Not owned. Carrying the pointer here lets Build() work without going back to the source.
        std::vector<std::string>* journal;
        void Build(engine::Scene& scene) const override {
            // Each entity gets its Recorder before the next entity is created, so the journal
            // reads Title.create, Title.enable, Buttons.create, Buttons.enable, in the order of
            // the file's lines.
            for (const auto& name : names) scene.CreateEntity(name).AddComponent<Recorder>(*journal);
        }
    };

    // Runs on a worker thread or on the game's thread, as the manager decides. It is const, so
    // what it records and the gate it waits at are mutable, and what both threads touch is atomic
    // or under the mutex.
    std::unique_ptr<engine::SceneData> Read(const engine::BuildEntry& entry,
                                            const std::function<void(float)>& progress) const override {
        // Recorded before the file is opened, so a read that fails still leaves its thread and
        // priority behind.
        readerNice = ThisThreadNice();
        readerThread = std::this_thread::get_id();
        std::ifstream in(folder_ / entry.file);
        // The text travels with the failure: tests look for it in the log after a plain load and
        // in Error() after a background one.
        if (!in) throw engine::SceneLoadError(entry.file + ": cannot open the file");
        auto data = std::make_unique<Data>();
        data->journal = &journal_;
        std::string line;
        while (std::getline(in, line)) data->names.push_back(line);
        // Reported before the wait below; after it, a test holding the gate would never see the
        // half-way progress.
        progress(0.5f);
        std::unique_lock lock(mutex_);
        // The predicate lets an open gate through without sleeping and sends a spurious wake-up
        // back to waiting.
        gate_.wait(lock, [&] { return open_; });
        return data;
    }

    /// The nice value of the thread that read last.
    mutable std::atomic<int> readerNice{0};
    /// The thread that read last.
    mutable std::atomic<std::thread::id> readerThread{};

    // Call it before starting the load; a reader already past the gate is not stopped by closing
    // it.
    void Hold() {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    void Release() {
        {
            // The flag changes under the mutex, so a reader that has just seen the gate closed
            // cannot miss the notification before it falls asleep.
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        gate_.notify_all();
    }

private:
    fs::path folder_;
    std::vector<std::string>& journal_;
    mutable std::mutex mutex_;
    mutable std::condition_variable gate_;
    // Open from the start, so tests that never call Hold() read straight through.
    bool open_ = true;
};

struct SceneManagerTest : ::testing::Test {
    // The process id keeps test processes that run at the same time out of each other's folders.
    fs::path folder = fs::temp_directory_path() / ("tiderun-scenes-" + std::to_string(::getpid()));
    std::vector<std::string> journal;
    std::shared_ptr<LineSceneSource> source;
    // Declared last and so destroyed first, while the source and the journal its recorders write
    // to still exist.
    engine::Engine engine;

    void SetUp() override {
        fs::create_directories(folder);
        Write("menu.txt", "Title\nButtons\n");
        Write("level.txt", "Swimmer\n");
        Write("hud.txt", "Hearts\n");
        source = std::make_shared<LineSceneSource>(folder, journal);
        engine.Scenes().SetSource(source);
        // "Broken" is in the list but its file is never written, so it passes the lookup by name
        // and fails only when read.
        engine.Scenes().SetBuildList({{0, "MainMenu", "menu.txt"},
                                      {1, "Level1", "level.txt"},
                                      {2, "Hud", "hud.txt"},
                                      {3, "Broken", "missing.txt"}});
    }
    void TearDown() override { fs::remove_all(folder); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // load can read it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
    void Frame() { engine.RunFrame(1.0f / 60.0f); }
};

TEST_F(SceneManagerTest, ASingleLoadClosesTheOldSceneAtTheEndOfTheFrame) {
    ASSERT_TRUE(engine.Scenes().LoadScene("MainMenu"));
    Frame();
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "MainMenu");
    EXPECT_EQ(journal, (std::vector<std::string>{"Title.create", "Title.enable", "Buttons.create", "Buttons.enable"}));
    // Lets the menu live through one full frame before the journal is cleared, so its start work
    // is not among the lines checked below.
    Frame();
    journal.clear();

    ASSERT_TRUE(engine.Scenes().LoadScene(1));
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "MainMenu") << "nothing changes before the frame ends";
    Frame();
    // Only the tail is compared, because the frame first writes the menu's ordinary update lines
    // and swaps the scenes after them.
    const std::vector<std::string> expectedTail{"Title.disable",  "Buttons.disable", "Title.remove",
                                                "Buttons.remove", "Swimmer.create",  "Swimmer.enable"};
    // Must be an ASSERT: with a shorter journal the iterator arithmetic below would reach before
    // its beginning.
    ASSERT_GE(journal.size(), expectedTail.size());
    EXPECT_EQ(std::vector<std::string>(journal.end() - expectedTail.size(), journal.end()), expectedTail);
    EXPECT_EQ(engine.Scenes().ActiveSceneBuildIndex(), 1);
    EXPECT_EQ(engine.Scenes().OpenScenes().size(), 1u);
}

// Three requests in one frame: Level1 replaces the waiting MainMenu, and Hud joins Level1 without
// becoming the active scene, which leaves two scenes open.
TEST_F(SceneManagerTest, TheLastSingleLoadOfAFrameWinsAndAdditiveLoadsAfterItStay) {
    engine.Scenes().LoadScene("MainMenu");
    engine.Scenes().LoadScene("Level1");
    engine.Scenes().LoadScene("Hud", engine::LoadMode::Additive);
    Frame();
    ASSERT_EQ(engine.Scenes().OpenScenes().size(), 2u);
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Level1");
    EXPECT_NE(engine.Scenes().FindOpenScene("Hud"), nullptr);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Title.create"), 0) << "the replaced load is never built";

    auto unload = engine.Scenes().UnloadSceneAsync("Hud");
    ASSERT_TRUE(unload);
    Frame();
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(engine.Scenes().FindOpenScene("Hud"), nullptr);
}

// The game refreshes what its scenes read (the settings store) here, so the listener must hear
// of every scene, single or additive, after the old scene has gone and before anything new is made.
TEST_F(SceneManagerTest, TheOpeningListenerHearsEachSceneBeforeItsEntitiesAreMade) {
    // Writes to the journal the recorders use, so one list shows where the call falls among the
    // entities' own events.
    engine.Scenes().SetSceneOpeningListener([&](const std::string& name) { journal.push_back("opening " + name); });
    engine.Scenes().LoadScene("MainMenu");
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"opening MainMenu", "Title.create", "Title.enable", "Buttons.create",
                                                 "Buttons.enable"}));
    engine.Scenes().LoadScene("Level1");
    engine.Scenes().LoadScene("Hud", engine::LoadMode::Additive);
    // The size is remembered instead of clearing the journal, and everything after it is what this
    // one frame wrote.
    const std::size_t before = journal.size();
    Frame();
    const std::vector<std::string> opened(journal.begin() + static_cast<std::ptrdiff_t>(before), journal.end());
    // The menu still runs its whole frame with both loads waiting. Only then is it closed, and
    // each new scene is announced just before it is built.
    EXPECT_EQ(opened, (std::vector<std::string>{"Title.start", "Buttons.start", "Title.physics", "Buttons.physics",
                                                "Title.frame", "Buttons.frame", "Title.late", "Buttons.late",
                                                "Title.disable", "Buttons.disable", "Title.remove", "Buttons.remove",
                                                "opening Level1", "Swimmer.create", "Swimmer.enable", "opening Hud",
                                                "Hearts.create", "Hearts.enable"}));
    engine.Scenes().SetSceneOpeningListener({});
    journal.clear();
    engine.Scenes().LoadScene("MainMenu");
    Frame();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "opening MainMenu"), 0) << "an empty listener is none";
}

TEST_F(SceneManagerTest, UnknownAndUnreadableScenesLeaveTheOpenScenesAlone) {
    engine::LogCapture log;
    engine.Scenes().LoadScene("Level1");
    Frame();
    // An unknown name or index is refused at once, by false or null. "Broken" is accepted and
    // fails later, inside Frame().
    EXPECT_FALSE(engine.Scenes().LoadScene("Nowhere"));
    EXPECT_TRUE(log.Contains("\"Nowhere\" is not in the build list"));
    EXPECT_EQ(engine.Scenes().LoadSceneAsync(42), nullptr);
    engine.Scenes().LoadScene("Broken");
    Frame();
    EXPECT_TRUE(log.Contains("Scene \"Broken\" could not be loaded: missing.txt: cannot open the file"));
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Level1");
    EXPECT_EQ(engine.Scenes().ActiveScene()->EntityCount(), 1u);
}

TEST_F(SceneManagerTest, BackgroundLoadReportsProgressAndHoldsActivationAtNinetyPercent) {
    engine.Scenes().LoadScene("MainMenu");
    Frame();
    // Closed before the load starts, so the reader is sure to stop half-way.
    source->Hold();
    auto load = engine.Scenes().LoadSceneAsync("Level1");
    ASSERT_TRUE(load);
    load->SetAllowActivation(false);
    // The reader has read half the file and stops at the gate; below 0.9 until it is all read.
    for (int i = 0; i < 500 && load->Progress() < 0.4f; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Reading fills the range up to 0.89, so the 0.5 the source reports shows as 0.445.
    EXPECT_FLOAT_EQ(load->Progress(), 0.89f * 0.5f);
    // Returns although the reader still stands at the gate. A frame that waited for the reader
    // would hang here, as Release() comes later.
    Frame();
    EXPECT_FALSE(load->IsDone());
    source->Release();
    for (int i = 0; i < 500 && load->Progress() < 0.9f; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Several frames, to tell a load that is held from one that is merely a frame late.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "MainMenu") << "held at 0.9";

    load->SetAllowActivation(true);
    Frame();
    EXPECT_TRUE(load->IsDone());
    EXPECT_FALSE(load->Failed());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Level1");
}

TEST_F(SceneManagerTest, TheLoadingPriorityLowersTheReadersThreadAndNeverRaisesIt) {
    const int game = ThisThreadNice();
    // With the game at nice 0 the readers are expected at 10, 5, 0 and 0; with the game at 12, at
    // 19, 17, 12 and 12. High stays at the game's own value because lowering a nice value normally
    // needs a privilege.
    const struct {
        engine::LoadingPriority priority;
        int nice;
    } cases[] = {{engine::LoadingPriority::Low, std::min(game + 10, 19)},
                 {engine::LoadingPriority::BelowNormal, std::min(game + 5, 19)},
                 {engine::LoadingPriority::Normal, game},
                 {engine::LoadingPriority::High, game}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.priority));
        engine.Scenes().SetBackgroundLoadingPriority(c.priority);
        auto load = engine.Scenes().LoadSceneAsync("Level1");
        ASSERT_TRUE(load);
        // The sleep gives the reader time to work and the frame opens what it has read; the limit
        // turns a load that never ends into a failure instead of a hang.
        for (int i = 0; i < 500 && !load->IsDone(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frame();
        }
        ASSERT_TRUE(load->IsDone());
        EXPECT_EQ(source->readerNice.load(), c.nice);
    }
    EXPECT_EQ(ThisThreadNice(), game) << "the game's own thread keeps its priority";
}

// Where there are no threads (the browser), a background load is read on the game's thread at
// the end of the frame that started it, after that frame has drawn, at the game's own priority;
// it still waits at 0.9 while activation is held.
TEST_F(SceneManagerTest, WithoutAWorkerABackgroundLoadIsReadOnTheGamesThreadAtTheEndOfItsFrame) {
    // From here Read() runs inside Frame(), so the gate must stay open: a wait there would block
    // the only thread that could call Release().
    engine.Scenes().SetReadOnWorkerThread(false);
    // Low on purpose: if it were applied without a worker, the game's own thread would slow down
    // and the nice check below would fail.
    engine.Scenes().SetBackgroundLoadingPriority(engine::LoadingPriority::Low);
    engine.Scenes().LoadScene("MainMenu");
    Frame();
    const int game = ThisThreadNice();
    auto load = engine.Scenes().LoadSceneAsync("Level1");
    ASSERT_TRUE(load);
    load->SetAllowActivation(false);
    EXPECT_FLOAT_EQ(load->Progress(), 0.0f) << "nothing is read before the frame ends";
    Frame();
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_EQ(source->readerThread.load(), std::this_thread::get_id());
    EXPECT_EQ(source->readerNice.load(), game);
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "MainMenu") << "held at 0.9";
    load->SetAllowActivation(true);
    Frame();
    EXPECT_TRUE(load->IsDone());
    EXPECT_FALSE(load->Failed());
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Level1");

    // One frame is enough without sleeping, since the failing read happens within it.
    auto broken = engine.Scenes().LoadSceneAsync("Broken");
    Frame();
    EXPECT_TRUE(broken->IsDone());
    EXPECT_TRUE(broken->Failed());
    EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Level1");
}

TEST_F(SceneManagerTest, AFailedBackgroundLoadIsDoneAndSaysWhy) {
    auto load = engine.Scenes().LoadSceneAsync("Broken");
    // The worker fails at a moment of its own, so the number of frames until the load is done is
    // not fixed.
    for (int i = 0; i < 500 && !load->IsDone(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Frame();
    }
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(load->Failed());
    EXPECT_NE(load->Error().find("missing.txt"), std::string::npos);
}

}  // namespace
