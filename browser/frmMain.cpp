/*
 * Drives the main window. Loading labels the engine boxes from the loaded names, unloads the
 * splash and ticks the defaults. Its buttons steer the active result window's browser, open the
 * about boxes, run the search and tick whole engine groups. The panel Picture1 switches between
 * fixed heights. se records whether the engines button last showed the frames (-1) or hid them
 * (0).
 */
#include "browser/frmMain.h"

#include "browser/EngineLayout.h"
#include "browser/FormDesign.h"
#include "browser/Module1.h"
#include "browser/frmAbout.h"
#include "browser/frmAboutFG.h"
#include "browser/frmResult.h"
#include "browser/frmSplash.h"
#include "platform/MdiTiling.h"
#include "platform/Twips.h"
#include "platform/WebBrowser.h"

#include <QCheckBox>
#include <QLabel>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

void frmMain::Form_Load()
{
    for (int N = 1; N <= Module1::EngineCount; ++N) {
        // A box whose name is missing keeps its text.
        if (const std::optional<QString> name = Module1::EngineNames.Item(N))
            Check(N)->setText(*name);
    }
    frmSplash::unload();
    // SelectDefaultEngines calls frmMain::instance(), which already returns this form because
    // SingleForm records it before Form_Load runs.
    Module1::SelectDefaultEngines();
}

void frmMain::checknone()
{
    for (QCheckBox *box : checks)
        box->setChecked(false);
}

void frmMain::TileVertically()
{
    platform::tileVertically(mdiArea);
}

void frmMain::showFlickguarded(int16_t count)
{
    lblFlickguard->setText(QStringLiteral("Flickguarded: ") + QString::number(count));
    lblFlickguard->adjustSize();
}

// Enter presses the focused push button, and the search button from any other control of
// the panel: a main window has no default button of its own.
void frmMain::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget *focus = focusWidget();
    // Other keys, and Enter with focus outside the panel, such as in a result window, get the
    // default handling.
    if (!enter || !focus || !(focus == Picture1 || Picture1->isAncestorOf(focus))) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    // A focused check box sends Enter to the search instead of toggling.
    if (auto *button = qobject_cast<QPushButton *>(focus))
        button->click();
    else
        Command8->click();
}

// The browser of the active result window, or none.
platform::WebBrowser *frmMain::ActiveBrowser() const
{
    const frmResult *active = frmResult::of(mdiArea->currentSubWindow());
    return active ? active->WebBrowser1 : nullptr;
}

// New: result windows close newest first; only the main window's children are unloaded.
void frmMain::Command1_Click()
{
    const QList<QMdiSubWindow *> windows = mdiArea->subWindowList(QMdiArea::CreationOrder);
    // windows is a copy taken before the walk, so unloading windows cannot disturb it.
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        if (frmResult *result = frmResult::of(*window))
            result->Unload();
    }
    // Zeroed so that the next search again has the full window allowance in RunSearch.
    Module1::OpenWindowCount = 0;
    // se == -1 means the frames were last shown, so New shows them at its own height; otherwise
    // they stay hidden.
    twips::setHeight(Picture1, se == -1 ? PanelFramesShownByNew : PanelFramesHidden);
}

void frmMain::Command2_Click()
{
    if (platform::WebBrowser *browser = ActiveBrowser())
        browser->GoBack();
}

void frmMain::Command3_Click()
{
    if (platform::WebBrowser *browser = ActiveBrowser())
        browser->GoForward();
}

void frmMain::Command4_Click()
{
    if (platform::WebBrowser *browser = ActiveBrowser())
        browser->Refresh();
}

void frmMain::Command5_Click()
{
    if (platform::WebBrowser *browser = ActiveBrowser())
        browser->Stop();
}

void frmMain::Command11_Click()
{
    if (platform::WebBrowser *browser = ActiveBrowser())
        browser->ExecWB(6, 0);
}

void frmMain::Command6_Click()
{
    // exec() runs the box modally; OK or close unloads it, so the next click builds a fresh one.
    frmAbout::instance().exec();
}

void frmMain::Command9_Click()
{
    frmAboutFG::instance().exec();
}

// The engines button: decided by se alone, whatever height the panel has now.
void frmMain::Command7_Click()
{
    // Any se other than 0 counts as shown, so the click after se == -1 hides the frames.
    if (se == 0) {
        twips::setHeight(Picture1, PanelFramesShown);
        se = -1;
        design::setFace(Command7, seup->pixmap());
    } else {
        twips::setHeight(Picture1, PanelFramesHidden);
        se = 0;
        design::setFace(Command7, sedown->pixmap());
    }
}

void frmMain::Command8_Click()
{
    Module1::RunSearch();
}

void frmMain::Command10_Click()
{
    // Clearing first makes each group button replace the ticks instead of adding to them.
    checknone();
    Module1::SelectDefaultEngines();
}

void frmMain::Command12_Click()
{
    checknone();
    tickGroup(EngineLayout::ShoppingSearches);
}

void frmMain::Command13_Click()
{
    checknone();
    tickGroup(EngineLayout::AudioSearches);
}

void frmMain::tickGroup(const EngineLayout::Group &group)
{
    // First and Last are both included: ShoppingSearches ticks boxes 40 to 47, eight boxes.
    for (int n = group.First; n <= group.Last; ++n)
        Check(n)->setChecked(true);
}
