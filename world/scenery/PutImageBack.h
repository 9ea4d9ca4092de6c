#pragma once

#include "engine/Component.h"
#include "engine/Contact.h"
#include "engine/settings/Settings.h"

namespace game {

/// A trigger zone at the left end of a background strip: every BackgroundMovement tile that
/// enters it is put back, relative to its parent, to (the tile's SpawnPos, this zone's height, 32).
class PutImageBack : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "PutImageBack";

    /// Tiles are drawn at this depth, behind everything else in the scene.
    static constexpr float kTileDepth = 32.0f;

    /// The local height tiles are put back to.
    float height = 0.0f;

    static constexpr auto Settings() { return engine::Fields(engine::Field("height", &PutImageBack::height)); }

    void OnTriggerBegin(const engine::TriggerContact& contact) override;
};

}  // namespace game
