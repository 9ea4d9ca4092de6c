/*
 * Turns settings store entries into a PlayerOptions value and back, and lists and clears the
 * progress keys held in the same store. Read filters what it finds, while Save clamps the volumes.
 * Current goes back to the store on each call and caches nothing here, so a saved change shows at
 * the next call.
 */
#include "level/PlayerOptions.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/store/SettingsStore.h"
#include "level/SavedProgressKeys.h"

namespace game {
namespace {

namespace keys = SavedProgressKeys;

// Joined with a level number to form a gem key, such as "SunnyForestLevel2Gems". The result must
// equal that level's LevelNameGemSave, or a reset passes over its best.
constexpr const char* kStagePrefixes[] = {"UnderWaterKingdom", "SunnyForest", "DrLockesCircus", "DarkForest",
                                          "BeachCliffs"};
constexpr int kLevelsPerStage = 5;

float Volume(const engine::SettingsStore& store, const char* key, float fallback) {
    const float volume = store.GetFloat(key, fallback);
    // An out-of-range value is replaced, not clamped: a stored 1.5 gives the fallback rather than
    // 1.
    return std::isfinite(volume) && volume >= 0.0f && volume <= 1.0f ? volume : fallback;
}

bool Flag(const engine::SettingsStore& store, const char* key, bool fallback) {
    return store.GetInt(key, fallback ? 1 : 0) != 0;
}

bool ScreenHasRoom(int width, int height) {
    const auto fits = [](int side) {
        return side >= PlayerOptions::kSmallestWindow && side <= PlayerOptions::kLargestWindow;
    };
    return fits(width) && fits(height);
}

}  // namespace

PlayerOptions PlayerOptions::Read(const engine::SettingsStore* store) {
    PlayerOptions options;
    if (!store) return options;
    options.musicVolume = Volume(*store, keys::kOptionMusicVolume, kDefaultMusicVolume);
    options.effectsVolume = Volume(*store, keys::kOptionEffectsVolume, kDefaultEffectsVolume);
    // These fallbacks must agree with the member defaults, or an absent key and an absent store
    // would give different options.
    options.reducedFlashes = Flag(*store, keys::kOptionReducedFlashes, false);
    options.fullScreen = Flag(*store, keys::kOptionFullScreen, false);
    options.ghost = Flag(*store, keys::kOptionGhost, true);
    const int width = store->GetInt(keys::kOptionWindowWidth, 0);
    const int height = store->GetInt(keys::kOptionWindowHeight, 0);
    // An absent side reads as 0, below kSmallestWindow, so 1280 by 0 leaves both sides at 0: the
    // size is taken as a pair or not at all.
    if (ScreenHasRoom(width, height)) {
        options.windowWidth = width;
        options.windowHeight = height;
    }
    return options;
}

void PlayerOptions::Save(engine::SettingsStore& store) const {
    store.SetFloat(keys::kOptionMusicVolume, std::clamp(musicVolume, 0.0f, 1.0f));
    store.SetFloat(keys::kOptionEffectsVolume, std::clamp(effectsVolume, 0.0f, 1.0f));
    store.SetInt(keys::kOptionReducedFlashes, reducedFlashes ? 1 : 0);
    store.SetInt(keys::kOptionFullScreen, fullScreen ? 1 : 0);
    store.SetInt(keys::kOptionGhost, ghost ? 1 : 0);
}

void PlayerOptions::SaveWindowSize(engine::SettingsStore& store, int width, int height) {
    if (!ScreenHasRoom(width, height)) return;
    store.SetInt(keys::kOptionWindowWidth, width);
    store.SetInt(keys::kOptionWindowHeight, height);
}

PlayerOptions PlayerOptions::Current() {
    if (!engine::Engine::HasCurrent()) return {};
    return Read(engine::Engine::Current().Find<engine::SettingsStore>());
}

float PlayerOptions::StepVolume(float volume, int steps) {
    const float clean = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    // Rounding in whole steps keeps float error from building up over repeated presses: 0.74 with
    // one step up is 7.4 + 1, rounded to 8, giving 0.8. The clamp below then stops a step up from
    // 1 at 1.
    const float stepped = std::round(clean / kVolumeStep + static_cast<float>(steps)) * kVolumeStep;
    return std::clamp(stepped, 0.0f, 1.0f);
}

std::vector<std::string> ProgressKeys() {
    std::vector<std::string> progress;
    for (const char* prefix : kStagePrefixes)
        for (int level = 1; level <= kLevelsPerStage; ++level)
            progress.push_back(std::string(prefix) + "Level" + std::to_string(level) + "Gems");
    progress.insert(progress.end(), {keys::kLastStage, keys::kMaxScore, keys::kHintDiveDone});
    return progress;
}

void ResetProgress(engine::SettingsStore& store) {
    for (const std::string& key : ProgressKeys()) {
        // A key never written already reads as 0, so the reset creates no new entries.
        if (!store.HasKey(key)) continue;
        // The best score is kept as a float and the other progress keys as ints, so each is
        // cleared in the type its readers use.
        if (key == keys::kMaxScore)
            store.SetFloat(key, 0.0f);
        else
            store.SetInt(key, 0);
    }
}

}  // namespace game
