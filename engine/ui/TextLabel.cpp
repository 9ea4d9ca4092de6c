/*
 * Gives each default-constructed label the next serial, counting up from 1.
 */
#include "engine/ui/TextLabel.h"

namespace engine {
namespace {

std::uint64_t NextSerial() {
    static std::uint64_t next = 0;
    return ++next;
}

}  // namespace

TextLabel::TextLabel() : serial_(NextSerial()) {}

}  // namespace engine
