// Input script text: parsed, and when it is a script, played frame by frame into the input
// service as a headless run would.

#include <cmath>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    auto script = engine::ScriptedInputSource::Parse(fuzz_support::AsText(bytes, size), "fuzz.json");
    if (!script) return 0;
    engine::Input input;
    engine::Engine engine;
    engine.AddSubsystem(input);
    input.SetSource(&*script);
    // The first few hundred frames are enough: later ones go through the same code.
    const std::uint64_t last = script->LastFrame();
    while (engine.GetClock().frameCount <= last && engine.GetClock().frameCount < 600) {
        engine.RunFrame(1.0f / 60.0f);
        for (const auto& touch : input.Touches())
            if (!std::isfinite(touch.position.x + touch.position.y)) fuzz_support::Finding("a touch off every screen");
        const engine::Vec2 stick = input.GamepadStick();
        if (!(std::abs(stick.x) <= 1.0f && std::abs(stick.y) <= 1.0f)) fuzz_support::Finding("a stick past full tilt");
    }
    // A tap on a fresh finger after the script's own ids.
    script->Tap(last + 2, engine::Vec2(360.0f, 600.0f));
    return 0;
}
