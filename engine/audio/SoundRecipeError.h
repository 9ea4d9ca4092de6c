#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// Thrown when a sound recipe cannot be read or holds bad data. what() reads
/// "<file>: <field path>: <problem>", e.g. "gem.json: voices[1].envelope.release: expected a
/// number >= 0, got -1".
class SoundRecipeError : public std::runtime_error {
public:
    explicit SoundRecipeError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
