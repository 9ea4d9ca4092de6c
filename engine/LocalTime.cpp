/*
 * Reads the system clock and formats it as local time.
 */
#include "engine/LocalTime.h"

#include <ctime>

namespace engine {

std::string LocalTimeText(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, format, &local);
    // Past 63 characters strftime returns 0, so the result is empty.
    return std::string(text, length);
}

}  // namespace engine
