#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/settings/Settings.h"

namespace game {

/// Sits in the "CutScene" scene and shows the cut scene that "StageScene" names, by activating
/// its panel. The panels start hidden; the panel's own StageScript takes it from there.
class CutSceneManager : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CutSceneManager";

    /// The values "StageScene" can hold, in the order of Stages: the story's opening, then the
    /// end of each stage, which is also the way into the next one.
    static constexpr std::array<const char*, 6> kCutSceneNames = {"Stage1Intro", "Stage1Outro", "Stage2Outro",
                                                                  "Stage3Outro", "Stage4Outro", "Stage5Outro"};

    /// The cut scene panels, one per entry of kCutSceneNames, all inactive in the scene.
    std::vector<engine::Ref<engine::Entity>> Stages;

    static constexpr auto Settings() { return engine::Fields(engine::Field("Stages", &CutSceneManager::Stages)); }

    /// The cut scene name read at the start ("" when none was stored).
    const std::string& RequestedCutScene() const { return StageToLoad; }

    /// Reads "StageScene" and activates the panel whose name matches it exactly; an unknown or
    /// empty name shows nothing.
    void OnStart() override;

private:
    std::string StageToLoad;
};

}  // namespace game
