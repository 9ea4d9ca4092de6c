#include "engine/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(Log, CaptureCollectsLinesAndRestoresThePreviousSink) {
    std::vector<std::string> outer;
    engine::SetLogSink([&](std::string_view line) { outer.emplace_back(line); });
    {
        engine::LogCapture capture;
        engine::Log("ENEMY HIT");
        engine::Log("ENEMY HIT");
        engine::Log("MAX GEMS:0");
        EXPECT_EQ(capture.Count("ENEMY HIT"), 2);
        EXPECT_TRUE(capture.Contains("GEMS:"));
        EXPECT_TRUE(outer.empty());
    }
    engine::Log("after");
    engine::SetLogSink({});
    ASSERT_EQ(outer.size(), 1u);
    EXPECT_EQ(outer[0], "after");
}

}  // namespace
