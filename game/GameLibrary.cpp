#include "game/GameLibrary.h"

#include "engine/scene/ComponentRegistry.h"
#include "level/DamageScript.h"
#include "level/GameManager.h"
#include "level/GemScript.h"
#include "level/HundredPlusOne.h"
#include "menus/CutSceneFallback.h"
#include "menus/CutSceneManager.h"
#include "menus/EnableControll.h"
#include "menus/FadeInOnEnable.h"
#include "menus/FloatingDecoration.h"
#include "menus/HideWhenLevelOver.h"
#include "menus/InGameMenu.h"
#include "menus/LastStage.h"
#include "menus/LoadMenuLastScene.h"
#include "menus/LoadSceneScript.h"
#include "menus/MainMenuScript.h"
#include "menus/MenuGemLoader.h"
#include "menus/MenuStart.h"
#include "menus/SceneAvailability.h"
#include "menus/ShowWhileActive.h"
#include "menus/StageScript.h"
#include "menus/StageSelectBackgroundChanger.h"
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
#include "swimmer/HurtFlash.h"
#include "swimmer/PlayerEnterEffect.h"
#include "swimmer/PlayerScript.h"
#include "swimmer/SinkWhenDead.h"
#include "world/AssetsMovement.h"
#include "world/BackgroundMovement.h"
#include "world/Barracuda_Script.h"
#include "world/CaveScript.h"
#include "world/EndlessScript.h"
#include "world/FollowObjectScipt.h"
#include "world/ObjectManagerScript.h"
#include "world/OnActiveStopEndless.h"
#include "world/PutImageBack.h"
#include "world/RandomMatScript.h"
#include "world/Shark_Script.h"
#include "world/SpawnerStop.h"
#include "world/StoneSpritesScript.h"
#include "world/cameraMovementLand.h"

namespace game {

std::unique_ptr<engine::ComponentRegistry> MakeGameRegistry() {
    auto registry = std::make_unique<engine::ComponentRegistry>(engine::WithBuiltInComponents{});
    RegisterGameComponents(*registry);
    return registry;
}

// One line a class; the class carries the name its scene files use.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameManager>();
    registry.Register<DamageScript>();
    registry.Register<GemScript>();
    registry.Register<HundredPlusOne>();
    registry.Register<PlayerScript>();
    registry.Register<PlayerEnterEffect>();
    registry.Register<SinkWhenDead>();
    registry.Register<HurtFlash>();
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
    registry.Register<DestroyerScript>();
    registry.Register<MainMenuScript>();
    registry.Register<StageSelectBackgroundChanger>();
    registry.Register<MenuGemLoader>();
    registry.Register<LoadSceneScript>();
    registry.Register<LoadMenuLastScene>();
    registry.Register<MenuStart>();
    registry.Register<InGameMenu>();
    registry.Register<LastStage>();
    registry.Register<EnableControll>();
    registry.Register<CutSceneManager>();
    registry.Register<StageScript>();
    registry.Register<ScreenshotController>();
    registry.Register<SceneAvailability>();
    registry.Register<HideWhenLevelOver>();
    registry.Register<CutSceneFallback>();
    registry.Register<ShowWhileActive>();
    registry.Register<FadeInOnEnable>();
    registry.Register<FloatingDecoration>();
}

}  // namespace game
