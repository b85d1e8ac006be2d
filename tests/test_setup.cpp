/*
 * Tests the setup program's agreement window, shown inside the test process with an empty
 * temporary folder as its program folder, and its launcher, run as a separate process. A
 * ModalBoxCloser in each window test polls for any modal box and records its title, text, icon,
 * buttons and whether it reached the screen. It then closes the box, so a click that opens one
 * returns and can be checked afterwards. The launcher tests copy the built launcher into a fresh
 * folder beside a shell-script installer. A record file that the script writes then shows whether
 * it was started, in which folder and with how many arguments.
 */
#include "platform/Files.h"
#include "setup/Application.h"
#include "setup/frmMain.h"
#include "support/OnScreen.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <ostream>
#include <vector>

namespace {

// The exact text the refusal box must show after I Do Not Agree.
const QString Refusal =
    QStringLiteral("You must agree to the liscense agreement in order to install Wrenfold 2.5.");

QString fileText(const QString &path)
{
    QFile file(path);
    // Empty on any read failure; bytes are read as Latin-1, one character per byte.
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// Closes every modal box as soon as it shows and keeps what it showed.
class ModalBoxCloser : public QObject {
public:
    // What one box showed; a modal window that is not a QMessageBox keeps only its title, with no
    // icon and no buttons.
    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        bool onScreen;
    };

    ModalBoxCloser()
    {
        connect(&poll, &QTimer::timeout, this, &ModalBoxCloser::closeOpenBox);
        // Polls every 10 ms for as long as the closer lives, which in the fixture is the whole
        // test.
        poll.start(10);
    }

    std::vector<Seen> seen;

private:
    void closeOpenBox()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        poll.stop(); // the wait for the screen runs events, this timer's among them
        const bool shown = testsupport::onScreen(modal);
        if (const auto *box = qobject_cast<QMessageBox *>(modal))
            seen.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons(), shown});
        else
            seen.push_back({modal->windowTitle(), QString(), QMessageBox::NoIcon, {}, shown});
        // Closing ends the box's modal loop, so the click or key that opened it returns.
        modal->close();
        // start() with no argument reuses the 10 ms interval.
        poll.start();
    }

    QTimer poll;
};

class AgreementWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        setup::nameApplication();
        // An empty folder as the launcher's: an unwanted press of I Agree finds no installer.
        ASSERT_TRUE(folder.isValid());
        platform::overrideProgramFolder(folder.path());
        form.show();
        form.activateWindow(); // a bare X server has no window manager to activate it
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_TRUE(testsupport::onScreen(&form));
    }

    void TearDown() override { platform::overrideProgramFolder(QString()); }

    // Built in declaration order, with the box closer last, so it watches from construction and is
    // destroyed before the window.
    QTemporaryDir folder;
    setup::frmMain form;
    ModalBoxCloser boxes;
};

TEST_F(AgreementWindow, IsAFixedCentredWindowWithoutMinimiseOrMaximise)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Wrenfold 2.5 Installation"));
    EXPECT_FALSE(form.windowIcon().isNull());
    // Fixed at 450 by 330, the background picture's size, with equal minimum and maximum sizes so
    // it cannot be resized.
    EXPECT_EQ(form.size(), QSize(450, 330));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());

    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::Tool)); // a tool window would stay out of the taskbar

    const QPoint centre = form.screen()->availableGeometry().center();
    // Centred on the available screen area to within one pixel of Manhattan distance.
    EXPECT_LE((form.geometry().center() - centre).manhattanLength(), 1);
}

TEST_F(AgreementWindow, DrawsTheBackgroundPictureFromTheTopLeftCorner)
{
    const QImage picture(QStringLiteral(":/setup/pictures/setup-background.bmp"));
    // The picture must match the window's size, so the corner points at 449 and 329 exist in both.
    ASSERT_EQ(picture.size(), QSize(450, 330));
    // Grabbing renders the window into an image, so the comparison does not depend on reading the
    // screen.
    const QImage shown = form.grab().toImage();
    // Points the controls leave uncovered, one near each corner and one above the text box.
    for (const QPoint point : {QPoint(0, 0), QPoint(449, 0), QPoint(225, 20), QPoint(0, 329),
                               QPoint(449, 329)})
        EXPECT_EQ(shown.pixel(point), picture.pixel(point)) << point.x() << "," << point.y();
}

struct ControlCase {
    const char *name;
    QRect pixels; // the twips of the design at 15 twips a pixel
    const char *caption;
};

TEST_F(AgreementWindow, PlacesEachControlAsDesigned)
{
    // Design twips divided by 15: txtAgree at 8, 56 is 120, 840 twips, and its 425-pixel width is
    // 6375 twips.
    const ControlCase cases[] = {
        {"txtAgree", QRect(8, 56, 425, 231), ""},
        {"Command1", QRect(60, 294, 165, 27), "I Agree"},
        {"Command2", QRect(224, 294, 165, 27), "I Do Not Agree"},
    };
    for (const ControlCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto *control = form.findChild<QWidget *>(QLatin1String(c.name));
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->isVisible());
        EXPECT_EQ(control->geometry(), c.pixels);
        if (const auto *button = qobject_cast<const QPushButton *>(control)) {
            EXPECT_EQ(button->text(), QLatin1String(c.caption));
            // Neither button is a default, so Return in the text box presses nothing, as the
            // keyboard test checks.
            EXPECT_FALSE(button->isDefault());
        }
    }
}

TEST_F(AgreementWindow, ShowsTheWholeAgreementWrappedFromItsFirstLine)
{
    QString agreement = fileText(QStringLiteral(":/setup/agreement.txt"));
    ASSERT_FALSE(agreement.isEmpty());
    // The resource may use CRLF line ends, while the box holds plain newlines.
    agreement.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    EXPECT_EQ(form.txtAgree->toPlainText(), agreement);

    // The text box starts focused, with the cursor and the view at the very start.
    EXPECT_EQ(QApplication::focusWidget(), form.txtAgree);
    EXPECT_EQ(form.txtAgree->textCursor().position(), 0);
    EXPECT_EQ(form.txtAgree->verticalScrollBar()->value(), 0);
    // A positive maximum means the text is taller than the box, so the always-on vertical bar has
    // something to scroll.
    EXPECT_GT(form.txtAgree->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(form.txtAgree->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(form.txtAgree->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(form.txtAgree->horizontalScrollBar()->maximum(), 0);

    bool wrapped = false;
    const QTextDocument *document = form.txtAgree->document();
    // Wrapping shows as any block laid out on more than one line; with no horizontal scrolling,
    // every long line must wrap.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        wrapped = wrapped || (block.layout() && block.layout()->lineCount() > 1);
    EXPECT_TRUE(wrapped) << "no line of the agreement wraps at the box's width";

    const QPalette colours = form.txtAgree->palette();
    EXPECT_EQ(colours.color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(colours.color(QPalette::Base), QColor(Qt::white));
}

TEST_F(AgreementWindow, ClosesWithTheMakersWebAddressAsBuilt)
{
    // WRENFOLD_SITE must be a string-literal macro from the build, joined at compile time to the
    // literals around it.
    EXPECT_TRUE(form.txtAgree->toPlainText().endsWith(
        QStringLiteral("\n\nWebsite:\t" WRENFOLD_SITE "\n")));
}

TEST_F(AgreementWindow, TabMovesFromTheTextToIAgreeToIDoNotAgree)
{
    // Focus starts in the text box; three Tabs go through both buttons and back to it.
    const QWidget *expected[] = {form.Command1, form.Command2, form.txtAgree};
    for (const QWidget *next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

TEST_F(AgreementWindow, EditingLeavesTheTextUnchangedWhileSelectAndCopyWork)
{
    const QString before = form.txtAgree->toPlainText();
    QApplication::clipboard()->setText(QStringLiteral("pasted"));

    // Typing, Return, Delete, deleting a selection, cut and both paste keys must all leave the
    // read-only text as it was.
    QTest::keyClicks(form.txtAgree, QStringLiteral("typed"));
    QTest::keyClick(form.txtAgree, Qt::Key_Return);
    QTest::keyClick(form.txtAgree, Qt::Key_Delete);
    QTest::keyClick(form.txtAgree, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(form.txtAgree, Qt::Key_Backspace);
    QTest::keyClick(form.txtAgree, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(form.txtAgree, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(form.txtAgree, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(form.txtAgree->toPlainText(), before);

    // Ctrl+Home then Shift+End selects the first line, and Ctrl+C must copy it even though the box
    // is read-only.
    QTest::keyClick(form.txtAgree, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(form.txtAgree, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(form.txtAgree, Qt::Key_C, Qt::ControlModifier);
    // The copy is compared with the text up to the first newline.
    EXPECT_EQ(QApplication::clipboard()->text(), before.section(u'\n', 0, 0));
}

TEST_F(AgreementWindow, IDoNotAgreeRefusesEachTimeAndLeavesTheWindowAsItWas)
{
    QScrollBar *scroll = form.txtAgree->verticalScrollBar();
    // Scrolled halfway, so a refusal that reset the view would show up as a different top line.
    scroll->setValue(scroll->maximum() / 2);
    // What the scroll bar's value means moves as the box lays out more lines; the text at the
    // top does not.
    const auto topOfBox = [this] {
        return form.txtAgree->cursorForPosition(QPoint(0, 0)).position();
    };
    const int top = topOfBox();
    // A position past 0 confirms that the scroll moved the text.
    ASSERT_GT(top, 0);
    const QString text = form.txtAgree->toPlainText();
    const QRect geometry = form.geometry();

    for (std::size_t press = 1; press <= 3; ++press) {
        SCOPED_TRACE(press);
        QTest::mouseClick(form.Command2, Qt::LeftButton); // returns once the box is closed
        // Each press adds exactly one recorded box.
        ASSERT_EQ(boxes.seen.size(), press);
        const ModalBoxCloser::Seen &box = boxes.seen.back();
        EXPECT_EQ(box.title, QStringLiteral("Wrenfold 2.5"));
        EXPECT_EQ(box.text, Refusal);
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_TRUE(box.onScreen);

        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.geometry(), geometry);
        EXPECT_EQ(form.txtAgree->toPlainText(), text);
        EXPECT_EQ(topOfBox(), top);
    }
}

struct KeyCase {
    const char *name;
    int tabs; // from the text box, where the focus starts
    Qt::Key key;
    // A press of Command2 shows as one refusal box recorded by the closer.
    bool pressesCommand2;
};

TEST_F(AgreementWindow, OnlyAFocusedButtonAnswersTheKeyboard)
{
    const KeyCase cases[] = {
        {"Return in the text", 0, Qt::Key_Return, false},
        {"keypad Enter in the text", 0, Qt::Key_Enter, false},
        {"Escape in the text", 0, Qt::Key_Escape, false},
        {"Escape on I Agree", 1, Qt::Key_Escape, false},
        {"Escape on I Do Not Agree", 2, Qt::Key_Escape, false},
        {"Return on I Do Not Agree", 2, Qt::Key_Return, true},
        {"Space on I Do Not Agree", 2, Qt::Key_Space, true},
    };
    // No key in any case may click Command1.
    QSignalSpy agreed(form.Command1, &QPushButton::clicked);
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        form.activateWindow(); // a closed box need not hand the activation back
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.txtAgree->setFocus();
        for (int tab = 0; tab < c.tabs; ++tab)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const std::size_t boxesBefore = boxes.seen.size();

        QTest::keyClick(QApplication::focusWidget(), c.key);
        // Gives a box time to open and be recorded by the closer before the boxes are counted.
        QTest::qWait(50);
        EXPECT_EQ(boxes.seen.size() - boxesBefore, c.pressesCommand2 ? 1u : 0u);
        EXPECT_EQ(agreed.count(), 0);
        EXPECT_TRUE(form.isVisible());
    }
}

// The launcher as a process of its own, copied into a folder of the test's, beside a stand-in
// installer that records where and how it was started.
struct LaunchCase {
    const char *name;
    // The folder name under the temporary root; some cases have blanks in it.
    const char *folder;
    bool installerPresent;
    // The single argument passed to the launcher.
    const char *answer;
    // Whether the installer's record must appear.
    bool installerStarts;
};

// Lets Google Test print a case by its name rather than as raw bytes; it sits in the same
// namespace as LaunchCase, so argument-dependent lookup finds it.
void PrintTo(const LaunchCase &c, std::ostream *out)
{
    *out << c.name;
}

class LauncherProcess : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(LauncherProcess, EndsAtOnceAndStartsTheInstallerOnlyOnAgreement)
{
    const LaunchCase &c = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // A fresh folder for the launcher, whose path may contain blanks.
    const QString folder = QDir(root.path()).filePath(QLatin1String(c.folder));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString launcher = QDir(folder).filePath(QStringLiteral("launcher"));
    // Copies the launcher built as SETUP_DRIVER into this folder and runs it from there.
    ASSERT_TRUE(QFile::copy(QStringLiteral(SETUP_DRIVER), launcher));

    const QString record = QDir(folder).filePath(QStringLiteral("installer-ran"));
    if (c.installerPresent) {
        QFile installer(QDir(folder).filePath(QStringLiteral("setup.exe")));
        ASSERT_TRUE(installer.open(QIODevice::WriteOnly));
        // The shell-script installer writes its working folder and its argument count to
        // installer-ran beside itself.
        installer.write("#!/bin/sh\n"
                        "printf '%s\\n%s\\n' \"$PWD\" \"$#\" \\\n"
                        "    > \"$(dirname \"$0\")/installer-ran\"\n");
        installer.close();
        // Without the owner's execute bit the script could not be started.
        installer.setPermissions(installer.permissions() | QFile::ExeOwner);
    }

    QProcess process;
    process.start(launcher, {QLatin1String(c.answer)});
    ASSERT_TRUE(process.waitForFinished(10000)) << "the launcher did not end";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    // Nothing may appear on standard output.
    EXPECT_EQ(process.readAllStandardOutput(), QByteArray()) << "the launcher showed a window";

    if (c.installerStarts) {
        ASSERT_TRUE(testsupport::waitFor([&] { return QFile(record).size() > 0; }, 5000));
        // The folder and then 0 mean the installer ran in the launcher's folder with no arguments.
        EXPECT_EQ(fileText(record), folder + QStringLiteral("\n0\n"));
    } else {
        // A started installer may write its record after the launcher has ended, so the test waits
        // before checking that none appeared.
        QTest::qWait(500);
        EXPECT_FALSE(QFile::exists(record));
    }
}

// Test names come from each case's name, which Google Test requires to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, LauncherProcess,
    ::testing::Values(LaunchCase{"AgreeStartsTheInstaller", "launcher", true, "agree", true},
                      LaunchCase{"AgreeInAFolderWithBlanks", "Wrenfold 2.5 Setup", true, "agree",
                                 true},
                      LaunchCase{"AgreeWithoutAnInstaller", "launcher", false, "agree", false},
                      LaunchCase{"CloseStartsNothing", "Wrenfold 2.5 Setup", true, "close", false}),
    [](const ::testing::TestParamInfo<LaunchCase> &info) { return std::string(info.param.name); });

} // namespace
