#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Scene.h"
#include "engine/anim/AnimationControllerLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/RenderContent.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ShippedContent.h"

namespace testing_support {

/// An engine with a fresh settings store in a temporary file, silent sound and the shipped
/// effects and animations, with no physics world, input or drawing: what the game component
/// tests that build their entities in code stand on. The store can be reopened to check what
/// reached the disk. Tests of whole scenes use HeadlessGame, which is the game's own set-up.
struct GameFixture : ::testing::Test {
    ScratchFolder folder{"game"};
    std::unique_ptr<engine::SettingsStore> store;
    engine::RenderContent effects{ShippedContent()};
    engine::AnimationControllerLibrary animations{ShippedContent()};
    engine::Engine engine;
    engine::AudioSystem audio{engine, engine::ContentFolder(ShippedContent()), "sounds", true};
    engine::Scene& scene = engine.Scenes().CreateScene("TestLevel1");

    GameFixture() {
        store = engine::SettingsStore::Open(folder / "settings.sqlite");
        engine.Provide<engine::SettingsStore>(store.get());
        engine.Provide<engine::RenderContent>(&effects);
        engine.Provide<engine::AnimationControllerLibrary>(&animations);
        engine.AddSubsystem(audio);
    }
    ~GameFixture() override {
        engine.Scenes().CloseAll();
        engine.Provide<engine::SettingsStore>(nullptr);
        store.reset();
    }
    void Frames(int count, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) engine.RunFrame(seconds);
    }
    /// What a fresh open of the store file reads: proves a value was written to disk.
    int StoredIntOnDisk(const std::string& key, int fallback = -999) {
        auto reopened = engine::SettingsStore::Open(folder / "settings.sqlite");
        return reopened->HasKey(key) ? reopened->GetInt(key, fallback) : fallback;
    }
    std::vector<std::string> SoundsPlayed() {
        std::vector<std::string> names;
        for (const auto& e : audio.Silent()->Events())
            if (e.kind != engine::SilentAudioBackend::EventKind::Stop) names.push_back(e.clip);
        return names;
    }
};

}  // namespace testing_support
