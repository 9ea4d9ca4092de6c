#pragma once

#include <string>

namespace engine {

/// The machine's local date and time now, written by strftime's `format` (for example
/// "%Y-%m-%d %H-%M-%S"): for naming the files and folders a run leaves behind. Game time comes
/// from engine::Time, never from here.
std::string LocalTimeText(const char* format);

}  // namespace engine
