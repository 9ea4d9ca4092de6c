// The music is used from two threads at once: the clip worker renders loops while the game asks
// for them, and the audio device's thread mixes while the game changes tracks. These also run
// under ThreadSanitizer (TIDERUN_SANITIZE_THREAD).

#include "engine/audio/MusicLibrary.h"
#include "engine/audio/MusicMixer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

namespace {

using engine::MusicLoop;
using engine::MusicMixer;

// Four one-beat notes at 120 beats a minute make a loop of 2 seconds, which keeps the renders in
// these tests short.
engine::MusicTrack OneBar() {
    return engine::ParseMusicTrack(R"({
        "version": 1, "tempo": 120, "bars": 1,
        "instruments": {"lead": {"wave": "triangle"}},
        "voices": [{"instrument": "lead", "notes": "C4 E4 G4 C5 |"}]
    })", "music/bar.json");
}

engine::MusicLibrary LibraryOf(std::initializer_list<const char*> names) {
    std::map<std::string, engine::MusicTrack, std::less<>> tracks;
    // The map sorts by name, so the name order expected below holds whatever order the list is in.
    // A repeated name would add nothing.
    for (const char* name : names) tracks.emplace(name, OneBar());
    return engine::MusicLibrary(std::move(tracks));
}

TEST(MusicThreads, TheWorkerRendersTheTrackASceneWaitsForBeforeTheRest) {
    const engine::MusicLibrary library = LibraryOf({"a", "b", "c"});
    EXPECT_EQ(library.NextToRender(), "a") << "in name order";
    library.Prefer("c");
    EXPECT_EQ(library.NextToRender(), "c");
    library.Loop("c");
    EXPECT_EQ(library.NextToRender(), "a") << "then on in name order";
    // An unknown name must not block the queue: with "c" and "a" rendered, "b" still comes next.
    library.Prefer("nothing such");
    library.Loop("a");
    EXPECT_EQ(library.NextToRender(), "b");
    EXPECT_TRUE(library.RenderNext());
    EXPECT_EQ(library.NextToRender(), "");
    EXPECT_FALSE(library.RenderNext()) << "nothing is left to render";
}

TEST(MusicThreads, ALoopAskedForWhileTheWorkerRendersItIsTheOneObjectForBoth) {
    const engine::MusicLibrary library = LibraryOf({"bar"});
    std::shared_ptr<const MusicLoop> fromWorker;
    std::jthread worker([&](std::stop_token stop) {
        while (!stop.stop_requested() && library.RenderNext()) {
        }
        // The worker writes this while the game's thread may still be inside Loop, so it may be
        // read only after the join below.
        fromWorker = library.RenderedLoop("bar");
    });
    const auto fromGame = library.Loop("bar");
    worker.join();
    // This compares pointers, not samples: two equal loops rendered separately would fail. The
    // byte count then shows that one loop's memory is held, not two.
    EXPECT_EQ(fromGame, fromWorker);
    EXPECT_EQ(library.RenderedBytes(), fromGame->SampleBytes());
}

TEST(MusicThreads, TheDeviceMixesWhileTheGameChangesTracksDucksAndHolds) {
    const auto a = std::make_shared<const MusicLoop>("a", std::vector<std::int16_t>(4000, 1000));
    const auto b = std::make_shared<const MusicLoop>("b", std::vector<std::int16_t>(3000, -1000));
    MusicMixer mixer(44100);
    std::jthread device([&](std::stop_token stop) {
        std::vector<std::int16_t> buffer(512 * 2);
        while (!stop.stop_requested()) mixer.Mix(buffer.data(), 512, 2);
    });
    std::shared_ptr<const MusicLoop> last;
    // The choices repeat every 2, 3, 7 and 10 rounds, so their combination recurs only after 210,
    // inside the 300 played.
    for (int i = 0; i < 300; ++i) {
        last = i % 2 ? a : b;
        mixer.Play(last);
        mixer.SetDucked(i % 3 == 0);
        mixer.SetHeld(i % 7 == 0);
        mixer.SetVolume(static_cast<float>(i % 10) / 10.0f);
        EXPECT_FALSE(mixer.Snapshot().current.empty());
    }
    // Joining a jthread does not ask it to stop, and the device loop ends on nothing else, so
    // without this request the join would hang.
    device.request_stop();
    device.join();
    EXPECT_EQ(mixer.Snapshot().current, last->Name()) << "the last track asked for plays";
}

}  // namespace
