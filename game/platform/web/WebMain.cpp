// The game in a browser: the same Game as the desktop's, set up with the files the page packed
// for it, and driven by the browser's frames (emscripten_set_main_loop) instead of a loop of its
// own, so nothing ever blocks the page.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/Renderer.h"
#include "engine/store/SettingsStore.h"
#include "game/Game.h"
#include "game/platform/web/BrowserProbe.h"

namespace {

// Where the page's packed files appear in the browser's file system.
constexpr const char* kContentFolder = "/content";
constexpr const char* kFontFolder = "/fonts";
constexpr const char* kStoreFile = "/libsdl/Tiderun/Tiderun/settings.sqlite";
// Screenshots are kept in memory only, until the page has offered them as downloads.
constexpr const char* kScreenshotFolder = "/screenshots";
// How often the screenshot folder is looked at, in frames.
constexpr long kScreenshotLookEvery = 15;
// A frame that took longer than this (a tab in the background) counts as this long.
constexpr double kLongestFrameSeconds = 0.25;

// What the page (site/page.js) tells the game, and what the game tells it back.
EM_JS(int, PageWantsSoftwareRenderer, (), { return Module.tiderunSoftwareRenderer ? 1 : 0; });
EM_JS(int, PageWantsVerboseLog, (), { return Module.tiderunVerbose ? 1 : 0; });
EM_JS(void, AskPageToKeepTheStore, (), {
    if (Module.tiderunKeepStore) Module.tiderunKeepStore();
});
EM_JS(void, OfferDownload, (const char* file, const char* name), {
    if (Module.tiderunOfferDownload) Module.tiderunOfferDownload(UTF8ToString(file), UTF8ToString(name));
});
// A still picture to compare with the desktop build's (?still=INDEX&seed=N&frames=N): the scene
// at that build index, seeded, played at a fixed 1/60 s a frame, its last frame offered as a PNG.
EM_JS(int, PageStillScene, (), { return Module.tiderunStill ? Module.tiderunStill.scene : -1; });
EM_JS(int, PageStillSeed, (), { return Module.tiderunStill ? Module.tiderunStill.seed : 0; });
EM_JS(int, PageStillFrames, (), { return Module.tiderunStill ? Module.tiderunStill.frames : 0; });
EM_JS(void, TellPageFirstFrameShown, (), {
    if (Module.tiderunFirstFrame) Module.tiderunFirstFrame();
});

struct BrowserGame {
    std::unique_ptr<game::Game> game;
    double lastFrameMs = 0.0;
    bool firstFrameShown = false;
    long frames = 0;
    long stillFrames = 0;  // > 0: a still picture's run, at a fixed frame time
};

constexpr const char* kStillPicture = "/screenshots/still/still.png";

// The screenshot key writes a PNG after the frame is drawn; the page offers each one as a
// download under the name the game logged, and it is then removed from memory.
void OfferNewScreenshots() {
    std::error_code error;
    if (!std::filesystem::exists(kScreenshotFolder, error)) return;
    std::vector<std::filesystem::path> pictures;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kScreenshotFolder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".png") pictures.push_back(entry.path());
    for (const auto& picture : pictures) {
        OfferDownload(picture.c_str(), picture.filename().c_str());
        std::filesystem::remove(picture, error);
    }
}

void RunOneFrame(void* state) {
    auto& browser = *static_cast<BrowserGame*>(state);
    const double now = emscripten_get_now();
    double seconds = std::min((now - browser.lastFrameMs) / 1000.0, kLongestFrameSeconds);
    browser.lastFrameMs = now;
    if (browser.stillFrames > 0) {
        seconds = 1.0 / 60.0;
        if (browser.frames == browser.stillFrames - 1 && browser.game->Renderer()) {
            std::error_code ignored;
            std::filesystem::create_directories(std::filesystem::path(kStillPicture).parent_path(), ignored);
            browser.game->Renderer()->CaptureNextFrame(kStillPicture);
        }
    }
    const bool running = browser.game->Frame(static_cast<float>(seconds));
    game::web::NoteFrame(emscripten_get_now() - now);
    if (++browser.frames % kScreenshotLookEvery == 0) OfferNewScreenshots();
    if (!browser.firstFrameShown) {
        browser.firstFrameShown = true;
        TellPageFirstFrameShown();
    }
    if (!running) {
        // A page cannot be closed by the game: after a quit it only stops drawing.
        emscripten_cancel_main_loop();
        game::web::SetProbedEngine(nullptr);
        browser.game->Shutdown();
    }
}

}  // namespace

int main() {
    engine::SetLogPrefix("tiderun: ");
    if (PageWantsVerboseLog()) engine::SetLogThreshold(engine::LogLevel::Debug);
    game::Options options;
    // The window is the canvas as the page lays it out (the whole screen); the game letterboxes
    // its portrait frame inside it, drawn at the display's own pixels.
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) == EMSCRIPTEN_RESULT_SUCCESS &&
        cssWidth >= 1.0 && cssHeight >= 1.0) {
        options.windowWidth = static_cast<int>(cssWidth);
        options.windowHeight = static_cast<int>(cssHeight);
    }
    // SDL's software renderer in the browser fills only the canvas's CSS size of its backing
    // store, so on a screen of two device pixels a point it drew into the top-left quarter: it
    // draws at CSS pixels and the page scales the canvas up instead.
    const bool software = PageWantsSoftwareRenderer() != 0;
    options.highDpi = !software;
    if (software) options.renderer = engine::RendererChoice::Software;
    options.contentRoot = kContentFolder;
    options.fontFolders = {kFontFolder};
    options.storeFile = kStoreFile;
    options.screenshots = kScreenshotFolder;
    const int stillScene = PageStillScene();
    if (stillScene >= 0) options.seed = static_cast<std::uint64_t>(PageStillSeed());
    std::string error;
    auto browser = new BrowserGame;  // lives as long as the page
    browser->game = game::Game::Setup(options, error);
    if (!browser->game) {
        engine::LogError(error);
        return 2;
    }
    // The store's file lives in the browser's memory, over IndexedDB (IDBFS, mounted and read
    // back by the page before the game starts): every write is copied there at once, so a
    // reload or a closed tab keeps the player's progress.
    browser->game->Store().SetAfterWrite(AskPageToKeepTheStore);
    auto& scenes = browser->game->Engine().Scenes();
    scenes.LoadScene(stillScene >= 0 ? stillScene : 0);
    scenes.ApplyPendingChanges();
    if (stillScene >= 0) browser->stillFrames = std::max(PageStillFrames(), 1);
    game::web::SetProbedEngine(&browser->game->Engine());
    browser->lastFrameMs = emscripten_get_now();
    // 0: at the browser's own frame rate; true: main ends here, the game goes on in the frames.
    emscripten_set_main_loop_arg(RunOneFrame, browser, 0, true);
    return 0;
}
