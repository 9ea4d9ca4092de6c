#pragma once

#include "engine/Component.h"
#include "engine/Contact.h"

namespace game {

/// A zone trailing behind the Endless run: each cave wall that hits it makes the run harder
/// (its cave narrows and the game speeds up), and each enemy that enters it is removed with
/// the group it belongs to.
class DestroyerScript : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "DestroyerScript";

    /// A wall tagged "Cave": AddDificullty on the CaveScript of the wall or its nearest ancestor.
    void OnSolidBegin(const engine::SolidContact& contact) override;
    /// An entity tagged "Enemy" and not static: its parent is removed with all its children,
    /// or the enemy itself when it has no parent.
    void OnTriggerBegin(const engine::TriggerContact& contact) override;

private:
    bool dead = false;  // while set, cave walls are ignored
};

}  // namespace game
