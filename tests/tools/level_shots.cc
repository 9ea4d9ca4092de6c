// Plays a level with one of the test players and writes what a player sees, to look at a level
// and to tune it:
//
//     level_shots SCENE OUTPUT_FOLDER [skilled|reckless] [SECONDS_BETWEEN_SHOTS] [SEED]
//                 [WATER_BOTTOM WATER_TOP]
//
// writes OUTPUT_FOLDER/SCENE_000.png, _001.png ... (the folder must exist) every few seconds of
// game time and at the end, and prints one line per heart lost, gem taken and shot, then how the
// run ended: finished or lost, the time, the hearts, the gems and the coins. A level that starts
// on land is played by the runner's bots; WATER_BOTTOM and WATER_TOP are the heights its swimmer
// keeps within in its ponds (the first stage of the forest's, -21.4 and -7.4, when not given).
// SECONDS_BETWEEN_SHOTS of 0 plays without drawing.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Entity.h"
#include "engine/Time.h"
#include "level/GameManager.h"
#include "runner/PlayerRunningScript.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/LandBots.h"
#include "tests/support/LevelBots.h"

namespace {

// The player the level wants: the swimmer's bots in the water levels, the runner's on land.
std::unique_ptr<engine::InputSource> PlayerFor(testing_support::HeadlessGame& game, bool land, bool reckless,
                                               float waterBottom, float waterTop) {
    engine::Engine& engine = game.Engine();
    if (land && reckless) return std::make_unique<testing_support::RecklessRunnerBot>(engine, waterBottom, waterTop);
    if (land) return std::make_unique<testing_support::RunnerBot>(engine, waterBottom, waterTop);
    if (reckless) return std::make_unique<testing_support::RecklessBot>(engine);
    return std::make_unique<testing_support::PathBot>(engine);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: level_shots SCENE OUTPUT_FOLDER [skilled|reckless] [SECONDS] [SEED] "
                     "[WATER_BOTTOM WATER_TOP]\n");
        return 2;
    }
    const std::string scene = argv[1];
    const std::filesystem::path out = argv[2];
    const bool reckless = argc > 3 && std::string(argv[3]) == "reckless";
    const double every = argc > 4 ? std::atof(argv[4]) : 4.0;
    const float waterBottom = argc > 7 ? static_cast<float>(std::atof(argv[6])) : -21.4f;
    const float waterTop = argc > 7 ? static_cast<float>(std::atof(argv[7])) : -7.4f;
    testing_support::HeadlessGameOptions options;
    options.storeFile = out / "settings.sqlite";
    std::filesystem::remove(options.storeFile);
    options.draw = every > 0.0;
    options.windowWidth = 720;
    options.windowHeight = 1200;
    options.seed = argc > 5 ? std::strtoull(argv[5], nullptr, 10) : 1;
    testing_support::HeadlessGame game(options);
    // Set before the scene opens, so the bot sees its first frame; told land from water once it is open.
    struct Deferred : engine::InputSource {
        std::unique_ptr<engine::InputSource> player;
        std::vector<engine::InputEvent> Poll(std::uint64_t frame) override {
            return player ? player->Poll(frame) : std::vector<engine::InputEvent>{};
        }
    } deferred;
    game.Input().SetSource(&deferred);
    if (!game.Open(scene)) {
        std::fprintf(stderr, "no scene %s\n", scene.c_str());
        return 1;
    }
    engine::Scene& level = *game.Engine().Scenes().ActiveScene();
    engine::Entity* runner = level.FindEntity("Runner");
    // A land level with no water has no swimmer: the runner is the character throughout.
    engine::Entity* swimmer = level.FindEntity("Swimmer");
    if (!runner && !swimmer) {
        std::fprintf(stderr, "no Runner or Swimmer in %s\n", scene.c_str());
        return 1;
    }
    const bool land = runner && runner->GetComponent<game::PlayerRunningScript>() && runner->ActiveSelf();
    deferred.player = PlayerFor(game, land, reckless, waterBottom, waterTop);
    auto& manager = *game.Find("GameManager").GetComponent<game::GameManager>();
    // Where the character is: the runner while it runs, the swimmer otherwise.
    const auto at = [&]() -> const engine::Entity& {
        return runner && (runner->ActiveSelf() || !swimmer) ? *runner : *swimmer;
    };
    const auto clock = [&] { return land ? engine::Time::RealNow() : engine::Time::Now(); };
    int shot = 0;
    double nextShot = 0.5;
    int hearts = manager.HeartCount();
    int gems = 0;
    auto capture = [&] {
        char name[64];
        std::snprintf(name, sizeof name, "%s_%03d.png", scene.c_str(), shot++);
        game.Renderer()->CaptureNextFrame(out / name);
        game.Frames(1);
        std::printf("shot %s at t=%.1f x=%.1f y=%.1f\n", name, clock(), at().Position().x, at().Position().y);
    };
    for (int frame = 0; frame < 90 * 60 && !manager.GetFinishState() && !manager.getLifeState(); ++frame) {
        const double before = clock();
        game.Frames(1);
        // The story's last level opens its closing cut scene in the frame it is finished in.
        if (game.Engine().Scenes().ActiveSceneName() != scene) {
            std::printf("%s: finished at t=%.1f, hearts %d, gems %d, and %s opened\n", scene.c_str(), before, hearts,
                        game.Store().GetInt(scene + "Gems", 0), game.Engine().Scenes().ActiveSceneName().c_str());
            return 0;
        }
        if (manager.HeartCount() != hearts) {
            hearts = manager.HeartCount();
            std::printf("heart lost at t=%.1f x=%.1f y=%.1f, %d left\n", clock(), at().Position().x, at().Position().y,
                        hearts);
        }
        if (manager.GemCount() != gems) {
            gems = manager.GemCount();
            std::printf("gem %d at t=%.1f x=%.1f\n", gems, clock(), at().Position().x);
        }
        if (every > 0.0 && clock() >= nextShot) {
            capture();
            nextShot += every;
        }
    }
    const double seconds = clock();
    const float endX = at().Position().x;
    game.Frames(30);
    if (every > 0.0) capture();
    std::printf("%s: %s at t=%.1f x=%.1f, hearts %d, gems %d, coins %d\n", scene.c_str(),
                manager.GetFinishState() ? "finished" : (manager.getLifeState() ? "lost" : "timed out"), seconds, endX,
                manager.HeartCount(), manager.GemCount(), manager.GetTrinketNum());
    return 0;
}
