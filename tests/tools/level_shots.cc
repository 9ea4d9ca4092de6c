// Plays a water level with one of the test players and writes what a player sees, to look at a
// level and to tune it:
//
//     level_shots SCENE OUTPUT_FOLDER [skilled|reckless] [SECONDS_BETWEEN_SHOTS] [SEED]
//
// writes OUTPUT_FOLDER/SCENE_000.png, _001.png ... (the folder must exist) every few seconds of
// game time and at the end, and prints one line per heart lost, gem taken and shot, then how the
// run ended: finished or lost, the time, the hearts, the gems and the coins.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Entity.h"
#include "engine/Time.h"
#include "level/GameManager.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/LevelBots.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: level_shots SCENE OUTPUT_FOLDER [skilled|reckless] [SECONDS] [SEED]\n");
        return 2;
    }
    const std::string scene = argv[1];
    const std::filesystem::path out = argv[2];
    const bool reckless = argc > 3 && std::string(argv[3]) == "reckless";
    const double every = argc > 4 ? std::atof(argv[4]) : 4.0;
    testing_support::HeadlessGameOptions options;
    options.storeFile = out / "settings.sqlite";
    std::filesystem::remove(options.storeFile);
    options.draw = every > 0.0;
    options.windowWidth = 720;
    options.windowHeight = 1200;
    options.seed = argc > 5 ? std::strtoull(argv[5], nullptr, 10) : 1;
    testing_support::HeadlessGame game(options);
    std::unique_ptr<testing_support::ButtonBot> player;
    if (reckless)
        player = std::make_unique<testing_support::RecklessBot>(game.Engine());
    else
        player = std::make_unique<testing_support::PathBot>(game.Engine());
    game.Input().SetSource(player.get());
    if (!game.Open(scene)) {
        std::fprintf(stderr, "no scene %s\n", scene.c_str());
        return 1;
    }
    auto& manager = *game.Find("GameManager").GetComponent<game::GameManager>();
    engine::Entity& swimmer = game.Find("Swimmer");
    int shot = 0;
    double nextShot = 0.5;
    int hearts = manager.HeartCount();
    int gems = 0;
    auto capture = [&] {
        char name[64];
        std::snprintf(name, sizeof name, "%s_%03d.png", scene.c_str(), shot++);
        game.Renderer()->CaptureNextFrame(out / name);
        game.Frames(1);
        std::printf("shot %s at t=%.1f x=%.1f y=%.1f\n", name, engine::Time::Now(), swimmer.Position().x,
                    swimmer.Position().y);
    };
    for (int frame = 0; frame < 90 * 60 && !manager.GetFinishState() && !manager.getLifeState(); ++frame) {
        game.Frames(1);
        if (manager.HeartCount() != hearts) {
            hearts = manager.HeartCount();
            std::printf("heart lost at t=%.1f x=%.1f y=%.1f, %d left\n", engine::Time::Now(), swimmer.Position().x,
                        swimmer.Position().y, hearts);
        }
        if (manager.GemCount() != gems) {
            gems = manager.GemCount();
            std::printf("gem %d at t=%.1f x=%.1f\n", gems, engine::Time::Now(), swimmer.Position().x);
        }
        if (every > 0.0 && engine::Time::Now() >= nextShot) {
            capture();
            nextShot += every;
        }
    }
    const double seconds = engine::Time::Now();
    game.Frames(30);
    if (every > 0.0) capture();
    std::printf("%s: %s at t=%.1f x=%.1f, hearts %d, gems %d, coins %d\n", scene.c_str(),
                manager.GetFinishState() ? "finished" : (manager.getLifeState() ? "lost" : "timed out"), seconds,
                swimmer.Position().x, manager.HeartCount(), manager.GemCount(), manager.GetTrinketNum());
    return 0;
}
