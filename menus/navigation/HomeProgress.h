#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/settings/Settings.h"
#include "engine/ui/TextLabel.h"

namespace game {

/// The home screen's figures, read from the settings store at start-up: `Gems` says how many
/// gems the story's levels have kept out of all there are ("12 / 75": each key of `GemKeys`
/// holds a level's best, at most `GemsPerLevel`), and `Best` says the Endless best ("Best 250",
/// "Best --" before any run has scored).
class HomeProgress : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "HomeProgress";

    /// The levels' gem keys, as their game managers save them (GameManager.LevelNameGemSave).
    std::vector<std::string> GemKeys;
    int GemsPerLevel = 3;
    engine::Ref<engine::TextLabel> Gems;
    engine::Ref<engine::TextLabel> Best;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(Field("GemKeys", &HomeProgress::GemKeys),
                              Field("GemsPerLevel", &HomeProgress::GemsPerLevel), Field("Gems", &HomeProgress::Gems),
                              Field("Best", &HomeProgress::Best));
    }

    /// The gems kept, each level's stored count taken within 0..GemsPerLevel.
    int GemsTaken() const;
    /// All the gems there are: GemsPerLevel for each key.
    int GemsInAll() const;
    /// The best label's text for a stored best (0: none yet); whole, at least two digits, as
    /// the Endless score is shown.
    static std::string BestText(float best);

    void OnStart() override;
};

}  // namespace game
