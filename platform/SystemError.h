#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A call into the operating system that failed; what() names the error.
class SystemError : public std::runtime_error {
public:
    explicit SystemError(const std::string &message) : std::runtime_error(message) {}
};

} // namespace platform
