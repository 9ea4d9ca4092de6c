/*
 * Hands the engine's own component classes to the ComponentRegistry the caller passes in, one
 * Register call per class. A call carries nothing but the type, so what the registry learns about
 * a class has to come from the class itself, as SoundPlayer offers kTypeName and Settings(). No
 * state is kept here between calls.
 */
#include "engine/builtin/BuiltInComponents.h"

#include "engine/anim/AnimationController.h"
#include "engine/audio/SceneMusic.h"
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
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FadeInOnEnable.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/FloatingDecoration.h"
#include "engine/ui/HoldOffPresses.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ShowWhileActive.h"
#include "engine/ui/TextLabel.h"

namespace engine {

// Each class is named as a template argument, so its header is included above, while the registry
// comes in by reference and needs only a forward declaration in the header. A new built-in class
// takes both an include and a line in this list.
void RegisterBuiltInComponents(ComponentRegistry& registry) {
    registry.Register<RigidBody>();
    registry.Register<BoxCollider>();
    registry.Register<CircleCollider>();
    registry.Register<PolygonCollider>();
    registry.Register<EdgeCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<Camera>();
    registry.Register<SpriteRenderer>();
    registry.Register<ParticleEffect>();
    registry.Register<SoundPlayer>();
    registry.Register<SceneMusic>();
    registry.Register<AnimationController>();
    registry.Register<Canvas>();
    registry.Register<CanvasScaler>();
    registry.Register<RectLayout>();
    registry.Register<Image>();
    registry.Register<TextLabel>();
    registry.Register<Button>();
    registry.Register<FadingGroup>();
    registry.Register<FadeInOnEnable>();
    registry.Register<ShowWhileActive>();
    registry.Register<HoldOffPresses>();
    registry.Register<BackButton>();
    registry.Register<FloatingDecoration>();
}

}  // namespace engine
