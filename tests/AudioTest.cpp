/*
 * Checks the sound layer at three levels: the silent backend, the SDL_mixer backend and the
 * service that chooses between them. The silent tests move a clock by hand with Advance, so they
 * can test the exact moment a clip ends and compare the recorded requests with their times. The
 * mixer tests run on a real clock with SDL's dummy driver, and so use clips long enough to outlast
 * the checks. Captured log lines are part of the expected behaviour in both, since misuse and
 * failure are reported there.
 */
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "support/ShippedContent.h"

#include <SDL_mixer.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::ChannelHandle;
using engine::SilentAudioBackend;
using engine::SoundClip;
using Event = SilentAudioBackend::Event;
using Kind = SilentAudioBackend::EventKind;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Durations are binary fractions so the silent clock adds them up exactly.
std::shared_ptr<const SoundClip> ClipOf(const std::string& name, double seconds) {
    // The cast drops any part of a sample, so a clip can be shorter than asked by less than one
    // sample.
    const auto count = static_cast<std::size_t>(seconds * SoundClip::kSampleRate);
    std::vector<std::int16_t> samples(count);
    // A repeating ramp of 100 samples from -2500 to 2450, so the clip holds a real signal well
    // inside the 16-bit range.
    for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>((i % 100) * 50 - 2500);
    return std::make_shared<const SoundClip>(name, std::move(samples));
}

class SilentBackend : public ::testing::Test {
protected:
    // Must stay declared before `player`, whose initializer opens a channel on it. GoogleTest
    // builds a new fixture for each test, so the clock, the events and the channels start afresh.
    SilentAudioBackend audio;
    ChannelHandle player = audio.OpenChannel();
    std::shared_ptr<const SoundClip> growl = ClipOf("growl", 1.0);
    std::shared_ptr<const SoundClip> gem = ClipOf("gem", 0.25);
};

TEST_F(SilentBackend, ClipPlaysUntilItsDurationHasPassed) {
    EXPECT_FALSE(audio.IsPlaying(player)) << "a new channel is quiet";
    audio.Play(player, growl);
    EXPECT_TRUE(audio.IsPlaying(player));
    audio.Advance(0.75);
    EXPECT_TRUE(audio.IsPlaying(player));
    // Brings the clock to exactly 1.0, the clip's full length: a clip has ended at that moment,
    // not just after it.
    audio.Advance(0.25);
    EXPECT_FALSE(audio.IsPlaying(player));
    EXPECT_EQ(audio.CurrentClip(player), growl) << "the clip stays the channel's after it ends";
}

TEST_F(SilentBackend, PlayReplacesAndRestartsTheChannelsClip) {
    audio.Play(player, growl);
    audio.Advance(0.5);
    // The gem starts at 0.5 and must end at 0.75, while the growl it replaced would have run until
    // 1.0.
    audio.Play(player, gem);
    EXPECT_EQ(audio.CurrentClip(player), gem);
    audio.Advance(0.125);
    EXPECT_TRUE(audio.IsPlaying(player));
    audio.Advance(0.125);
    EXPECT_FALSE(audio.IsPlaying(player)) << "the gem ran its own length, not the growl's";

    audio.Play(player, gem);
    audio.Advance(0.125);
    // Restarts the gem halfway through. At the check it has run 0.125 of its 0.25 seconds; without
    // the restart it would have ended at just that moment.
    audio.Play(player, gem);
    audio.Advance(0.125);
    EXPECT_TRUE(audio.IsPlaying(player)) << "playing the same clip again starts it over";
}

TEST_F(SilentBackend, OneShotLeavesTheChannelsClipAlone) {
    audio.Play(player, growl);
    audio.Advance(0.5);
    audio.PlayOneShot(player, gem);
    EXPECT_EQ(audio.CurrentClip(player), growl);
    EXPECT_TRUE(audio.IsPlaying(player));
    // The growl reaches 1.0 here. Had the one-shot replaced or restarted it, the channel's state
    // would differ at this point.
    audio.Advance(0.5);
    EXPECT_FALSE(audio.IsPlaying(player)) << "the growl still ends on its own schedule";

    const ChannelHandle idle = audio.OpenChannel();
    audio.PlayOneShot(idle, gem);
    EXPECT_FALSE(audio.IsPlaying(idle)) << "one-shots do not count as the channel playing";
    EXPECT_EQ(audio.CurrentClip(idle), nullptr);
}

TEST_F(SilentBackend, StopSilencesTheClipUntilPlayedAgain) {
    audio.SetLooping(player, true);
    audio.Play(player, growl);
    audio.Stop(player);
    EXPECT_FALSE(audio.IsPlaying(player));
    // Started again without setting the loop a second time; the test asks only that a stopped
    // channel can play.
    audio.Play(player, growl);
    EXPECT_TRUE(audio.IsPlaying(player));
}

TEST_F(SilentBackend, LoopingClipPlaysUntilStopped) {
    audio.SetLooping(player, true);
    EXPECT_TRUE(audio.IsLooping(player));
    audio.Play(player, gem);
    // 400 times the gem's length, so a clip that merely repeated a few times would have ended.
    audio.Advance(100.0);
    EXPECT_TRUE(audio.IsPlaying(player));
    audio.Stop(player);
    EXPECT_FALSE(audio.IsPlaying(player));
}

TEST_F(SilentBackend, LoopSettingTakesEffectAtTheNextPlay) {
    audio.SetLooping(player, true);
    audio.Play(player, gem);
    audio.SetLooping(player, false);
    // Four gem lengths after looping was switched off, so the running clip must have kept the
    // setting it started with.
    audio.Advance(1.0);
    EXPECT_TRUE(audio.IsPlaying(player)) << "the loop already started keeps looping";
    audio.Play(player, gem);
    // One gem length after the new start, which took up the changed setting and so plays once.
    audio.Advance(0.25);
    EXPECT_FALSE(audio.IsPlaying(player));
}

TEST_F(SilentBackend, ChannelsPlayIndependently) {
    const ChannelHandle other = audio.OpenChannel();
    EXPECT_NE(other, player);
    audio.Play(player, growl);
    audio.Play(other, gem);
    audio.Stop(other);
    EXPECT_TRUE(audio.IsPlaying(player));
    EXPECT_FALSE(audio.IsPlaying(other));
    EXPECT_EQ(audio.CurrentClip(player), growl);
}

TEST_F(SilentBackend, RecordsEveryRequestInOrder) {
    audio.Play(player, growl);
    audio.Advance(0.5);
    audio.PlayOneShot(player, gem);
    // An empty handle is accepted for a one-shot, which then belongs to no channel. The volume
    // given here does not appear in the event; the 0.5 expected below is the clock time.
    audio.PlayOneShot(ChannelHandle{}, gem, 0.5f);
    audio.Advance(0.25);
    audio.Stop(player);
    const ChannelHandle fresh = audio.OpenChannel();
    // Stopping a channel that never had a clip is still recorded, with an empty clip name.
    audio.Stop(fresh);
    EXPECT_THAT(audio.Events(),
                ElementsAre(Event{Kind::Play, "growl", player, 0.0}, Event{Kind::OneShot, "gem", player, 0.5},
                            Event{Kind::OneShot, "gem", ChannelHandle{}, 0.5}, Event{Kind::Stop, "growl", player, 0.75},
                            Event{Kind::Stop, "", fresh, 0.75}));
    audio.ClearEvents();
    EXPECT_TRUE(audio.Events().empty());
}

TEST_F(SilentBackend, VolumesAreKeptAndClampedWithAWarning) {
    struct VolumeCase {
        float asked;
        float kept;
        bool warns;
    };
    // Both ends of the range, 0 and 1, are valid and log nothing. Values outside go to the nearer
    // end, and NaN, which has no nearer end, becomes 0.
    const VolumeCase cases[] = {{0.5f, 0.5f, false}, {0.0f, 0.0f, false},
                                {1.0f, 1.0f, false}, {-0.25f, 0.0f, true},
                                {1.5f, 1.0f, true},  {std::numeric_limits<float>::quiet_NaN(), 0.0f, true}};
    EXPECT_EQ(audio.Volume(player), 1.0f);
    EXPECT_EQ(audio.MasterVolume(), 1.0f);
    for (const VolumeCase& c : cases) {
        // One capture per case keeps the counts apart. A bad value logs two lines, one from the
        // channel's setter and one from the master's.
        engine::LogCapture log;
        audio.SetVolume(player, c.asked);
        audio.SetMasterVolume(c.asked);
        EXPECT_EQ(audio.Volume(player), c.kept) << c.asked;
        EXPECT_EQ(audio.MasterVolume(), c.kept) << c.asked;
        EXPECT_EQ(log.Lines().size(), c.warns ? 2u : 0u) << c.asked;
    }
}

TEST_F(SilentBackend, MisuseLogsAndChangesNothing) {
    audio.Play(player, growl);
    const ChannelHandle closed = audio.OpenChannel();
    audio.CloseChannel(closed);
    // Clears the events of the setup, so the empty list checked below shows that the misuse
    // recorded nothing.
    audio.ClearEvents();

    // Each of the eight calls that follow must log exactly one line. An empty handle is an error
    // for Play, though PlayOneShot takes it.
    engine::LogCapture log;
    audio.Play(closed, gem);
    audio.Play(ChannelHandle{}, gem);
    audio.PlayOneShot(closed, gem);
    audio.Stop(ChannelHandle{12345});
    audio.Play(player, nullptr);
    audio.PlayOneShot(player, nullptr);
    audio.CloseChannel(closed);
    audio.Advance(-1.0);
    EXPECT_EQ(log.Lines().size(), 8u);
    EXPECT_TRUE(log.Contains("Play: channel " + std::to_string(closed.id) + " is not open"));
    EXPECT_TRUE(log.Contains("Play: no clip given"));
    EXPECT_TRUE(log.Contains("Advance"));
    EXPECT_TRUE(audio.Events().empty());
    EXPECT_EQ(audio.CurrentClip(player), growl);
    EXPECT_TRUE(audio.IsPlaying(player));
    // The negative Advance was refused, so the clock did not run backwards.
    EXPECT_EQ(audio.Now(), 0.0);
}

TEST_F(SilentBackend, ClosingAChannelStopsIt) {
    audio.SetLooping(player, true);
    audio.Play(player, growl);
    audio.CloseChannel(player);
    engine::LogCapture log;
    EXPECT_FALSE(audio.IsPlaying(player));
    EXPECT_EQ(log.Lines().size(), 1u) << "asking about a closed channel is a mistake worth a line";
    EXPECT_NE(audio.OpenChannel(), player) << "handles are never reused";
}

// SDL_mixer on the dummy driver: the device runs but makes no sound. CTest sets the driver;
// running the binary by hand picks it here too, so the tests never touch real speakers.
class MixerBackend : public ::testing::Test {
protected:
    // The last argument 0 keeps a driver that is already set. Since this runs before the suite's
    // first test, the tests that read the variable into a string find it set.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};

TEST_F(MixerBackend, OpensOnTheDummyDriverAndPlaysWithoutComplaint) {
    engine::LogCapture log;
    auto audio = engine::MixerAudioBackend::Create();
    ASSERT_NE(audio, nullptr) << ::testing::PrintToString(log.Lines());
    const ChannelHandle player = audio->OpenChannel();
    const auto hum = ClipOf("hum", 2.0);

    audio->Play(player, hum);
    EXPECT_TRUE(audio->IsPlaying(player));
    audio->SetVolume(player, 0.5f);
    audio->PlayOneShot(player, ClipOf("gem", 0.25));
    audio->PlayOneShot(ChannelHandle{}, ClipOf("click", 0.03125));
    EXPECT_TRUE(audio->IsPlaying(player)) << "one-shots play beside the channel's clip";
    audio->Stop(player);
    EXPECT_FALSE(audio->IsPlaying(player));

    audio->SetLooping(player, true);
    audio->Play(player, hum);
    // Playing a loop that is already running must also pass without a log line.
    audio->Play(player, hum);
    EXPECT_TRUE(audio->IsPlaying(player));
    audio->SetMasterVolume(0.5f);
    EXPECT_EQ(audio->MasterVolume(), 0.5f);
    // An argument of -1 asks for the volume without changing it.
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME / 2) << "the master volume reaches SDL_mixer";
    audio->CloseChannel(player);
    // Checked last, so it covers closing a channel that is still looping as well.
    EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
}

// A held loop is paused on its mixer channel, so it still counts as playing and keeps its
// channel; the clips that play once go on.
TEST_F(MixerBackend, HeldLoopsPauseTheirMixerChannelsAndGoOnWhenLetGo) {
    auto audio = engine::MixerAudioBackend::Create();
    ASSERT_NE(audio, nullptr);
    const ChannelHandle hum = audio->OpenChannel();
    const ChannelHandle roar = audio->OpenChannel();
    audio->SetLooping(hum, true);
    audio->Play(hum, ClipOf("hum", 1.0));
    audio->Play(roar, ClipOf("roar", 2.0));
    audio->HoldLoops(true);
    EXPECT_TRUE(audio->LoopsHeld());
    // With -1, Mix_Paused gives the number of paused channels, so 1 means that the roar, which
    // plays once, was left running.
    EXPECT_EQ(Mix_Paused(-1), 1) << "the loop alone";
    EXPECT_TRUE(audio->IsPlaying(hum));
    EXPECT_TRUE(audio->IsPlaying(roar));
    const ChannelHandle waves = audio->OpenChannel();
    audio->SetLooping(waves, true);
    audio->Play(waves, ClipOf("waves", 1.0));
    EXPECT_EQ(Mix_Paused(-1), 2) << "a loop started while held waits too";
    audio->HoldLoops(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_TRUE(audio->IsPlaying(hum));
    EXPECT_TRUE(audio->IsPlaying(waves));
}

TEST_F(MixerBackend, OnlyOneCanBeOpenAtATime) {
    auto first = engine::MixerAudioBackend::Create();
    ASSERT_NE(first, nullptr);
    engine::LogCapture log;
    EXPECT_EQ(engine::MixerAudioBackend::Create(), nullptr);
    EXPECT_TRUE(log.Contains("already exists"));
    // Releases the backend, which must happen before the next Create can succeed.
    first.reset();
    EXPECT_NE(engine::MixerAudioBackend::Create(), nullptr) << "a new one opens once it is gone";
}

TEST_F(MixerBackend, ManyOverlappingOneShotsNeverCutOffAChannelsClip) {
    auto audio = engine::MixerAudioBackend::Create();
    ASSERT_NE(audio, nullptr);
    const ChannelHandle music = audio->OpenChannel();
    audio->SetLooping(music, true);
    // The clip is shorter than the one-shots, but it loops, so it should still be playing whatever
    // they do.
    audio->Play(music, ClipOf("hum", 1.0));
    const auto gem = ClipOf("gem", 2.0);
    engine::LogCapture log;
    // With the music that makes 101 clips for 64 mixer channels. Each gem lasts 2 seconds, far
    // longer than the loop should take, so room has to come from cutting off older one-shots and
    // never from the music.
    for (int i = 0; i < 100; ++i) audio->PlayOneShot(ChannelHandle{}, gem);
    EXPECT_EQ(audio->MixerChannelCount(), 64);
    EXPECT_TRUE(log.Contains("the oldest one-shot is cut off"));
    EXPECT_TRUE(audio->IsPlaying(music));
}

TEST_F(MixerBackend, ReportsFailureWhenNoDeviceCanOpen) {
    // Copied into a string because the pointer from getenv may no longer be valid after setenv.
    const std::string chosen = std::getenv("SDL_AUDIODRIVER");
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::LogCapture log;
    const auto audio = engine::MixerAudioBackend::Create();
    // Put back before any check, so a failed assertion cannot leave the bad driver set for later
    // tests.
    setenv("SDL_AUDIODRIVER", chosen.c_str(), 1);
    EXPECT_EQ(audio, nullptr);
    // An assertion that ends the test, since the next line reads the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], HasSubstr("MixerAudioBackend"));
    EXPECT_NE(engine::MixerAudioBackend::Create(), nullptr) << "a failed start leaves nothing behind";
}

TEST_F(MixerBackend, TheSoundServiceFallsBackToSilenceWithOneLineWhenNoDeviceOpens) {
    const std::string chosen = std::getenv("SDL_AUDIODRIVER");
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Made before the engine and the service, so lines from their start and shutdown are all
    // counted.
    engine::LogCapture log;
    engine::Engine engine;
    {
        // Asks for real sound, so the silent backend found below can only come from the fallback.
        // The bad driver has to be set while this constructor runs.
        engine::AudioSystem audio(engine, engine::ContentFolder(testing_support::ShippedContent()), "sounds",
                                  /*silent=*/false);
        setenv("SDL_AUDIODRIVER", chosen.c_str(), 1);
        EXPECT_NE(audio.Silent(), nullptr) << "the game goes on without sound";
        // Code that looks the backend up through the engine must get the same one the service
        // uses.
        EXPECT_EQ(engine.Find<engine::AudioBackend>(), &audio.Backend());
    }
    // Counted after the block has ended, so shutting the service down must not add a line either.
    ASSERT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Lines());
    // Only the start and the end of the line are fixed; SDL's own reason stands between them and
    // can vary.
    EXPECT_THAT(log.Lines()[0], ::testing::StartsWith("No sound device could be opened (SDL audio did not start ("));
    EXPECT_THAT(log.Lines()[0], ::testing::EndsWith("); the game plays silently"));
}

}  // namespace
