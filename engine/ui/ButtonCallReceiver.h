#pragma once

#include <string_view>

namespace engine {

/// A component whose operations a scene can bind to buttons by name (a Button's Calls). A click
/// offers each call to the receivers on the button's entity and then on its ancestors, nearest
/// first; the first that knows the name carries it out.
class ButtonCallReceiver {
public:
    virtual ~ButtonCallReceiver() = default;
    /// Carries out the operation called `operation` and returns true, or returns false when this
    /// component has no such operation.
    virtual bool OnButtonCall(std::string_view operation) = 0;
};

}  // namespace engine
