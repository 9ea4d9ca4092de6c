#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/settings/Settings.h"

namespace game {

/// One variant of a cave wall: each of its decoration pieces is shown with an even chance,
/// at the start and whenever the cave brings this variant back.
class StoneSpritesScript : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "StoneSpritesScript";

    std::vector<engine::Ref<engine::Entity>> Sprites;

    static constexpr auto Settings() { return engine::Fields(engine::Field("Sprites", &StoneSpritesScript::Sprites)); }

    /// For each piece in order: rolls 0 or 1 and shows the piece exactly when the roll is 1.
    void ChangeSprites();
    /// The last roll, 0 or 1.
    int LastRoll() const { return _x; }

    void OnStart() override { ChangeSprites(); }

private:
    int _x = 0;
};

}  // namespace game
