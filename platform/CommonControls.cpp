/*
 * Reports success for any non-null control set and registers nothing.
 */
#include "platform/CommonControls.h"

namespace platform {

bool InitCommonControlsEx(const INITCOMMONCONTROLSEX *controls)
{
    return controls != nullptr;
}

} // namespace platform
