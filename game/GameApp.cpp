#include "game/GameApp.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/FramePacer.h"
#include "engine/render/Renderer.h"
#include "game/Game.h"
#include "game/GamePaths.h"

namespace game {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
// A frame that took longer than this (a breakpoint, a dragged window) counts as this long.
constexpr float kLongestFrame = 0.25f;
// Frames a headless run plays when not told how many.
constexpr long kHeadlessFrames = 60;

int Fail(const std::string& message) {
    engine::LogError(message);
    return 2;
}

std::optional<Options> OptionsFrom(const CommandLine& commandLine, std::string& error) {
    Options options;
    options.headless = commandLine.headless;
    options.draw = !commandLine.noDraw;
    options.renderer = commandLine.renderer;
    options.rasterFolder = RasterCachePath();
    const auto storeFile = PrefsPath(commandLine.prefs, error);
    if (!storeFile) return std::nullopt;
    options.storeFile = *storeFile;
    options.seed = commandLine.seed;
    if (commandLine.content) options.contentRoot = *commandLine.content;
    if (commandLine.input) options.inputScript = *commandLine.input;
    if (commandLine.record) options.recordFile = *commandLine.record;
    return options;
}

// The build list entry the run starts with: the one named on the command line, else index 0.
const engine::BuildEntry* FirstScene(const Game& game, const CommandLine& commandLine, std::string& error) {
    for (const auto& entry : game.BuildList())
        if (commandLine.scene ? entry.name == *commandLine.scene : entry.index == 0) return &entry;
    error = commandLine.scene ? "no scene called \"" + *commandLine.scene + "\" in the build list"
                              : std::string("the build list has no scene at index 0");
    return nullptr;
}

}  // namespace

int RunGame(const CommandLine& commandLine) {
    engine::SetLogPrefix("tiderun: ");
    if (commandLine.verbose) engine::SetLogThreshold(engine::LogLevel::Debug);

    std::string error;
    const std::optional<Options> options = OptionsFrom(commandLine, error);
    if (!options) return Fail(error);
    std::unique_ptr<Game> game = Game::Setup(*options, error);
    if (!game) return Fail(error);
    const engine::BuildEntry* first = FirstScene(*game, commandLine, error);
    if (!first) return Fail(error);
    game->Engine().Scenes().LoadScene(first->index);
    // Opened now rather than at the end of the first frame, so the first frame shown is the
    // scene and not an empty window.
    game->Engine().Scenes().ApplyPendingChanges();

    const long frameLimit = commandLine.frames.value_or(commandLine.headless ? kHeadlessFrames : -1);
    engine::Renderer* renderer = game->Renderer();
    bool captured = false;
    bool captureFailed = false;
    const auto noteFailure = [&](bool ok, const std::string& why) {
        if (ok) return;
        captureFailed = true;
        engine::LogError("the screenshot could not be saved: " + why);
    };
    // Presenting does not wait for the display on the software renderer: the loop keeps to the
    // display's rate itself instead of drawing frames nobody sees.
    std::optional<engine::FramePacer> pacer;
    if (!commandLine.headless && renderer && !renderer->HasVsync()) pacer.emplace(renderer->DisplayRate());
    auto last = std::chrono::steady_clock::now();
    for (long frame = 0; game->Running() && (frameLimit < 0 || frame < frameLimit); ++frame) {
        if (commandLine.screenshot && frame == frameLimit - 1) {
            renderer->CaptureNextFrame(*commandLine.screenshot, noteFailure);
            captured = true;
        }
        float seconds = kHeadlessFrame;
        if (!commandLine.headless) {
            const auto now = std::chrono::steady_clock::now();
            seconds = std::min(std::chrono::duration<float>(now - last).count(), kLongestFrame);
            last = now;
        }
        game->Frame(seconds);
        // A first scene that failed to open leaves an empty game: stop with the reason.
        if (frame == 0 && game->Engine().Scenes().ActiveSceneName() != first->name)
            return Fail("the scene \"" + first->name + "\" could not be opened (the error above says why)");
        if (frame == 0 && renderer) engine::LogDebug("first frame shown");
        if (pacer) pacer->WaitForNextFrame();
    }
    if (commandLine.screenshot && !captured) {
        renderer->CaptureNextFrame(*commandLine.screenshot, noteFailure);
        game->Frame(0.0f);
    }
    const bool recorded = game->WriteRecording(error);
    game->Shutdown();
    if (!recorded) return Fail(error);
    return captureFailed ? 1 : 0;
}

}  // namespace game
