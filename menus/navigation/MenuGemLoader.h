#pragma once

#include <string_view>

#include <string>

#include "engine/Component.h"
#include "engine/settings/Settings.h"

namespace game {

/// Shows a level's best gem count on the stage select: the first that many children of its
/// entity (the gem icons, which start hidden) are shown at start-up.
class MenuGemLoader : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "MenuGemLoader";

    /// The settings store key the level's game manager saves its best count under.
    std::string LevelNameMaxGems;

    static constexpr auto Settings() {
        return engine::Fields(engine::Field("LevelNameMaxGems", &MenuGemLoader::LevelNameMaxGems));
    }

    void OnStart() override;

    /// The count read at start-up.
    int Gems() const { return gems; }

private:
    int gems = 0;
};

}  // namespace game
