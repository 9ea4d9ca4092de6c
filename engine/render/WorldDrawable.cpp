/*
 * Ties a drawable's place in a renderer's draw list to its lifetime, while Renderer itself sets
 * and clears renderer_.
 */
#include "engine/render/WorldDrawable.h"

#include "engine/render/Renderer.h"

namespace engine {
namespace {

std::uint64_t NextCreationNumber() {
    static std::uint64_t next = 0;
    return next++;
}

}  // namespace

WorldDrawable::WorldDrawable() : creationNumber_(NextCreationNumber()) {}

WorldDrawable::~WorldDrawable() { Hide(); }

void WorldDrawable::Show(Renderer* renderer) {
    // Showing again in the same renderer must not re-enter the list.
    if (renderer == renderer_) return;
    Hide();
    if (renderer) renderer->AddDrawable(*this);
}

void WorldDrawable::Hide() {
    if (renderer_) renderer_->RemoveDrawable(*this);
}

}  // namespace engine
