#pragma once

#include <exception>
#include <string>

#include "engine/Component.h"
#include "engine/Entity.h"
#include "engine/Log.h"

namespace engine {

/// Runs one hook of `component`. A failure inside it ends that hook only: it is logged with the
/// entity and the hook, and the game goes on.
template <class Call>
void CallGuarded(Component& component, const char* hook, Call&& call) {
    try {
        call();
    } catch (const std::exception& failure) {
        LogError(component.GetEntity().Path() + ": " + hook + " failed: " + failure.what());
    } catch (...) {
        LogError(component.GetEntity().Path() + ": " + hook + " failed");
    }
}

}  // namespace engine
