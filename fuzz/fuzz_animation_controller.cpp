// Animation controller text: parsed, and when it is a controller, played through every state
// with its parameters flipped, the way creatures drive it.

#include <cmath>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "engine/anim/AnimationControllerLoader.h"
#include "engine/anim/AnimationStateMachine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const auto result = engine::ParseAnimationController(fuzz_support::AsText(bytes, size), "animations/fuzz.json");
    if (!result.data) {
        if (result.error.empty()) fuzz_support::Finding("a rejected controller without a reason");
        return 0;
    }
    engine::AnimationStateMachine machine(result.data);
    std::vector<const engine::AnimationClip::Event*> reached;
    const auto& data = *result.data;
    for (int frame = 0; frame < 40; ++frame) {
        if (!data.parameters.empty()) {
            const int which = frame % static_cast<int>(data.parameters.size());
            machine.SetValue(which, machine.Value(which) == 0.0f ? 1.0f : 0.0f);
        }
        machine.Advance(frame % 7 == 0 ? 0.5f : 1.0f / 60.0f, reached);
        machine.FollowTransition();
        // As AnimationController poses an entity: sprites step through keys, the rest is sampled.
        for (const auto& track : machine.CurrentClip().tracks) {
            if (track.property == engine::AnimationTrack::Property::Sprite) {
                if (track.StepKey(machine.ClipTime()) >= track.sprites.size()) fuzz_support::Finding("sprite key");
            } else {
                const glm::vec4 pose = track.Sample(machine.ClipTime());
                if (!std::isfinite(pose.x + pose.y + pose.z + pose.w))
                    fuzz_support::Finding("a pose that is not finite");
            }
        }
        reached.clear();
    }
    return 0;
}
