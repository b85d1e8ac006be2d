#include "browser/frmSplash.h"

#include "browser/FormDesign.h"
#include "browser/Module1.h"
#include "browser/frmMain.h"
#include "platform/Clock.h"
#include "platform/CommonControls.h"
#include "platform/Files.h"
#include "platform/HeapWarmUp.h"
#include "platform/ScreenCentre.h"
#include "platform/Twips.h"
#include "platform/WebBrowser.h"

#include <QLabel>
#include <QTimer>

#include <cmath>

using namespace design;

frmSplash::frmSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    Form_Initialize();
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(twips::toPixels(6000), twips::toPixels(3000));
    setBackColour(this, FormGrey);

    Image1 = newControl<QLabel>(this, "Image1", {0, 0, 6000, 3000});
    Image1->setPixmap(picture("splash.png"));

    lblStatus = newControl<QLabel>(this, "lblStatus", {120, 120, 2520, 210});
    lblStatus->setFont(arial(8.25));
    setForeColour(lblStatus, Qt::white);
    lblStatus->setText(QStringLiteral("Status: Updating Tetherline List..."));
    lblStatus->adjustSize();
    // the splash is loaded afresh for each showing, so it opens centred
    platform::centreOnScreen(this);
}

void frmSplash::Form_Initialize()
{
    const platform::INITCOMMONCONTROLSEX controls{8, platform::ICC_INTERNET_CLASSES};
    platform::InitCommonControlsEx(&controls);
}

void frmSplash::Form_Load()
{
    show();

    if (Module1::FileExists(Module1::EngineListPath()))
        platform::deleteFile(Module1::EngineListPath());
    // whether the list arrived or not, the start-up goes on: without it the engines are nameless
    Module1::DownloadFile(Module1::EngineListAddress(), Module1::EngineListPath());
    lblStatus->setText(QStringLiteral("Status: Applying Tetherline Technology..."));
    lblStatus->adjustSize();
    Module1::LoadEngineLists();
    // The web engine starts within the pause, which has the time, and not at the first search;
    // so does the heap's growth. The new status is on screen before they hold the events up.
    lblStatus->repaint();
    QTimer::singleShot(0, this, &platform::WebBrowser::sharedProfile);
    new platform::HeapWarmUp(this); // goes with this window, done or not
    Pause(1);
    frmMain::instance().show(); // its load handler unloads this window: touch nothing after
}

// Busy until the clock has passed the start, rounded half to even, by Duration seconds. A
// reading lower than the one before means midnight has passed: the pause ends there.
void frmSplash::Pause(const int32_t &Duration)
{
    const platform::Clock &clock = platform::timeOfDay();
    double reading = clock();
    const double start = std::nearbyint(reading);
    for (;;) {
        const double previous = reading;
        reading = clock();
        if (reading - start >= Duration || reading < previous)
            return;
        platform::processEvents();
    }
}
