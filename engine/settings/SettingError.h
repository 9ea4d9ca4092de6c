#pragma once

#include <stdexcept>

namespace engine {

/// Thrown while reading one setting when the value in the file does not fit the member it
/// fills. The scene loader turns it into a SceneLoadError that names the file, the entity,
/// the component and the field; the message itself says only what was wrong.
class SettingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
