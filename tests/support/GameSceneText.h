#pragma once

// Scene files written in the test, read and built with the game's own component classes as the
// game reads its scenes: for tests of the names a class's settings go by in scene files.

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonSceneSource.h"
#include "game/GameLibrary.h"
#include "tests/support/TempContent.h"

namespace testing_support {

class GameSceneText {
public:
    /// Writes `text` as the scene file `file` (under scenes/) and reads it; throws the loader's
    /// SceneLoadError, naming the file and the field, when it is refused.
    std::unique_ptr<engine::SceneData> Read(const std::string& file, const std::string& text) {
        content_.Write("scenes/" + file, text);
        return source_.Read({0, file, "scenes/" + file}, {});
    }
    /// Reads `text` and builds it as a new scene of `engine`.
    engine::Scene& Build(engine::Engine& engine, const std::string& file, const std::string& text) {
        const auto data = Read(file, text);
        engine::Scene& scene = engine.Scenes().CreateScene(file);
        engine.BeginBuild();
        data->Build(scene);
        engine.EndBuild();
        return scene;
    }

    /// A scene file of one entity, "Thing", that carries `component` (its JSON object).
    static std::string OneEntity(const std::string& component) {
        return R"({"format": 1, "entities": [{"name": "Thing", "components": [)" + component + "]}]}";
    }

private:
    TempContent content_;
    std::unique_ptr<engine::ComponentRegistry> registry_ = game::MakeGameRegistry();
    engine::JsonSceneSource source_{content_.Root(), *registry_};
};

}  // namespace testing_support
