#include "browser/frmSplash.h"

#include "browser/FormDesign.h"
#include "browser/Module1.h"
#include "browser/frmMain.h"
#include "platform/Clock.h"
#include "platform/CommonControls.h"
#include "platform/Files.h"
#include "platform/Twips.h"
#include "platform/WebBrowser.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <cmath>

frmSplash::frmSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    Form_Initialize();
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(twips::toPixels(6000), twips::toPixels(3000));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, design::FormGrey);
    setPalette(palette);
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    twips::place(Image1, {0, 0, 6000, 3000});
    Image1->setPixmap(QPixmap(QStringLiteral(":/browser/pictures/splash.png")));

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    twips::place(lblStatus, {120, 120, 2520, 210});
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    lblStatus->setFont(font);
    QPalette text = lblStatus->palette();
    text.setColor(QPalette::WindowText, Qt::white);
    lblStatus->setPalette(text);
    lblStatus->setText(QStringLiteral("Status: Updating Tetherline List..."));
    lblStatus->adjustSize();
}

void frmSplash::Form_Initialize()
{
    const platform::INITCOMMONCONTROLSEX controls{8, platform::ICC_INTERNET_CLASSES};
    platform::InitCommonControlsEx(&controls);
}

void frmSplash::Form_Load()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();

    if (Module1::FileExists(Module1::EngineListPath()))
        platform::deleteFile(Module1::EngineListPath());
    Module1::DownloadFile(Module1::EngineListAddress(), Module1::EngineListPath());
    lblStatus->setText(QStringLiteral("Status: Applying Tetherline Technology..."));
    lblStatus->adjustSize();
    Module1::LoadEngineLists();
    // The web engine starts within the pause, which has the time, and not at the first search;
    // the new status is on screen before it holds the events up.
    lblStatus->repaint();
    QTimer::singleShot(0, this, &platform::WebBrowser::sharedProfile);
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
