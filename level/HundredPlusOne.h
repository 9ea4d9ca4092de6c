#pragma once

#include "engine/Component.h"

namespace game {

class GameManager;

/// Gives back a heart at every hundredth trinket (100, 200, 300...), read once a frame.
class HundredPlusOne : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "HundredPlusOne";

    int Devider() const { return devider; }

    void OnStart() override;
    void OnFrame() override;

private:
    GameManager* gameManager = nullptr;
    int devider = 100;
};

}  // namespace game
