#pragma once

namespace engine {

class Scene;

/// A platform service the frame loop calls at its fixed points: input, physics, drawing, sound.
/// Services are chosen once at start-up (a real or a headless back end behind the same hooks).
class Subsystem {
public:
    virtual ~Subsystem() = default;
    /// First thing in a frame, before any physics step: input is read here.
    virtual void OnFrameBegin() {}
    /// Inside each physics step, after every component's OnPhysicsStep: step the world by
    /// `step` seconds, then deliver the step's contacts.
    virtual void OnPhysicsWorldStep(float /*step*/) {}
    /// After the late steps.
    virtual void OnDraw() {}
    /// After removals and scene changes: the last thing in a frame.
    virtual void OnFrameEnd() {}
};

}  // namespace engine
