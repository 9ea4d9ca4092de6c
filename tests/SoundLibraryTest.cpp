/*
 * Checks how a SoundLibrary loads a folder of recipes, renders clips on demand or ahead of time,
 * and reports bad input, and then that SaveWav writes a correct file. Tests that need files on
 * disk put them in a scratch folder before loading; the two about rendering ahead build the
 * library straight from parsed recipes. Clips are compared by pointer where the point is that one
 * object is kept.
 */
#include "engine/Log.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/audio/SoundRecipeError.h"
#include "engine/audio/WavFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::SoundLibrary;
using ::testing::HasSubstr;

// A scratch folder that is gone again when the test ends.
class ScratchFolder {
public:
    // Clears what an interrupted run may have left under the same name, then makes the sounds
    // folder too, since opening a file for writing does not create its folder. Tests that may run
    // at the same time need different names, or one would delete the other's files.
    explicit ScratchFolder(const std::string& name) : path_(std::filesystem::temp_directory_path() / name) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_ / "sounds");
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }

    // A file of the sound folder.
    std::filesystem::path Write(const std::string& file, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the text is on file before
        // Load reads it.
        std::ofstream(path_ / "sounds" / file) << text;
        return path_ / "sounds" / file;
    }
    const std::filesystem::path& Path() const { return path_; }
    SoundLibrary Load() const { return SoundLibrary::LoadFolder(engine::ContentFolder(path_), "sounds"); }

private:
    std::filesystem::path path_;
};

const char* const kBeep = R"({"version": 1, "voices": [{"wave": "sine", "frequency": 880, "duration": 0.1}]})";

TEST(SoundLibrary, NamesClipsAfterTheirFilesAndIgnoresOtherFiles) {
    const ScratchFolder folder("tiderun_library_names");
    folder.Write("beep.json", kBeep);
    folder.Write("boop.json", kBeep);
    // Its text would not parse as a recipe, so the load succeeds only if the file is passed over
    // by its extension.
    folder.Write("notes.txt", "not a recipe");
    const SoundLibrary library = folder.Load();
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"beep", "boop"}));
    EXPECT_TRUE(library.Contains("beep"));
    EXPECT_FALSE(library.Contains("notes"));
    EXPECT_EQ(library.Clip("boop")->Name(), "boop");
}

TEST(SoundLibrary, RendersEachClipOnceAndHandsOutTheSameOne) {
    const ScratchFolder folder("tiderun_library_cache");
    folder.Write("beep.json", kBeep);
    const SoundLibrary library = folder.Load();
    const auto first = library.Clip("beep");
    ASSERT_NE(first, nullptr);
    // Compares the shared pointers, not the samples: a second rendering with equal sound would
    // fail here.
    EXPECT_EQ(library.Clip("beep"), first);
    EXPECT_NEAR(first->DurationSeconds(), 0.1, 1e-9);
}

// With a sound device open the game renders every clip on a worker while the frame loop may
// already ask for some: each name still gives the one clip kept for it, whoever rendered it.
TEST(SoundLibrary, ClipsAskedForWhileAWorkerRendersThemAllAreTheOnesKept) {
    constexpr int kClips = 8;
    const auto name = [](int i) { return "beep" + std::to_string(i); };
    std::map<std::string, engine::SoundRecipe, std::less<>> recipes;
    for (int i = 0; i < kClips; ++i) recipes.emplace(name(i), engine::ParseSoundRecipe(kBeep, name(i) + ".json"));
    const SoundLibrary library(std::move(recipes));
    std::vector<std::shared_ptr<const engine::SoundClip>> asked(kClips);
    {
        // Leaving the block destroys the jthread, which requests a stop and joins, so the worker
        // is finished before the checks below. The stop may come before every clip is made; the
        // checks still hold, because Clip renders what is missing. The worker never touches asked,
        // so that vector needs no lock.
        std::jthread worker([&](std::stop_token stop) {
            while (!stop.stop_requested() && library.RenderNext()) {
            }
        });
        for (int i = kClips - 1; i >= 0; --i) asked[i] = library.Clip(name(i));  // from the other end
    }
    for (int i = 0; i < kClips; ++i) {
        ASSERT_NE(asked[i], nullptr) << name(i);
        // If both threads rendered the same name and the later result replaced the earlier, this
        // second request would return a different pointer.
        EXPECT_EQ(library.Clip(name(i)), asked[i]) << name(i);
    }
}

// Where there are no threads the clips are made one a frame: each call makes one clip that no
// one has asked for yet, skipping those already played, until every clip is made.
TEST(SoundLibrary, RenderNextMakesEachClipNotYetMadeOnceThenSaysItIsDone) {
    std::map<std::string, engine::SoundRecipe, std::less<>> recipes;
    for (const char* name : {"a", "b", "c"}) recipes.emplace(name, engine::ParseSoundRecipe(kBeep, "x.json"));
    const SoundLibrary library(std::move(recipes));
    const auto playedFirst = library.Clip("b");
    // True means that this call made a clip, not that more remain: with "b" already rendered, two
    // calls make "a" and "c", and the third finds nothing to do.
    EXPECT_TRUE(library.RenderNext());
    EXPECT_TRUE(library.RenderNext());
    EXPECT_FALSE(library.RenderNext());
    EXPECT_FALSE(library.RenderNext());
    EXPECT_EQ(library.Clip("b"), playedFirst);
    for (const char* name : {"a", "c"}) EXPECT_NE(library.Clip(name), nullptr) << name;
}

TEST(SoundLibrary, UnknownClipLogsTheKnownNames) {
    const ScratchFolder folder("tiderun_library_unknown");
    folder.Write("beep.json", kBeep);
    const SoundLibrary library = folder.Load();
    // Starts after the load, so the count of one line below covers the failed lookup alone.
    engine::LogCapture log;
    EXPECT_EQ(library.Clip("bep"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], HasSubstr("\"bep\""));
    // The misspelt "bep" does not contain "beep", so this match can come only from the list of
    // known names.
    EXPECT_THAT(log.Lines()[0], HasSubstr("beep"));
}

TEST(SoundLibrary, BadRecipeStopsTheLoadNamingFileAndField) {
    const ScratchFolder folder("tiderun_library_bad");
    folder.Write("beep.json", kBeep);
    folder.Write("thud.json", R"({"version": 1, "voices": [{"wave": "sine", "frequency": 60,
                        "duration": 0.2, "envelope": {"release": -1}}]})");
    try {
        folder.Load();
        ADD_FAILURE() << "the bad recipe was accepted";
    } catch (const engine::SoundRecipeError& error) {
        // The file as the folder and its name, not the machine's full path.
        EXPECT_EQ(
            std::string(error.what()),
            "tiderun_library_bad/sounds/thud.json: voices[0].envelope.release: expected a number in [0, 10], got -1");
    }
}

TEST(SoundLibrary, MissingFolderIsReportedByName) {
    const auto missing = std::filesystem::temp_directory_path() / "tiderun_no_such_sounds";
    // Makes sure the folder really is absent; removing a path that does not exist is not an error.
    std::filesystem::remove_all(missing);
    try {
        SoundLibrary::LoadFolder(engine::ContentFolder(missing), "sounds");
        ADD_FAILURE() << "a missing folder loaded";
    } catch (const engine::SoundRecipeError& error) {
        EXPECT_THAT(error.what(), HasSubstr("tiderun_no_such_sounds/sounds: cannot list the sound folder"));
    }
}

std::uint32_t LittleEndianAt(const std::vector<unsigned char>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    // Goes from the highest byte down, since the lowest comes first in the file. The bytes 44 AC
    // 00 00 (hex) build up as 0, 0, AC, AC44, which is 44100. At most four bytes fit the result,
    // and at() throws past the end.
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes.at(at + static_cast<std::size_t>(i));
    return value;
}

TEST(SaveWav, WritesAPlayableMonoPcmFile) {
    const ScratchFolder folder("tiderun_wav");
    const engine::SoundClip clip("blip", {0, 1000, -1000, 32767, -32768});
    const auto path = folder.Path() / "blip.wav";
    ASSERT_TRUE(engine::SaveWav(path, clip));
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
    // A 44-byte header and five samples of two bytes; stopping here on a wrong size keeps the
    // reads below within the data.
    ASSERT_EQ(bytes.size(), 44u + 10u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out the tag and the size field itself: 54 - 8 = 46.
    EXPECT_EQ(LittleEndianAt(bytes, 4, 4), bytes.size() - 8);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(LittleEndianAt(bytes, 20, 2), 1u) << "integer PCM";
    EXPECT_EQ(LittleEndianAt(bytes, 22, 2), 1u) << "mono";
    EXPECT_EQ(LittleEndianAt(bytes, 24, 4), 44100u);
    // 44100 samples of one channel at two bytes each.
    EXPECT_EQ(LittleEndianAt(bytes, 28, 4), 88200u) << "bytes per second";
    EXPECT_EQ(LittleEndianAt(bytes, 34, 2), 16u) << "bits per sample";
    EXPECT_EQ(LittleEndianAt(bytes, 40, 4), 10u) << "data size";
    std::vector<std::int16_t> samples;
    for (std::size_t at = 44; at < bytes.size(); at += 2) {
        // The cast brings the sign back: -1000 is stored as FC18 (hex), read as 64536, and wraps
        // to -1000.
        samples.push_back(static_cast<std::int16_t>(LittleEndianAt(bytes, at, 2)));
    }
    EXPECT_EQ(samples, (std::vector<std::int16_t>{0, 1000, -1000, 32767, -32768}));
}

TEST(SaveWav, UnwritablePathLogsAndFails) {
    engine::LogCapture log;
    const engine::SoundClip clip("blip", {0});
    EXPECT_FALSE(engine::SaveWav("/nonexistent-dir/blip.wav", clip));
    EXPECT_TRUE(log.Contains("/nonexistent-dir/blip.wav"));
}

}  // namespace
