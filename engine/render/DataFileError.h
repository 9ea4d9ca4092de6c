#pragma once

#include <stdexcept>

namespace engine {

/// A data file that is not as it should be; what() names the file and the field.
class DataFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
