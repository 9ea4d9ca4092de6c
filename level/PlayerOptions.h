#pragma once

#include <string>
#include <vector>

namespace engine {
class SettingsStore;
}

namespace game {

/// The player's options as the settings store keeps them (level/SavedProgressKeys.h). What the
/// store holds is not trusted: a volume outside 0..1 or not a number, or a window size no
/// screen has, reads as the default.
struct PlayerOptions {
    static constexpr float kDefaultMusicVolume = 0.7f;  // under the effects, which tell of danger
    static constexpr float kDefaultEffectsVolume = 1.0f;
    /// A volume step of the options screen's − and + buttons.
    static constexpr float kVolumeStep = 0.1f;
    static constexpr int kSmallestWindow = 200;
    static constexpr int kLargestWindow = 16384;

    float musicVolume = kDefaultMusicVolume;
    float effectsVolume = kDefaultEffectsVolume;
    bool reducedFlashes = false;
    bool fullScreen = false;
    bool ghost = true;
    /// The remembered window size; 0 when none was kept (the game's own size then).
    int windowWidth = 0;
    int windowHeight = 0;

    /// The options kept in `store`; the defaults without one.
    static PlayerOptions Read(const engine::SettingsStore* store);
    /// Keeps every option but the window size (SaveWindowSize) in `store`.
    void Save(engine::SettingsStore& store) const;
    /// Keeps the window's size, ignored when no screen has it.
    static void SaveWindowSize(engine::SettingsStore& store, int width, int height);

    /// The options the running engine's store keeps (the defaults without an engine or a store).
    static PlayerOptions Current();
    /// Whether hits and blasts flash shorter and dimmer now.
    static bool FlashesReduced() { return Current().reducedFlashes; }

    /// `volume` moved by `steps` volume steps, kept in 0..1 and on a whole step.
    static float StepVolume(float volume, int steps);
};

/// The store's keys of the progress a reset clears: every level's best gems, the last stage,
/// Endless' best score and the hints seen.
std::vector<std::string> ProgressKeys();

/// Clears the saved progress (ProgressKeys) by writing each kept key's absent value (0), so every
/// reader sees a new player's game; the options stay as they are.
void ResetProgress(engine::SettingsStore& store);

}  // namespace game
