/*
 * Keeps parsed controller files in a map by content path, failures included. One mutex is held
 * during the read too, so threads that ask for the same new file together read it once.
 */
#include "engine/anim/AnimationControllerLibrary.h"

#include "engine/Log.h"
#include "engine/anim/AnimationControllerLoader.h"

namespace engine {

AnimationControllerLibrary::AnimationControllerLibrary(std::filesystem::path contentRoot)
    : content_(std::move(contentRoot)) {}

std::shared_ptr<const AnimationControllerData> AnimationControllerLibrary::Get(const std::string& contentPath) {
    const std::lock_guard lock(mutex_);
    if (const auto found = loaded_.find(contentPath); found != loaded_.end()) return found->second;
    const ContentLookup file = content_.Find(contentPath);
    // A failed lookup skips the loader but gives a result of the same shape, so both failures
    // share the log line below.
    AnimationControllerLoadResult result =
        file.Ok() ? LoadAnimationControllerFile(file.path, contentPath)
                  : AnimationControllerLoadResult{nullptr, contentPath + ": " + file.problem};
    if (!result.data) LogWarning(result.error);
    // A rejected file is remembered as null too, so that its message appears once.
    return loaded_.emplace(contentPath, std::move(result.data)).first->second;
}

// Data already handed out lives on through its shared pointers.
void AnimationControllerLibrary::Clear() {
    const std::lock_guard lock(mutex_);
    loaded_.clear();
}

}  // namespace engine
