#pragma once

#include <cstdint>

namespace platform {

constexpr uint32_t ICC_INTERNET_CLASSES = 0x800;

struct INITCOMMONCONTROLSEX {
    uint32_t dwSize;
    uint32_t dwICC;
};

// Qt registers no control classes, so there is nothing to do: it always succeeds.
bool InitCommonControlsEx(const INITCOMMONCONTROLSEX *controls);

} // namespace platform
