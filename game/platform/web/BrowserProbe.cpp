// What the browser test asks the running game: the active scene, and where an entity of it is
// (on screen for a UI element, in the world for the rest), so a test can tap what a player sees
// and watch the swimmer move. Called from the page as Module.ccall('tiderun_probe', ...).
#include <emscripten.h>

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
