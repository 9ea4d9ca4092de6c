#include "game/GameLibrary.h"

#include "engine/anim/AnimationController.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TextLabel.h"
#include "level/DamageScript.h"
#include "level/GameManager.h"
#include "level/GemScript.h"
#include "level/HundredPlusOne.h"
#include "menus/EnableControll.h"
#include "menus/InGameMenu.h"
#include "menus/LastStage.h"
#include "menus/LoadMenuLastScene.h"
#include "menus/LoadSceneScript.h"
#include "menus/MainMenuScript.h"
#include "menus/MenuGemLoader.h"
#include "menus/MenuStart.h"
#include "menus/StageSelectBackgroundChanger.h"
#include "runner/DestroyerScript.h"
#include "swimmer/PlayerScript.h"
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
#include "world/StoneSpritesScript.h"
#include "world/cameraMovementLand.h"

namespace game {
namespace {

void RegisterEngineComponents(engine::ComponentRegistry& r) {
    r.Register<engine::RigidBody>("RigidBody");
    r.Register<engine::BoxCollider>("BoxCollider");
    r.Register<engine::CircleCollider>("CircleCollider");
    r.Register<engine::PolygonCollider>("PolygonCollider");
    r.Register<engine::EdgeCollider>("EdgeCollider");
    r.Register<engine::CapsuleCollider>("CapsuleCollider");
    r.Register<engine::Camera>("Camera");
    r.Register<engine::SpriteRenderer>("SpriteRenderer");
    r.Register<engine::ParticleEffect>("ParticleEffect");
    r.Register<engine::SoundPlayer>("SoundPlayer");
    r.Register<engine::AnimationController>("AnimationController");
    r.Register<engine::Canvas>("Canvas");
    r.Register<engine::CanvasScaler>("CanvasScaler");
    r.Register<engine::RectLayout>("RectLayout");
    r.Register<engine::Image>("Image");
    r.Register<engine::TextLabel>("TextLabel");
    r.Register<engine::Button>("Button");
    r.Register<engine::FadingGroup>("FadingGroup");
}

void RegisterGameComponents(engine::ComponentRegistry& r) {
    r.Register<GameManager>("GameManager");
    r.Register<DamageScript>("DamageScript");
    r.Register<GemScript>("GemScript");
    r.Register<HundredPlusOne>("HundredPlusOne");
    r.Register<PlayerScript>("PlayerScript");
    r.Register<ObjectManagerScript>("ObjectManagerScript");
    r.Register<Shark_Script>("Shark_Script");
    r.Register<Barracuda_Script>("Barracuda_Script");
    r.Register<FollowObjectScipt>("FollowObjectScipt");
    r.Register<cameraMovementLand>("cameraMovementLand");
    r.Register<AssetsMovement>("AssetsMovement");
    r.Register<BackgroundMovement>("BackgroundMovement");
    r.Register<PutImageBack>("PutImageBack");
    r.Register<CaveScript>("CaveScript");
    r.Register<StoneSpritesScript>("StoneSpritesScript");
    r.Register<RandomMatScript>("RandomMatScript");
    r.Register<EndlessScript>("EndlessScript");
    r.Register<OnActiveStopEndless>("OnActiveStopEndless");
    r.Register<DestroyerScript>("DestroyerScript");
    r.Register<MainMenuScript>("MainMenuScript");
    r.Register<StageSelectBackgroundChanger>("StageSelectBackgroundChanger");
    r.Register<MenuGemLoader>("MenuGemLoader");
    r.Register<LoadSceneScript>("LoadSceneScript");
    r.Register<LoadMenuLastScene>("LoadMenuLastScene");
    r.Register<MenuStart>("MenuStart");
    r.Register<InGameMenu>("InGameMenu");
    r.Register<LastStage>("LastStage");
    r.Register<EnableControll>("EnableControll");
}

}  // namespace

void RegisterAllComponents(engine::ComponentRegistry& registry) {
    if (registry.Find("PlayerScript")) return;
    RegisterEngineComponents(registry);
    RegisterGameComponents(registry);
}

}  // namespace game
