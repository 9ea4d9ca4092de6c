#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/anim/AnimationControllerLoader.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimationTarget.h"

namespace testing_support {

/// Frames of 1/16 s: exact in binary, so clip times land on key times without rounding.
inline constexpr float kAnimationFrame = 1.0f / 16.0f;

/// Stands in for a sprite display: keeps what the animation last showed.
class AnimatedLook : public engine::Component, public engine::AnimationTarget {
public:
    void SetAnimatedSprite(const std::string& contentPath) override { sprites.push_back(contentPath); }
    void SetAnimatedColor(engine::Color value) override { color = value; }
    void SetAnimatedAlpha(float value) override { alpha = value; }

    std::vector<std::string> sprites;  // every sprite sent, in order
    engine::Color color = engine::Color::White();
    float alpha = 1.0f;
};

/// Writes every clip event it receives into a journal that outlives the engine.
class EventJournal : public engine::Component, public engine::AnimationEventReceiver {
public:
    explicit EventJournal(std::vector<std::string>& journal) : journal_(journal) {}
    void OnAnimationEvent(std::string_view name) override { journal_.emplace_back(name); }

private:
    std::vector<std::string>& journal_;
};

/// The controller in `json`; a parse failure fails the test and gives null.
inline std::shared_ptr<const engine::AnimationControllerData> ParseController(std::string_view json) {
    auto result = engine::ParseAnimationController(json, "animations/test.json");
    if (!result.data) ADD_FAILURE() << result.error;
    return result.data;
}

}  // namespace testing_support
