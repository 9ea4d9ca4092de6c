#include "level/GameManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "level/SavedProgress.h"
#include "level/SavedProgressKeys.h"
#include "level/SceneNames.h"

namespace game {

void GameManager::OnStart() {
    maxGems = SavedProgress::ReadInt(LevelNameGemSave);
    _audioSComponent = GetEntity().GetComponent<engine::SoundPlayer>();
    _hearthNum = 3;
    _gemNum = 0;
    _trinketNum = 0;
    playerDead = false;
    engine::Log("MAX GEMS:" + std::to_string(maxGems));
}

void GameManager::OnLateFrame() {
    if (!finish) return;
    if (LastStage) {
        SavedProgress::WriteString(SavedProgressKeys::kStageScene, "Stage5Outro");
        GetEngine().Scenes().LoadScene(SceneNames::kCutScene);
    }
    engine::Time::SetScale(0.0f);
}

// The time scale is not held by this component, so a freeze would outlast it if it were not undone
// here.
void GameManager::OnDisable() { engine::Time::SetScale(1.0f); }

bool GameManager::SetIconActive(const std::vector<engine::Ref<engine::Entity>>& icons, int index, bool active) {
    if (index < 0 || index >= static_cast<int>(icons.size()) || !icons[index]) return false;
    icons[index]->SetActive(active);
    return true;
}

void GameManager::Play(const engine::SoundClipRef& clip) {
    if (!_audioSComponent) return;
    _audioSComponent->SetClip(clip);
    _audioSComponent->Play();
}

void GameManager::EnemyHit() {
    engine::Log("ENEMY HIT");
    _hearthNum -= 1;
    // The lowered count is also the index of the icon to hide: going from 3 hearts to 2 hides
    // Hearths[2].
    if (!SetIconActive(Hearths, _hearthNum, false)) engine::Log("NO HEARTHS GRAPHICS");
    if (_hearthNum <= 0) playerDead = true;
    Play(HitSound);
}

// A heart icon outside the array (reachable only after EnemyHit took the count below 0) is
// skipped: the counts, the sound and the dead flag still change as they should.
void GameManager::CaveHit() {
    if (_hearthNum >= 1) _hearthNum -= 1;
    SetIconActive(Hearths, _hearthNum, false);
    Play(HitSound);
    if (_hearthNum <= 0) playerDead = true;
}

void GameManager::CaveHitDead() {
    engine::Log("CAVE HIT");
    _hearthNum = 0;
    for (int i = 0; i < static_cast<int>(Hearths.size()); ++i) SetIconActive(Hearths, i, false);
    Play(HitSound);
    playerDead = true;
}

void GameManager::GemHit() {
    Play(GemSound);
    _gemNum += 1;
    // The first gem lights GEMS[0]. Gems beyond the last icon are still counted.
    SetIconActive(GEMS, _gemNum - 1, true);
}

void GameManager::TrinketHit() {
    Play(GemSound);
    _trinketNum += 1;
    if (TrinketText) TrinketText->SetText(std::to_string(_trinketNum));
}

void GameManager::FinishHit() {
    if (finishPanel) finishPanel->SetActive(true);
    for (int i = 0; i < _gemNum; ++i) SetIconActive(showColectedGems, i, true);
    finish = true;
    if (_audioSComponent) _audioSComponent->PlayOneShot(WinSound);
    // Judged against the best read at the start, then against the file: another copy of the
    // game may have saved a higher best since, which stays, and becomes this level's best too.
    if (_gemNum > maxGems) maxGems = SavedProgress::KeepHigherInt(LevelNameGemSave, _gemNum);
}

void GameManager::GameOverHit() {
    if (GameOverPanel) GameOverPanel->SetActive(true);
}

void GameManager::HealthPlusPlus() {
    // Hearts stop at 3: a count of 2 becomes 3 and shows Hearths[2], while 3 is left alone.
    if (_hearthNum > 2) return;
    _hearthNum += 1;
    SetIconActive(Hearths, _hearthNum - 1, true);
}

}  // namespace game
