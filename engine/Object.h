#pragma once

#include <cstdint>
#include <memory>

namespace engine {

/// Base of entities and components: gives each a lifetime that weak references can watch,
/// so a reference to something the scene has removed reads as empty instead of dangling.
class Object {
public:
    Object() : life_(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    /// Expires when this object is destroyed.
    std::weak_ptr<const char> Life() const { return life_; }

private:
    std::shared_ptr<char> life_;
};

}  // namespace engine
