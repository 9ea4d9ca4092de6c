/*
 * Fills a component registry with the engine's classes and the game's, so that scene and template
 * files can name them. MakeGameRegistry creates the registry and passes it by reference through
 * two registration steps; RegisterGameComponents is the second and can also be called alone on a
 * registry made elsewhere. No state is kept here between calls, as everything goes into the
 * registry passed in. A game class gets in through two edits, the include of its header and a
 * Register line, so both change together when a class is added, renamed or removed.
 */
#include "game/GameLibrary.h"

#include "engine/builtin/BuiltInComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "level/DamageScript.h"
#include "level/GameManager.h"
#include "level/GemScript.h"
#include "level/HundredPlusOne.h"
#include "menus/cutscenes/CutSceneFallback.h"
#include "menus/cutscenes/CutSceneManager.h"
#include "menus/cutscenes/StageScript.h"
#include "menus/navigation/EnableControll.h"
#include "menus/navigation/HideWhenLevelOver.h"
#include "menus/navigation/HomeProgress.h"
#include "menus/navigation/InGameMenu.h"
#include "menus/navigation/LastStage.h"
#include "menus/navigation/LoadMenuLastScene.h"
#include "menus/navigation/LoadSceneScript.h"
#include "menus/navigation/MainMenuScript.h"
#include "menus/navigation/MenuGemLoader.h"
#include "menus/navigation/MenuStart.h"
#include "menus/navigation/OptionsMenu.h"
#include "menus/navigation/VersionLabel.h"
#include "menus/navigation/SceneAvailability.h"
#include "menus/navigation/StageSelectBackgroundChanger.h"
#include "runner/DestroyerScript.h"
#include "runner/DogBoyJumpPlatform.h"
#include "runner/DogBoyScript.h"
#include "runner/EnemyDetectDogBoy.h"
#include "runner/EnemyScriptCarnie.h"
#include "runner/FollowActiveCharacter.h"
#include "runner/KillMeOnCave.h"
#include "runner/NotAboveBoxCheck.h"
#include "runner/PlayerRunningScript.h"
#include "runner/PowerUpRechargeDisplay.h"
#include "runner/PowerUpScript.h"
#include "runner/RunnerLook.h"
#include "screenshots/ScreenshotController.h"
#include "swimmer/DiveHint.h"
#include "swimmer/HurtFlash.h"
#include "swimmer/PlayerEnterEffect.h"
#include "swimmer/PlayerScript.h"
#include "swimmer/SinkWhenDead.h"
#include "world/cameras/FollowObjectScipt.h"
#include "world/cameras/cameraMovementLand.h"
#include "world/creatures/Barracuda_Script.h"
#include "world/creatures/ObjectManagerScript.h"
#include "world/creatures/Shark_Script.h"
#include "world/creatures/SpawnerStop.h"
#include "world/endless/EndlessBestNotice.h"
#include "world/endless/EndlessScript.h"
#include "world/endless/OnActiveStopEndless.h"
#include "world/scenery/AssetsMovement.h"
#include "world/scenery/BackgroundMovement.h"
#include "world/scenery/CaveScript.h"
#include "world/scenery/PutImageBack.h"
#include "world/scenery/RandomMatScript.h"
#include "world/scenery/StoneSpritesScript.h"

namespace game {

// Each call builds a separate registry, and the caller owns it alone.
std::unique_ptr<engine::ComponentRegistry> MakeGameRegistry() {
    auto registry = std::make_unique<engine::ComponentRegistry>();
    // Both steps only borrow the registry, so the same object, filled twice over, is what the
    // return hands on.
    engine::RegisterBuiltInComponents(*registry);
    RegisterGameComponents(*registry);
    return registry;
}

// One line a class; the class carries the name its scene files use.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
    // The class is given as the template argument with no name string beside it, so a name cannot
    // drift from its class in this list. A misspelt class stops the build, but a forgotten line
    // still compiles and just leaves that class out of the registry.
    registry.Register<GameManager>();
    registry.Register<DamageScript>();
    registry.Register<GemScript>();
    registry.Register<HundredPlusOne>();
    registry.Register<PlayerScript>();
    registry.Register<PlayerEnterEffect>();
    registry.Register<SinkWhenDead>();
    registry.Register<HurtFlash>();
    registry.Register<DiveHint>();
    registry.Register<PlayerRunningScript>();
    registry.Register<NotAboveBoxCheck>();
    registry.Register<EnemyScriptCarnie>();
    registry.Register<KillMeOnCave>();
    registry.Register<RunnerLook>();
    registry.Register<DogBoyScript>();
    registry.Register<EnemyDetectDogBoy>();
    registry.Register<DogBoyJumpPlatform>();
    registry.Register<PowerUpScript>();
    registry.Register<PowerUpRechargeDisplay>();
    registry.Register<FollowActiveCharacter>();
    registry.Register<ObjectManagerScript>();
    registry.Register<SpawnerStop>();
    registry.Register<Shark_Script>();
    registry.Register<Barracuda_Script>();
    // Spelled as the class is in its header, here as in cameraMovementLand and EnableControll.
    // What the files go by is kTypeName, so renaming a class in C++ must leave that name as the
    // scene files have it.
    registry.Register<FollowObjectScipt>();
    registry.Register<cameraMovementLand>();
    registry.Register<AssetsMovement>();
    registry.Register<BackgroundMovement>();
    registry.Register<PutImageBack>();
    registry.Register<CaveScript>();
    registry.Register<StoneSpritesScript>();
    registry.Register<RandomMatScript>();
    registry.Register<EndlessScript>();
    registry.Register<OnActiveStopEndless>();
    registry.Register<EndlessBestNotice>();
    // Its header is in runner/, apart from the other runner classes above: the lines follow the
    // folders only loosely, so look a class up by name before adding it.
    registry.Register<DestroyerScript>();
    registry.Register<MainMenuScript>();
    registry.Register<StageSelectBackgroundChanger>();
    registry.Register<MenuGemLoader>();
    registry.Register<HomeProgress>();
    registry.Register<LoadSceneScript>();
    registry.Register<LoadMenuLastScene>();
    registry.Register<MenuStart>();
    registry.Register<OptionsMenu>();
    registry.Register<VersionLabel>();
    registry.Register<InGameMenu>();
    registry.Register<LastStage>();
    registry.Register<EnableControll>();
    registry.Register<CutSceneManager>();
    registry.Register<StageScript>();
    registry.Register<ScreenshotController>();
    // From here on the lines go back to the navigation and cutscenes folders, so a class missing
    // from its group above may be here.
    registry.Register<SceneAvailability>();
    registry.Register<HideWhenLevelOver>();
    registry.Register<CutSceneFallback>();
}

}  // namespace game
