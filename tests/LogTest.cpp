/*
 * Follows log lines to where they end up: in a sink set from code, in a LogCapture that takes the
 * sink's place while it lives, or on the standard streams when no sink is set. Sink, prefix and
 * threshold are shared by the whole process, so a test that changes one puts it back before it
 * ends.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Log, CaptureCollectsLinesAndRestoresThePreviousSink) {
    std::vector<std::string> outer;
    engine::SetLogSink([&](engine::LogLevel, std::string_view line) { outer.emplace_back(line); });
    {
        // The inner scope ends the capture's life. Until then the outer sink gets nothing;
        // afterwards it gets lines again, as "after" shows.
        engine::LogCapture capture;
        engine::Log("ENEMY HIT");
        engine::Log("ENEMY HIT");
        engine::Log("MAX GEMS:0");
        EXPECT_EQ(capture.Count("ENEMY HIT"), 2);
        // A part of a line is enough: "GEMS:" is found inside "MAX GEMS:0".
        EXPECT_TRUE(capture.Contains("GEMS:"));
        EXPECT_TRUE(outer.empty());
    }
    engine::Log("after");
    // The sink holds a reference to the local vector, so it must go before the test returns. That
    // includes the early return of a failed ASSERT, hence its place above the checks.
    engine::SetLogSink({});
    ASSERT_EQ(outer.size(), 1u);
    EXPECT_EQ(outer[0], "after");
}

}  // namespace

namespace {

// With no sink, game lines go to standard output as they stand; diagnostics go to standard
// error with the prefix and their level, and those below the threshold are not shown.
TEST(Log, TheStreamsShowGameLinesPlainAndDiagnosticsByLevel) {
    engine::SetLogPrefix("tiderun: ");
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    engine::Log("ENEMY HIT");
    engine::LogDebug("hidden detail");
    engine::LogInfo("hidden news");
    engine::LogWarning("sprite x.svg cannot be loaded");
    engine::LogError("Scene \"A\" could not be loaded");
    // The same call that was dropped a few lines up now gets through, as the third line on
    // standard error.
    engine::SetLogThreshold(engine::LogLevel::Debug);
    engine::LogDebug("shown detail");
    engine::SetLogThreshold(engine::LogLevel::Warning);
    engine::SetLogPrefix("");
    const std::string errors = ::testing::internal::GetCapturedStderr();
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(output, "ENEMY HIT\n");
    EXPECT_EQ(errors,
              "tiderun: warning: sprite x.svg cannot be loaded\n"
              "tiderun: error: Scene \"A\" could not be loaded\n"
              "tiderun: debug: shown detail\n");
}

TEST(Log, ACaptureKeepsGameLinesAndTheDiagnosticsItAsksFor) {
    engine::LogCapture capture(engine::LogLevel::Debug);
    engine::LogDebug("detail");
    engine::Log("CHILL");
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Levels()[0], engine::LogLevel::Debug);
    EXPECT_EQ(capture.Levels()[1], engine::LogLevel::Plain);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Plain, "CHILL"));
    EXPECT_FALSE(capture.Contains(engine::LogLevel::Warning, "CHILL"));
}

TEST(Log, ByDefaultACaptureLeavesOutInfoAndDebugLines) {
    engine::LogCapture capture;
    engine::LogInfo("Scene \"Menu\" opened");
    engine::LogDebug("detail");
    engine::LogWarning("sprite x.svg cannot be loaded");
    engine::Log("ENEMY HIT");
    // Warnings and game lines are kept, in the order they were logged.
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"sprite x.svg cannot be loaded", "ENEMY HIT"}));
}

}  // namespace
