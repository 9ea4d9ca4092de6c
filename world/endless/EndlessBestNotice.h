#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/settings/Settings.h"
#include "engine/ui/TextLabel.h"
#include "world/endless/EndlessScript.h"

namespace game {

/// On the Endless game-over panel, after the component that ends the run: from what the run's
/// end reported, shows `NewBest` only when the run beat the stored best, and has `Best` say the
/// best there is now ("Best: " and the score as every Endless label writes it; "Best: --" when
/// there is none).
class EndlessBestNotice : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "EndlessBestNotice";

    engine::Ref<EndlessScript> endless;
    engine::Ref<engine::Entity> NewBest;
    engine::Ref<engine::TextLabel> Best;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(Field("endless", &EndlessBestNotice::endless),
                              Field("NewBest", &EndlessBestNotice::NewBest), Field("Best", &EndlessBestNotice::Best));
    }

    /// What the panel says of a run that ended with `score` after the stored best `ending`
    /// reported: the best label's text.
    static std::string BestText(float score, const EndlessScript::Ending& ending);

    void OnEnable() override;
    void OnLateFrame() override;

private:
    void Refresh();
    bool shown_ = false;
};

}  // namespace game
