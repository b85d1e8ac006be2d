#include "browser/Module1.h"

#include "browser/frmMain.h"
#include "browser/frmResult.h"
#include "platform/Twips.h"
#include "platform/WebBrowser.h"

#include <QCheckBox>

#include <algorithm>
#include <array>

namespace Module1 {

namespace {

constexpr int16_t WindowLimit = 25;
constexpr int16_t FirstLimitedEngine = 26;
constexpr std::array<int16_t, 11> TilingPoints = {4, 8, 12, 16, 20, 25, 30, 35, 40, 45, 50};

bool IsTilingPoint(int16_t N)
{
    return std::find(TilingPoints.begin(), TilingPoints.end(), N) != TilingPoints.end();
}

void OpenResultWindow(int16_t N)
{
    auto *window = new frmResult;
    if (const std::optional<QString> name = EngineNames.Item(N))
        window->setCaption(*name);
    window->Show();
    window->WebBrowser1->Navigate(BuildSearchUrl(N));
    window->Show(); // shown again once its page is asked for; a window on screen stays as it is
}

} // namespace

void RunSearch()
{
    frmMain &main = frmMain::instance();
    twips::setHeight(main.Picture1, frmMain::PanelToolbarOnly);
    for (int16_t N = 1; N <= EngineCount; ++N) {
        // A greyed box is not ticked: only the value 1 counts.
        if (main.Check(N)->checkState() == Qt::Checked) {
            if (N >= FirstLimitedEngine && OpenWindowCount >= WindowLimit)
                return;
            Raise(OpenWindowCount);
            OpenResultWindow(N);
        }
        if (IsTilingPoint(N))
            main.TileVertically();
    }
}

} // namespace Module1
