/*
 * Holds the shared engine lists and window counters, a 16-bit counter step that stops at its
 * maximum, and the ticking of the default engine boxes.
 */
#include "browser/Module1.h"

#include "browser/EngineLayout.h"
#include "browser/frmMain.h"

#include <QCheckBox>

#include <limits>

namespace Module1 {

TextList EngineNames;
TextList EngineUrls;
TextList DefaultEngines;

int16_t OpenWindowCount = 0;
int16_t BlockedPopupCount = 0;

std::optional<QString> TextList::Item(int n) const
{
    if (n < 1 || n > Count())
        return std::nullopt;
    return items.at(n - 1);
}

bool Raise(int16_t &count)
{
    if (count == std::numeric_limits<int16_t>::max())
        return false;
    ++count;
    return true;
}

void SelectDefaultEngines()
{
    frmMain &main = frmMain::instance();
    for (int32_t v = 1; v <= DefaultEngineCount; ++v) {
        for (int N = 1; N <= EngineLayout::NormalSearches.Last; ++N) {
            // Matched as text against each normal-search number, so an entry such as "07", or a
            // shopping engine's number, ticks nothing.
            if (DefaultEngines.Item(v) == QString::number(N))
                main.Check(N)->setChecked(true);
        }
    }
}

} // namespace Module1
