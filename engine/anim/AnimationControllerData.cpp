/*
 * Both name lookups scan their list from the front and return the index of the first exact match,
 * or -1 when there is none.
 */
#include "engine/anim/AnimationControllerData.h"

namespace engine {
namespace {

template <class Named>
int IndexOf(const std::vector<Named>& list, std::string_view name) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

int AnimationControllerData::FindParameter(std::string_view name) const { return IndexOf(parameters, name); }

int AnimationControllerData::FindState(std::string_view name) const { return IndexOf(states, name); }

}  // namespace engine
