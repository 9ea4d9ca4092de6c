/*
 * Looks up the engine's GameBuild once at start and writes its version into the label on the same
 * entity.
 */
#include "menus/navigation/VersionLabel.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/ui/TextLabel.h"
#include "level/GameBuild.h"

namespace game {

void VersionLabel::OnStart() {
    const GameBuild* build = GetEngine().Find<GameBuild>();
    // No build and a build with an empty version read the same.
    const std::string version = build && !build->version.empty() ? build->version : "unknown";
    if (auto* label = GetEntity().GetComponent<engine::TextLabel>()) label->SetText("Version " + version);
}

}  // namespace game
