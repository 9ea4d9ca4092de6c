// Draws every page of every cut scene and writes each as a PNG, to look at the story the way a
// player sees it:
//
//     cutscene_pages OUTPUT_FOLDER
//
// writes OUTPUT_FOLDER/Stage1Intro_1.png ... Stage5Outro_3.png (the folder must exist), and
// for each cut scene a sheet of its three pages side by side at a third of their size,
// OUTPUT_FOLDER/Stage1Intro.png and so on.

#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Entity.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "level/SavedProgressKeys.h"
#include "menus/cutscenes/CutSceneManager.h"
#include "tests/support/HeadlessGame.h"

namespace {

// Three pages in a row, each scaled to a third.
void WriteSheet(const std::filesystem::path& out, const std::string& name) {
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 720, 400, 32, SDL_PIXELFORMAT_RGBA32);
    for (int page = 1; page <= 3; ++page) {
        const auto file = out / (name + "_" + std::to_string(page) + ".png");
        SDL_Surface* shot = IMG_Load(file.c_str());
        if (!shot) continue;
        SDL_Rect target{(page - 1) * 240, 0, 240, 400};
        SDL_BlitScaled(shot, nullptr, sheet, &target);
        SDL_FreeSurface(shot);
    }
    IMG_SavePNG(sheet, (out / (name + ".png")).c_str());
    SDL_FreeSurface(sheet);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cutscene_pages OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    testing_support::HeadlessGameOptions options;  // a fresh store of its own: only pictures go to `out`
    options.draw = true;
    options.windowWidth = 720;
    options.windowHeight = 1200;
    testing_support::HeadlessGame game(options);
    for (const char* name : game::CutSceneManager::kCutSceneNames) {
        game.Store().SetString(game::SavedProgressKeys::kStageScene, name);
        if (!game.Open("CutScene")) return 1;
        for (int page = 1; page <= 3; ++page) {
            game.Frames(40);
            const auto file = out / (std::string(name) + "_" + std::to_string(page) + ".png");
            game.Renderer()->CaptureNextFrame(file);
            game.Frames(1);
            std::printf("%s\n", file.c_str());
            game.Find(std::string("CutSceneCanvas/") + name + "/Next").GetComponent<engine::Button>()->Click();
        }
        WriteSheet(out, name);
    }
    return 0;
}
