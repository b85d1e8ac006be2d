/*
 * Drives the program's start-up against the fixture's local HTTP server and checks what the user
 * ends up with. The engine list is fetched while the splash window shows status text. It is stored
 * as Tetherline.dll in the fixture's folder and becomes the main window's fifty engine captions
 * and ticked defaults. Other tests cover the main window's first layout, replacement of an old
 * list, three kinds of failed download, and a list file that cannot be deleted. Each test sets up
 * server, clock and file state, calls startUp(), then inspects the frmMain and frmSplash
 * singletons and the fixture's messages.
 */
#include "support/EngineList.h"
#include "support/OnScreen.h"
#include "support/ProgramFixture.h"

#include "browser/Module1.h"
#include "browser/frmMain.h"
#include "browser/frmSplash.h"
#include "platform/Clock.h"
#include "platform/Download.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>

#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::onScreen;
using testsupport::ProgramFixture;
using testsupport::tickedEngines;

namespace {

// Builds a list text for 50 engines with templates numbered 1 to 50 on 127.0.0.1. For example,
// engineList({"3", "12", "3"}) names engine 3 twice, so a test can check that the duplicate yields
// no extra tick.
std::string engineList(const std::vector<std::string> &defaults)
{
    return testsupport::engineList(
        50, testsupport::numberedTemplates(1, 50, "http://127.0.0.1/e", "?q=WRENFOLD25"), defaults);
}

QStringList folderEntries(const QString &path)
{
    // Includes hidden entries but not . and .., so a leftover hidden or temporary file also fails
    // the folder checks.
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Notes whether a splash window was still on screen when the main window showed.
class SplashWatch : public QObject {
public:
    // The filter sees events for every object in the application, so the destructor must remove it
    // before this object is gone.
    SplashWatch() { qApp->installEventFilter(this); }
    ~SplashWatch() override { qApp->removeEventFilter(this); }
    // On the main window's Show event, ORs in whether any visible top-level window is a frmSplash.
    // One overlap is remembered even if the splash closes later. Returning false passes every
    // event on unchanged.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<frmMain *>(watched)) {
            for (QWidget *window : QApplication::topLevelWidgets())
                splashShownWithMainWindow |= qobject_cast<frmSplash *>(window) && window->isVisible();
        }
        return false;
    }
    bool splashShownWithMainWindow = false;
};

} // namespace

using StartUp = ProgramFixture;

TEST_F(StartUp, ShowsTheMainWindowWithTheServedEnginesAndDefaults)
{
    const std::string list = engineList({"3", "12", "3"});
    SplashWatch watch;
    std::vector<QString> statusDuringDownload;
    // Runs once per request for the list. Recording the splash status each time lets the test
    // demand exactly one download and see the text shown during it.
    server.handle("/wrenfold25/Tetherline.dll", [&](const httplib::Request &, httplib::Response &response) {
        // the GUI thread is blocked in the download meanwhile, so reading the label is safe
        statusDuringDownload.push_back(frmSplash::instance().lblStatus->text());
        response.set_content(list, "text/plain");
    });
    QString statusDuringPause;
    std::optional<::testing::AssertionResult> splashOnScreen;
    // Replaces the clock with a counter that starts at 100.0 and rises by 0.25 per reading, so
    // waits measured on it advance without real time passing. Each reading records the splash
    // status, and the first one also records whether the splash is on screen.
    platform::timeOfDay() = [&, reading = 100.0]() mutable {
        statusDuringPause = frmSplash::instance().lblStatus->text();
        // the pause processes events, and so may this reading of its clock
        if (!splashOnScreen)
            splashOnScreen = testsupport::onScreen(&frmSplash::instance());
        return reading += 0.25;
    };
    // Captured before start-up so the later check can tell whether start-up changed the
    // application palette.
    const QPalette desktopPalette = QApplication::palette();

    ASSERT_TRUE(startUp());

    frmMain &main = frmMain::instance();
    EXPECT_EQ(QApplication::palette(), desktopPalette); // the start-up keeps the desktop's style
    EXPECT_TRUE(onScreen(&main));
    EXPECT_TRUE(main.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(main.windowTitle(), "Wrenfold 2.5");
    EXPECT_FALSE(frmSplash::isLoaded());
    EXPECT_EQ(watch.splashShownWithMainWindow, false);
    // The ASSERT guards the front() call below against an empty vector.
    ASSERT_EQ(statusDuringDownload.size(), 1u);
    EXPECT_EQ(statusDuringDownload.front(), "Status: Updating Tetherline List...");
    EXPECT_EQ(statusDuringPause, "Status: Applying Tetherline Technology...");
    ASSERT_TRUE(splashOnScreen);
    EXPECT_TRUE(*splashOnScreen);
    for (int n = 1; n <= 50; ++n)
        EXPECT_EQ(main.Check(n)->text(), QString("Engine %1").arg(n));
    // The defaults 3, 12, 3 give only two ticks, because the repeated 3 adds nothing.
    EXPECT_EQ(tickedEngines(), (std::set<int>{3, 12}));
    EXPECT_TRUE(messages.isEmpty());

    // The stored list must match the served text byte for byte and be the only entry in the
    // folder.
    QFile copy(listPath());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll().toStdString(), list);
    EXPECT_EQ(folderEntries(folder.path()), QStringList{"Tetherline.dll"});
}

TEST_F(StartUp, MainWindowFirstShowsTheToolbarAndQueryRowsOnly)
{
    serveList(engineList({}));
    ASSERT_TRUE(startUp());
    frmMain &main = frmMain::instance();

    EXPECT_FLOAT_EQ(twips::placement(main.Picture1).Height, 1335);
    EXPECT_EQ(main.Picture1->height(), twips::toPixels(1335));
    EXPECT_LE(main.txtSearch->geometry().bottom(), main.Picture1->height());
    EXPECT_LE(main.Command7->geometry().bottom(), main.Picture1->height());
    EXPECT_GE(main.Frame2->y(), main.Picture1->height());
    EXPECT_EQ(main.se, 0);
    EXPECT_TRUE(main.chkFlickguard->isChecked());
    EXPECT_EQ(main.lblFlickguard->text(), "Flickguarded: 0");
    EXPECT_TRUE(main.txtSearch->text().isEmpty());
    EXPECT_EQ(main.Command7->icon().pixmap(187, 30).toImage(), main.sedown->pixmap().toImage());
}

TEST_F(StartUp, ReplacesAnOldListWithTheServedOne)
{
    writeList("[SE]\n1=Old engine\n");
    serveList(engineList({}));
    ASSERT_TRUE(startUp());

    EXPECT_EQ(frmMain::instance().Check(1)->text(), "Engine 1");
    QFile copy(listPath());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll().toStdString(), engineList({}));
}

// Whatever goes wrong with the download, the program starts with nameless engines, says
// nothing and leaves no list file behind: the old one was deleted before the download.
TEST_F(StartUp, FailedDownloadsGiveTheMainWindowWithEmptyCaptions)
{
    // Shortens the process-wide download limits so the silent-server case gives up within about
    // two seconds. The saved copy is written back after the loop.
    platform::DownloadLimits &limits = platform::downloadLimits();
    const platform::DownloadLimits saved = limits;
    limits.connectTimeoutMs = 1000;
    limits.stallSeconds = 1;
    limits.totalTimeoutMs = 2000;

    QTcpServer silent; // accepts and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // Listening and then closing leaves a local port with nothing behind it, so connecting there
    // is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 refusedPort = closed.serverPort();
    closed.close();

    const struct {
        const char *name;
        QString server;
    } cases[] = {
        {"connection refused", QString("http://127.0.0.1:%1").arg(refusedPort)},
        {"no list on the server", server.url()},
        {"server never answers", QString("http://127.0.0.1:%1").arg(silent.serverPort())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a reset program and an old list that ticks engine 1. An empty tick
        // set afterwards shows that the old list was not reused.
        testsupport::resetProgram();
        writeList(QByteArray(engineList({"1"}).c_str()));
        Module1::ListServer() = c.server;

        ASSERT_TRUE(startUp());

        frmMain &main = frmMain::instance();
        EXPECT_TRUE(main.isVisible());
        for (int n = 1; n <= 50; ++n)
            EXPECT_TRUE(main.Check(n)->text().isEmpty());
        EXPECT_TRUE(tickedEngines().empty());
        // Even without a list, the name and default collections hold 50 and 25 entries, while the
        // captions stay empty.
        EXPECT_EQ(Module1::EngineNames.Count(), 50);
        EXPECT_EQ(Module1::DefaultEngines.Count(), 25);
        EXPECT_TRUE(messages.isEmpty());
        // The streamed names show what was left behind when the folder is not empty.
        EXPECT_TRUE(folderEntries(folder.path()).isEmpty()) << folderEntries(folder.path()).join(", ").toStdString();
    }
    limits = saved;
}

TEST_F(StartUp, ARefusedDeletionEndsTheStartUpWithAMessageNamingTheError)
{
    writeList("[SE]\n1=Old engine\n");
    const bool root = geteuid() == 0;
    // root may delete anything but an immutable file; others are stopped by the folder
    if (root)
        ASSERT_EQ(QProcess::execute("chattr", {"+i", listPath()}), 0);
    else
        ASSERT_EQ(chmod(QFile::encodeName(folder.path()).constData(), 0555), 0);
    serveList(engineList({}));

    // Kept rather than asserted, so the protection is undone before any check can end the test.
    const bool started = startUp();

    // Makes the file and folder writable again before the checks run.
    if (root)
        QProcess::execute("chattr", {"-i", listPath()});
    else
        chmod(QFile::encodeName(folder.path()).constData(), 0755);
    EXPECT_FALSE(started);
    EXPECT_FALSE(frmMain::isLoaded());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains("Tetherline.dll")) << messages.front().toStdString();
    // Accepts both wordings: an immutable file gives "Operation not permitted", and a read-only
    // folder gives "Permission denied".
    EXPECT_TRUE(messages.front().contains("not permitted") || messages.front().contains("denied"))
        << messages.front().toStdString();
    // No request reached the server, so the deletion is attempted before any download.
    EXPECT_TRUE(server.requests().empty());
}
