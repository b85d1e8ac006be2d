#pragma once

namespace setup {

// The launcher's title and its own version, set on the running application.
void nameApplication();

} // namespace setup
