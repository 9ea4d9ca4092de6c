/*
 * These static accessors forward to the clock of the current engine and store nothing themselves,
 * so each call reads or writes that engine's live values.
 */
#include "engine/Time.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

float Time::Delta() {
    const Clock& clock = Engine::Current().GetClock();
    // Code shared by frame steps and physics steps can integrate with one call and get the right
    // length in both.
    return clock.inPhysicsStep ? Clock::kFixedStep : clock.frameDelta;
}
float Time::UnscaledDelta() { return Engine::Current().GetClock().unscaledFrameDelta; }
float Time::Scale() { return Engine::Current().GetClock().timeScale; }
void Time::SetScale(float scale) { Engine::Current().GetClock().timeScale = std::max(scale, 0.0f); }
float Time::FixedStep() { return Clock::kFixedStep; }
double Time::Now() { return Engine::Current().GetClock().gameTime; }
double Time::RealNow() { return Engine::Current().GetClock().realTime; }
std::uint64_t Time::FrameCount() { return Engine::Current().GetClock().frameCount; }
bool Time::InPhysicsStep() { return Engine::Current().GetClock().inPhysicsStep; }

}  // namespace engine
