/*
 * Drives a SoundPlayer component in a small scene and checks what it asks of the audio system,
 * read back from the silent backend's list of events, and when it counts as playing. The clips are
 * the shipped ones, so their real lengths decide how many frames a test must run.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundPlayer.h"
#include "tests/support/ShippedContent.h"

namespace {

using Kind = engine::SilentAudioBackend::EventKind;

// The members depend on one another in this order: audio and scene need the engine, and player
// needs the scene.
struct SoundPlayerTest : ::testing::Test {
    engine::Engine engine;
    engine::AudioSystem audio{engine, engine::ContentFolder(testing_support::ShippedContent()), "sounds", true};
    engine::Scene& scene = engine.Scenes().CreateScene("Test");
    engine::SoundPlayer& player = scene.CreateEntity("Speaker").AddComponent<engine::SoundPlayer>();

    void SetUp() override { engine.AddSubsystem(audio); }
    std::vector<std::pair<Kind, std::string>> Heard() {
        std::vector<std::pair<Kind, std::string>> heard;
        for (const auto& e : audio.Silent()->Events()) heard.emplace_back(e.kind, e.clip);
        return heard;
    }
};

TEST_F(SoundPlayerTest, PlayReplacesTheCurrentClipAndAOneShotLeavesItAlone) {
    player.SetClip({"sounds/hit.json"});
    player.Play();
    player.SetClip({"sounds/gem.json"});
    player.Play();
    player.PlayOneShot({"sounds/win.json"});
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(Heard(), (std::vector<std::pair<Kind, std::string>>{
                           {Kind::Play, "hit"}, {Kind::Play, "gem"}, {Kind::OneShot, "win"}}));
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(SoundPlayerTest, AClipStopsPlayingOnceItsLengthHasPassedUnlessItLoops) {
    player.SetClip({"sounds/gem.json"});
    player.Play();
    const double length = audio.Library().Clip("gem")->DurationSeconds();
    // The cast drops a part frame and the 2 adds a margin: 0.51 s gives 30 + 2 = 32 frames.
    const int frames = static_cast<int>(length * 60.0) + 2;
    for (int i = 0; i < frames; ++i) engine.RunFrame(1.0f / 60.0f);
    EXPECT_FALSE(player.IsPlaying());

    player.SetClip({"sounds/wave.json"});
    player.Loop = true;
    player.Play();
    // Ten seconds of frames, several times the length of the wave clip.
    for (int i = 0; i < 600; ++i) engine.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(player.IsPlaying()) << "the wave sound loops until a marker stops it";
}

}  // namespace
