#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Ref.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/settings/Settings.h"
#include "engine/ui/TextLabel.h"

namespace game {

/// The state of one attempt at a level: hearts, gems, trinkets, death and finish, with the
/// heads-up display, the two panels and the level's sounds. The character forms decide what a
/// contact means and call the operations here.
class GameManager : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "GameManager";

    std::string LevelNameGemSave;
    std::vector<engine::Ref<engine::Entity>> Hearths;
    engine::Ref<engine::TextLabel> TrinketText;
    std::vector<engine::Ref<engine::Entity>> GEMS;
    engine::SoundClipRef HitSound;
    engine::SoundClipRef GemSound;
    engine::SoundClipRef WinSound;
    engine::Ref<engine::Entity> finishPanel;
    std::vector<engine::Ref<engine::Entity>> showColectedGems;
    engine::Ref<engine::Entity> GameOverPanel;
    bool LastStage = false;

    static constexpr auto Settings() {
        using engine::Field;
        return engine::Fields(
            Field("LevelNameGemSave", &GameManager::LevelNameGemSave), Field("Hearths", &GameManager::Hearths),
            Field("TrinketText", &GameManager::TrinketText), Field("GEMS", &GameManager::GEMS),
            Field("HitSound", &GameManager::HitSound), Field("GemSound", &GameManager::GemSound),
            Field("WinSound", &GameManager::WinSound), Field("finishPanel", &GameManager::finishPanel),
            Field("showColectedGems", &GameManager::showColectedGems),
            Field("GameOverPanel", &GameManager::GameOverPanel), Field("LastStage", &GameManager::LastStage));
    }

    void EnemyHit();
    void CaveHit();
    void CaveHitDead();
    void GemHit();
    void TrinketHit();
    void FinishHit();
    void GameOverHit();
    void HealthPlusPlus();
    bool getLifeState() const { return playerDead; }
    bool GetFinishState() const { return finish; }
    int GetTrinketNum() const { return _trinketNum; }

    // Read-only views of the working state, for the heads-up display and tests.
    int HeartCount() const { return _hearthNum; }
    int GemCount() const { return _gemNum; }
    /// The level's best gem count: read at the start, then what the store holds after a finish
    /// that beat it (another copy of the game may have saved a higher one meanwhile).
    int BestGems() const { return maxGems; }

    void OnStart() override;
    void OnLateFrame() override;
    void OnDisable() override;

private:
    // Shows or hides entry `index` of `icons`; false when there is no such icon.
    static bool SetIconActive(const std::vector<engine::Ref<engine::Entity>>& icons, int index, bool active);
    void Play(const engine::SoundClipRef& clip);

    int maxGems = 0;
    int _hearthNum = 3;
    int _gemNum = 0;
    int _trinketNum = 0;
    engine::SoundPlayer* _audioSComponent = nullptr;
    bool playerDead = false;
    bool finish = false;
};

}  // namespace game
