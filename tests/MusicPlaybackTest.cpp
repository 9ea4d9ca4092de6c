/*
 * Checks music from the scene that asks for it to the device that plays it. The MusicPlayback
 * tests run real scenes and step the game by frames, comparing what the MusicDirector was asked
 * for with what its mixer reports. The back-end tests then look at how effects are counted as
 * sounding, which is what decides ducking, first with simulated time and then through SDL_mixer on
 * its dummy driver. Those last tests wait in real time, because there another thread pulls the
 * music.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/MusicDirector.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/Engine.h"
#include "level/SavedProgressKeys.h"
#include "tests/support/PlayedGameTest.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ShippedContent.h"

#include <fstream>

namespace {

using engine::MusicMixer;

constexpr int kFramesPerSecond = 60;

// Rounds up and adds one frame, so that a ramp has finished even if the summed frame times fall
// slightly short: 0.5 s gives 30 + 1 = 31 frames.
int FramesFor(double seconds) { return static_cast<int>(std::ceil(seconds * kFramesPerSecond)) + 1; }

// The game as a player hears it: the real scenes, silent, their music timed as it would play.
struct MusicPlayback : testing_support::PlayedGameTest {
    engine::MusicDirector& Music() { return game.Audio().Music(); }
    // Returns the state by value, so a stored result keeps describing the moment it was taken and
    // must be fetched again after more frames.
    MusicMixer::State Heard() { return Music().Mixer().Snapshot(); }
};

TEST_F(MusicPlayback, EverySceneAsksForItsTrackAndALevelOfTheSameStageCarriesItOn) {
    struct Case {
        const char* scene;
        const char* track;
    };
    for (const Case c : {Case{"Menu", "menu"}, Case{"MenuWithStage", "menu"}, Case{"UnderWaterKingdom", "menu"},
                         Case{"UnderWaterKingdomLevel1", "underwater"}, Case{"UnderWaterKingdomLevel5", "underwater"},
                         Case{"SunnyForestLevel1", "sunnyforest"}, Case{"SunnyForestLevel3", "sunnyforest"},
                         Case{"DrLockesCircusLevel2", "circus"}, Case{"DarkForestLevel5", "darkforest"},
                         Case{"BeachCliffsLevel4", "beachcliffs"}, Case{"Endless", "endless"}}) {
        // The scenes follow one another in the same game, so a case can start while the previous
        // crossfade is still running. The mixer names the new track as current from the start of
        // that fade.
        Start(c.scene);
        EXPECT_EQ(Music().Requested(), c.track) << c.scene;
        EXPECT_EQ(Heard().current, c.track) << c.scene;
    }
}

TEST_F(MusicPlayback, ASceneWithAnotherTrackCrossfadesAndTheNextLevelOfTheStageKeepsItsPlace) {
    Start("Menu");
    game.Frames(FramesFor(MusicMixer::kCrossfadeSeconds));
    EXPECT_DOUBLE_EQ(Heard().currentGain, 1.0);

    Start("UnderWaterKingdomLevel1");
    // Stops midway through the crossfade, where both tracks have a clear share; the 0.3 bounds
    // leave room for the extra frame and the shape of the curve.
    game.Frames(FramesFor(MusicMixer::kCrossfadeSeconds / 2));
    auto heard = Heard();
    EXPECT_EQ(heard.current, "underwater");
    EXPECT_EQ(heard.leaving, "menu") << "the home screen's tune fades out under the stage's";
    EXPECT_GT(heard.currentGain, 0.3);
    EXPECT_GT(heard.leavingGain, 0.3);

    game.Frames(FramesFor(MusicMixer::kCrossfadeSeconds));
    heard = Heard();
    EXPECT_EQ(heard.leaving, "");
    EXPECT_DOUBLE_EQ(heard.currentGain, 1.0);
    // Taken once the fade is over, this is the mark the stage's tune must have passed after the
    // loading screen and the next level.
    const double reached = heard.positionSeconds;

    Start("Loading");
    game.Frames(10);
    EXPECT_EQ(Heard().current, "underwater") << "the loading screen leaves the music playing";
    Start("UnderWaterKingdomLevel2");
    heard = Heard();
    EXPECT_EQ(heard.current, "underwater");
    EXPECT_EQ(heard.leaving, "");
    EXPECT_GT(heard.positionSeconds, reached) << "the stage's tune goes on where it was, not from its top";
}

TEST_F(MusicPlayback, ACutScenePanelPlaysTheStageItLeadsInto) {
    struct Case {
        const char* panel;
        const char* track;
    };
    for (const Case c : {Case{"Stage1Intro", "underwater"}, Case{"Stage2Outro", "circus"},
                         Case{"Stage4Outro", "beachcliffs"}, Case{"Stage5Outro", "beachcliffs"}}) {
        // Going back to the menu puts its track in between, so a panel cannot pass on the track
        // left by the previous case. The last two cases both expect "beachcliffs" and depend on
        // this.
        Start("Menu");
        // The panel has to be stored before the cut scene starts, since the scene picks its track
        // from it. "Stage5Outro" has no further stage to lead into and keeps the last stage's
        // track.
        game.Store().SetString(game::SavedProgressKeys::kStageScene, c.panel);
        Start("CutScene");
        game.Frames(1);
        EXPECT_EQ(Music().Requested(), c.track) << c.panel;
    }
}

TEST_F(MusicPlayback, ThePausePanelHoldsTheMusicInPlaceAndResumeLetsItGoOn) {
    Start("UnderWaterKingdomLevel1");
    game.Frames(FramesFor(MusicMixer::kCrossfadeSeconds));
    player.Tap("HUD/Menu/PauseButton");
    // The hold is a fade, and the position moves until it ends, so the place is noted only after
    // these frames.
    game.Frames(FramesFor(MusicMixer::kHoldFadeSeconds));
    EXPECT_DOUBLE_EQ(Heard().holdGain, 0.0) << "faded out under the pause panel";
    const double heldAt = Heard().positionSeconds;
    // One more second of frames passes, during which a track that was merely silent would have
    // moved on.
    game.Frames(kFramesPerSecond);
    EXPECT_DOUBLE_EQ(Heard().positionSeconds, heldAt) << "and waiting where it was";

    player.Tap("HUD/Menu/PausePanel/Card/Resume");
    game.Frames(FramesFor(MusicMixer::kHoldFadeSeconds));
    EXPECT_DOUBLE_EQ(Heard().holdGain, 1.0);
    EXPECT_GT(Heard().positionSeconds, heldAt);
}

TEST_F(MusicPlayback, AHiddenWindowHoldsTheMusicUntilItShowsAgain) {
    Start("Menu");
    // Stands in for the window being hidden: the director is told directly. The hold then behaves
    // as it does under the pause panel.
    Music().SetWindowHidden(true);
    game.Frames(FramesFor(MusicMixer::kHoldFadeSeconds));
    const double heldAt = Heard().positionSeconds;
    game.Frames(kFramesPerSecond);
    EXPECT_DOUBLE_EQ(Heard().holdGain, 0.0);
    EXPECT_DOUBLE_EQ(Heard().positionSeconds, heldAt);
    Music().SetWindowHidden(false);
    game.Frames(FramesFor(MusicMixer::kHoldFadeSeconds));
    EXPECT_DOUBLE_EQ(Heard().holdGain, 1.0);
}

TEST_F(MusicPlayback, AnEffectThatPlaysOnceDucksTheMusicAndALoopingOneDoesNot) {
    Start("Menu");
    engine::AudioBackend& effects = game.Audio().Backend();
    const auto waves = effects.OpenChannel();
    effects.SetLooping(waves, true);
    effects.Play(waves, game.Audio().Library().Clip("wave"));
    // Long enough for a duck to be complete, so a gain of exactly 1 means none was begun. The loop
    // keeps sounding through the rest of the test, which shows it does not hold the music down
    // later either.
    game.Frames(FramesFor(MusicMixer::kDuckAttackSeconds));
    EXPECT_DOUBLE_EQ(Heard().duckGain, 1.0) << "a steady loop is part of the scene, not an effect to make room for";

    const auto win = game.Audio().Library().Clip("win");
    effects.PlayOneShot({}, win);
    game.Frames(FramesFor(MusicMixer::kDuckAttackSeconds));
    EXPECT_NEAR(Heard().duckGain, std::pow(10.0, MusicMixer::kDuckDb / 20.0), 1e-6);
    // The attack frames above already used up part of the clip, so by the end of these it has
    // finished and the release is under way but not complete.
    game.Frames(FramesFor(win->DurationSeconds()));
    EXPECT_LT(Heard().duckGain, 1.0) << "coming back up slowly";
    game.Frames(FramesFor(MusicMixer::kDuckReleaseSeconds));
    EXPECT_DOUBLE_EQ(Heard().duckGain, 1.0);
    effects.CloseChannel(waves);
}

TEST_F(MusicPlayback, ThePlayersVolumesAreAppliedAtOnceAndKeptInRange) {
    struct Case {
        float asked;
        float kept;
    };
    Start("Menu");
    engine::AudioSystem& audio = game.Audio();
    // Values outside 0 to 1 are pulled to the nearer end, and NaN becomes 0. NaN comes right after
    // a kept volume of 1, so its 0 has to be set and cannot be left over.
    for (const Case c : {Case{0.4f, 0.4f}, Case{0.0f, 0.0f}, Case{1.0f, 1.0f}, Case{-2.0f, 0.0f}, Case{7.0f, 1.0f},
                         Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        audio.SetMusicVolume(c.asked);
        audio.SetEffectsVolume(c.asked);
        EXPECT_EQ(audio.MusicVolume(), c.kept) << c.asked;
        EXPECT_EQ(audio.EffectsVolume(), c.kept) << c.asked;
        // The stored settings and the effects volume change at once, while the mixer ramps to its
        // new volume and is compared only after the ramp's frames.
        EXPECT_EQ(audio.Backend().EffectsVolume(), c.kept) << "effects go through the back end";
        game.Frames(FramesFor(MusicMixer::kVolumeRampSeconds));
        EXPECT_NEAR(Heard().volume, c.kept, 1e-6) << "music goes through its channel";
    }
}

// --- the silent and SDL_mixer back ends --------------------------------------------------------

std::shared_ptr<const engine::SoundClip> ClipOf(const char* name, double seconds) {
    // A clip of the given length at the clip sample rate, filled with one constant value; these
    // tests depend on its length, not its sound.
    return std::make_shared<const engine::SoundClip>(
        name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * engine::SoundClip::kSampleRate), 1000));
}

TEST(SilentAudioBackend, CountsAnEffectAsSoundingUntilItsLengthHasPassed) {
    engine::SilentAudioBackend audio;
    EXPECT_FALSE(audio.EffectsSounding());
    audio.PlayOneShot({}, ClipOf("gem", 0.25));
    EXPECT_TRUE(audio.EffectsSounding());
    // Time here moves only by Advance: 0.3 s outlasts the 0.25 s clip, as 0.6 s outlasts the 0.5 s
    // one below.
    audio.Advance(0.3);
    EXPECT_FALSE(audio.EffectsSounding());

    const auto channel = audio.OpenChannel();
    audio.Play(channel, ClipOf("hit", 0.5));
    EXPECT_TRUE(audio.EffectsSounding()) << "a channel's clip that plays once is an effect too";
    audio.Advance(0.6);
    EXPECT_FALSE(audio.EffectsSounding());
    // Looping is set before Play on the channel used above, so the same channel counts as an
    // effect with one clip and not with the next.
    audio.SetLooping(channel, true);
    audio.Play(channel, ClipOf("hum", 0.5));
    audio.Advance(0.1);
    EXPECT_FALSE(audio.EffectsSounding()) << "a loop is not";
}

class MixerMusic : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, ahead of any device being opened. The final 0
    // keeps a driver already chosen in the environment.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};

TEST_F(MixerMusic, TheEffectsVolumeScalesEveryMixerChannelAndCountsOnlyOnceSounds) {
    auto audio = engine::MixerAudioBackend::Create();
    ASSERT_NE(audio, nullptr);
    const auto channel = audio->OpenChannel();
    audio->SetVolume(channel, 0.8f);
    // Five seconds keeps the clip sounding through the checks that follow, as the device runs in
    // real time.
    audio->Play(channel, ClipOf("hit", 5.0));
    EXPECT_TRUE(audio->EffectsSounding());
    audio->SetEffectsVolume(0.5f);
    EXPECT_EQ(audio->EffectsVolume(), 0.5f);
    std::vector<int> volumes;
    // Passing -1 to Mix_Volume reads the volume without changing it. With a maximum of 128, 0.8 *
    // 0.5 * 128 = 51.2 rounds to 51, and the one-element vector also requires that exactly one
    // channel is playing.
    for (int i = 0; i < audio->MixerChannelCount(); ++i)
        if (Mix_Playing(i)) volumes.push_back(Mix_Volume(i, -1));
    EXPECT_EQ(volumes, std::vector<int>{static_cast<int>(std::lround(0.8 * 0.5 * MIX_MAX_VOLUME))});

    // The five-second clip would still count as an effect, so it must stop before the loop is
    // judged alone.
    audio->Stop(channel);
    audio->SetLooping(channel, true);
    audio->Play(channel, ClipOf("hum", 5.0));
    EXPECT_FALSE(audio->EffectsSounding()) << "a loop is no effect to duck under";
}

TEST_F(MixerMusic, TheDevicePlaysTheAttachedMusicUntilItIsDetached) {
    auto audio = engine::MixerAudioBackend::Create();
    ASSERT_NE(audio, nullptr);
    // Built at the device's own rate, so that the frames it pulls advance the music by the right
    // amount of time.
    MusicMixer music(audio->DeviceRate());
    music.Play(std::make_shared<const engine::MusicLoop>(engine::MusicLoop::StandIn("quiet", 22050)));
    audio->AttachMusic(&music);
    // The dummy device pulls its stream in real time: wait, without a deadline on the result,
    // until it has pulled some music.
    for (int tries = 0; tries < 500 && music.Snapshot().positionSeconds == 0.0; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(music.Snapshot().positionSeconds, 0.0) << "the device's thread mixes the music";
    // The back end was given a plain pointer, and music, declared after audio, is destroyed first.
    // Detaching here keeps the device's thread from reaching a mixer that no longer exists.
    audio->AttachMusic(nullptr);
    // Read after detaching, so progress made up to that point is included and the position can be
    // compared exactly.
    const double detachedAt = music.Snapshot().positionSeconds;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(music.Snapshot().positionSeconds, detachedAt) << "and stops once it is detached";
}

TEST_F(MixerMusic, WithADeviceTheWorkerRendersTheTrackAskedForAndTheDevicePlaysIt) {
    // A content folder of its own: the shipped sounds beside one short track.
    testing_support::ScratchFolder folder("content");
    std::filesystem::copy(testing_support::ShippedContent() / "sounds", folder / "sounds");
    // Opening a file for writing does not create its folder, so the folder comes first.
    std::filesystem::create_directories(folder / "music");
    // The stream is a temporary that closes at the end of this statement, so the whole track is on
    // disk before the audio system is built.
    std::ofstream(folder / "music" / "bar.json") << R"({
        "version": 1, "tempo": 120, "bars": 1,
        "instruments": {"lead": {"wave": "triangle"}},
        "voices": [{"instrument": "lead", "notes": "C4 E4 G4 C5 |"}]
    })";
    engine::Engine engine;
    engine::AudioSystem audio(engine, engine::ContentFolder(folder.Path()), "sounds", /*silent=*/false, "music");
    // Without this check a silent back end could satisfy the test, since music also advances by
    // game frames when no device is open.
    ASSERT_EQ(audio.Silent(), nullptr) << "the dummy device opens";
    engine.AddSubsystem(audio);
    engine.Find<engine::MusicDirector>()->Request("bar");
    // The worker renders the effects and then the loop; the game waits for it, frame by frame.
    for (int frame = 0; frame < 1000 && audio.Music().Mixer().Snapshot().positionSeconds == 0.0; ++frame) {
        // Frames keep running while waiting so the game can pick up the finished loop; the sleep
        // gives the worker and the device real time to work in.
        engine.RunFrame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto heard = audio.Music().Mixer().Snapshot();
    EXPECT_EQ(heard.current, "bar");
    EXPECT_GT(heard.positionSeconds, 0.0) << "mixed on the device's thread";
    EXPECT_NE(audio.Music().Library().RenderedLoop("bar"), nullptr);
    // The audio system, declared after the engine, is destroyed before it, so it is taken out
    // while both still exist.
    engine.RemoveSubsystem(audio);
}

}  // namespace
