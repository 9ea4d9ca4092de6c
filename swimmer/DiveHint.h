#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/settings/Settings.h"

namespace game {

class PlayerScript;

/// The first water level's "Hold to dive": `Hint` shows from the start until the swimmer first
/// dives, then fades out over `FadeSeconds` of game time and is hidden. The first dive is
/// remembered in the settings store (HintKeys::kDiveDone), so a player who has dived once never
/// sees it again, in this level or after a replay.
class DiveHint : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "DiveHint";

    engine::Ref<PlayerScript> Swimmer;
    /// The hint's group; a FadingGroup on it carries the fade.
    engine::Ref<engine::Entity> Hint;
    float FadeSeconds = 0.6f;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(Field("Swimmer", &DiveHint::Swimmer), Field("Hint", &DiveHint::Hint),
                              Field("FadeSeconds", &DiveHint::FadeSeconds));
    }

    /// The hint is up and has not begun to fade.
    bool Waiting() const { return state_ == State::Waiting; }

    void OnCreate() override;
    void OnFrame() override;

private:
    enum class State { Waiting, Fading, Done };
    void Hide();

    State state_ = State::Done;
    float faded_ = 0.0f;
};

}  // namespace game
