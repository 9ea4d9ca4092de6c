#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationControllerData.h"

namespace engine {

/// The outcome of reading one controller file: the data, or why it was rejected.
struct AnimationControllerLoadResult {
    /// Null when the file was rejected.
    std::shared_ptr<const AnimationControllerData> data;
    /// One line naming the file and the field, e.g.
    /// `animations/panel.json: transitions[0].conditions[0].bool: unknown parameter "activ"`.
    std::string error;
};

/// Parses and checks controller JSON ("format": 1). `fileName` names the file in messages and
/// becomes the data's `file`. The layout is described in content/animations/FORMAT.md.
AnimationControllerLoadResult ParseAnimationController(std::string_view text, std::string_view fileName);

/// Reads the controller file at `path` and parses it; messages name it `fileName`.
AnimationControllerLoadResult LoadAnimationControllerFile(const std::filesystem::path& path, std::string_view fileName);

}  // namespace engine
