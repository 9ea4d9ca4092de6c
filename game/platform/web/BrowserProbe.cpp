// What the browser test asks the running game: the active scene, and where an entity of it is
// (on screen for a UI element, in the world for the rest), so a test can tap what a player sees
// and watch the swimmer move. Called from the page as Module.ccall('tiderun_probe', ...).
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Scene.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "game/platform/web/BrowserProbe.h"
#include "level/GameManager.h"

namespace game::web {
namespace {

engine::Engine* probedEngine = nullptr;
std::string answer;

// The frames since the last reset (tiderun_frame_stats(1)), and the longest scene switch and
// frame since the first.
struct FrameStats {
    std::string scene;
    long frames = 0;
    double totalMs = 0.0;
    double longestMs = 0.0;
    double longestSwitchMs = 0.0;
    std::string longestSwitchTo;
    double longestEverMs = 0.0;
    long framesEver = 0;
    std::string longestEverIn;  // the scene active after that frame, and the one before it
} stats;

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

}  // namespace

void SetProbedEngine(engine::Engine* engine) { probedEngine = engine; }

void NoteFrame(double milliseconds) {
    engine::Scene* scene = probedEngine ? probedEngine->Scenes().ActiveScene() : nullptr;
    const std::string name = scene ? scene->Name() : std::string();
    const std::string previous = stats.scene;
    if (name != stats.scene && stats.frames > 0 && milliseconds > stats.longestSwitchMs) {
        stats.longestSwitchMs = milliseconds;
        stats.longestSwitchTo = name;
    }
    stats.scene = name;
    stats.frames += 1;
    stats.totalMs += milliseconds;
    stats.longestMs = std::max(stats.longestMs, milliseconds);
    // The very first frame (the first menu's, behind the loading bar) is not a frame of play.
    if (++stats.framesEver > 1 && milliseconds > stats.longestEverMs) {
        stats.longestEverMs = milliseconds;
        stats.longestEverIn = stats.scene + " after " + previous;
    }
}

}  // namespace game::web

// {"scene": NAME} and, for a path of the active scene, "shown", the world "x", "y", and for a UI
// element on a canvas its centre in the window ("windowX", "windowY").
extern "C" EMSCRIPTEN_KEEPALIVE const char* tiderun_probe(const char* path) {
    using game::web::Number;
    using game::web::Quoted;
    std::string& answer = game::web::answer;
    engine::Engine* engine = game::web::probedEngine;
    if (!engine) return "{}";
    engine::Scene* scene = engine->Scenes().ActiveScene();
    answer = "{\"scene\":" + Quoted(scene ? scene->Name() : std::string());
    engine::Entity* entity = scene && path && *path ? scene->FindEntity(path) : nullptr;
    if (entity) {
        const engine::Vec3 position = entity->Position();
        answer += ",\"shown\":" + std::string(entity->ActiveInHierarchy() ? "true" : "false") +
                  ",\"x\":" + Number(position.x) + ",\"y\":" + Number(position.y);
        const auto* ui = engine->Find<engine::UiSystem>();
        if (const auto rect = engine::RectLayout::FrameRect(*entity); rect && ui) {
            const engine::Vec2 point = ui->WindowLetterbox().ReferenceToWindow(rect->Center());
            answer += ",\"windowX\":" + Number(point.x) + ",\"windowY\":" + Number(point.y);
        }
    }
    answer += "}";
    return answer.c_str();
}

// A test's shortcut through a level: the level's GameManager takes `gems` gems and the finish, as
// if the swimmer had reached them. False when the active scene has no GameManager.
extern "C" EMSCRIPTEN_KEEPALIVE int tiderun_finish_level(int gems) {
    engine::Engine* engine = game::web::probedEngine;
    engine::Scene* scene = engine ? engine->Scenes().ActiveScene() : nullptr;
    engine::Entity* holder = scene ? scene->FindEntity("GameManager") : nullptr;
    auto* manager = holder ? holder->GetComponent<game::GameManager>() : nullptr;
    if (!manager) return 0;
    for (int i = 0; i < gems; ++i) manager->GemHit();
    manager->FinishHit();
    return 1;
}

// The frame times noted so far, as JSON; `reset` starts the count of frames and their longest
// afresh (the longest scene switch is kept).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tiderun_frame_stats(int reset) {
    using game::web::Number;
    using game::web::Quoted;
    auto& stats = game::web::stats;
    std::string& answer = game::web::answer;
    answer = "{\"scene\":" + Quoted(stats.scene) + ",\"frames\":" + std::to_string(stats.frames) +
             ",\"meanMs\":" + Number(stats.frames > 0 ? stats.totalMs / static_cast<double>(stats.frames) : 0.0) +
             ",\"longestMs\":" + Number(stats.longestMs) + ",\"longestSwitchMs\":" + Number(stats.longestSwitchMs) +
             ",\"longestSwitchTo\":" + Quoted(stats.longestSwitchTo) +
             ",\"longestAfterFirstMs\":" + Number(stats.longestEverMs) +
             ",\"longestAfterFirstIn\":" + Quoted(stats.longestEverIn) + "}";
    if (reset) {
        stats.frames = 0;
        stats.totalMs = 0.0;
        stats.longestMs = 0.0;
    }
    return answer.c_str();
}

// A test's shortcut to a scene of the build list, opened at the end of the next frame.
extern "C" EMSCRIPTEN_KEEPALIVE int tiderun_open_scene(const char* name) {
    engine::Engine* engine = game::web::probedEngine;
    return engine && name && engine->Scenes().LoadScene(name) ? 1 : 0;
}
