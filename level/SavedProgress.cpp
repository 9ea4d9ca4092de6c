/*
 * Passes the game's reads and writes to the current engine's settings store, which Store looks up
 * anew on each call, so no pointer is held between calls. When there is none, reads fall back
 * silently, while the writing methods report the key through NoStore.
 */
#include "level/SavedProgress.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/store/SettingsStore.h"

namespace game {
namespace {

// Null covers two cases, no current engine and an engine without a store. HasCurrent has to be
// asked before Current.
engine::SettingsStore* Store() {
    return engine::Engine::HasCurrent() ? engine::Engine::Current().Find<engine::SettingsStore>() : nullptr;
}

void NoStore(std::string_view key) {
    engine::LogWarning("No settings store: the value of \"" + std::string(key) + "\" is not kept");
}

}  // namespace

int SavedProgress::ReadInt(std::string_view key) {
    auto* store = Store();
    return store ? store->GetInt(key, 0) : 0;
}

float SavedProgress::ReadFloat(std::string_view key) {
    auto* store = Store();
    return store ? store->GetFloat(key, 0.0f) : 0.0f;
}

std::string SavedProgress::ReadString(std::string_view key) {
    auto* store = Store();
    return store ? store->GetString(key, {}) : std::string();
}

void SavedProgress::WriteInt(std::string_view key, int value) {
    if (auto* store = Store())
        store->SetInt(key, value);
    else
        NoStore(key);
}

void SavedProgress::WriteFloat(std::string_view key, float value) {
    if (auto* store = Store())
        store->SetFloat(key, value);
    else
        NoStore(key);
}

void SavedProgress::WriteString(std::string_view key, const std::string& value) {
    if (auto* store = Store())
        store->SetString(key, value);
    else
        NoStore(key);
}

int SavedProgress::KeepHigherInt(std::string_view key, int value) {
    if (auto* store = Store()) return store->KeepHigherInt(key, value);
    NoStore(key);
    // GameManager::FinishHit takes this result as its new best, so it has to be usable even when
    // nothing was kept: 5 gives 5, and -3 gives 0.
    return std::max(value, 0);
}

float SavedProgress::KeepHigherFloat(std::string_view key, float value) {
    if (auto* store = Store()) return store->KeepHigherFloat(key, value);
    NoStore(key);
    return std::max(value, 0.0f);
}

}  // namespace game
