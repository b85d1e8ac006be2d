#pragma once

class QMdiArea;

namespace platform {

// Arranges every child window of the area side by side: a maximised child is restored
// first; n windows make floor(sqrt(n)) rows, filled column by column, with n / rows
// columns and the last column taking the leftovers.
void tileVertically(QMdiArea *area);

} // namespace platform
