/*
 * Tests the two about boxes: their window kind, size and centring, how OK, the window system's
 * close and Escape affect them, the disclaimer and link labels, focus, the Flickguard box's image
 * button, and the link starting the desktop's opener. Boxes are reached through instance(),
 * unloaded in TearDown and freed by flushing deferred deletions. Parameterised suites run the
 * shared checks on each box and the image button under several presses, and a shell script put on
 * PATH stands as the opener and logs each start.
 */
#include "browser/frmAbout.h"
#include "browser/frmAboutFG.h"
#include "support/OnScreen.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <ostream>
#include <vector>

namespace {

// The site address that the link label ends with and that the opener must receive.
const QString Site = QStringLiteral(WRENFOLD_SITE);

// Shows the box without blocking the test and waits until it takes input. Without a window
// manager nobody else activates it.
template <class Form>
Form &open(Form &box)
{
    box.show();
    box.activateWindow();
    // EXPECT rather than ASSERT, since the function returns a reference: a failure is recorded and
    // the test goes on.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
    EXPECT_TRUE(testsupport::onScreen(&box));
    return box;
}

// Opens the box modally, as the toolbar does, and runs `action` once it is up.
void execWith(QDialog &box, const std::function<void()> &action)
{
    // A zero timer fires only once exec's modal loop is running, so the action meets the box while
    // it is shown modally.
    QTimer::singleShot(0, &box, action);
    // The box is the timer's context, so the reject is dropped if the box is deleted first.
    QTimer::singleShot(5000, &box, &QDialog::reject); // a box that never closes must not hang
    box.exec();
}

// The widgets of unloaded boxes go when deferred deletions run.
void releaseUnloaded()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool showsFace(const QLabel *image, const QLabel *face)
{
    // Compared pixel by pixel as images, so a copied or reloaded face still matches.
    return image->pixmap().toImage() == face->pixmap().toImage();
}

// Every descendant whose focus policy is other than NoFocus, in findChildren order.
std::vector<QWidget *> focusTakers(const QWidget &box)
{
    std::vector<QWidget *> takers;
    for (QWidget *control : box.findChildren<QWidget *>())
        if (control->focusPolicy() != Qt::NoFocus)
            takers.push_back(control);
    return takers;
}

// Taken before and after an action to show that no window appeared or vanished.
std::vector<QWidget *> visibleWindows()
{
    std::vector<QWidget *> windows;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible())
            windows.push_back(window);
    return windows;
}

class AboutBoxes : public ::testing::Test {
protected:
    void TearDown() override
    {
        frmAbout::unload();
        frmAboutFG::unload();
        // Runs last, so boxes this test unloaded are deleted before the next test asks instance()
        // for a fresh one.
        releaseUnloaded();
    }
};

// One row per box, holding how to reach it, check it is loaded and press its OK, and the caption
// and size it must have.
struct Box {
    const char *name;
    // Returns the box as a QDialog so one test body serves both boxes; calling it after an unload
    // gives a new box.
    QDialog &(*instance)();
    bool (*isLoaded)();
    void (*clickOk)(QDialog &box);
    QString caption;
    // The expected size, also both the minimum and the maximum, as the box is fixed.
    QSize client;
};

const Box Boxes[] = {
    {"frmAbout", []() -> QDialog & { return frmAbout::instance(); }, &frmAbout::isLoaded,
     [](QDialog &box) {
         QTest::mouseClick(static_cast<frmAbout &>(box).Command1, Qt::LeftButton);
     },
     QStringLiteral("About Wrenfold 2.5"), QSize(435, 312)},
    {"frmAboutFG", []() -> QDialog & { return frmAboutFG::instance(); }, &frmAboutFG::isLoaded,
     [](QDialog &box) {
         QTest::mouseClick(static_cast<frmAboutFG &>(box).Command1, Qt::LeftButton);
     },
     QStringLiteral("About Flickguard"), QSize(300, 329)},
};

// gtest prints parameters with this; without it a failure would dump the struct's bytes.
void PrintTo(const Box &box, std::ostream *out)
{
    *out << box.name;
}

class EachBox : public AboutBoxes, public ::testing::WithParamInterface<Box> {};

TEST_P(EachBox, IsAFixedToolWindowCentredOnTheScreen)
{
    QDialog &box = open(GetParam().instance());
    EXPECT_EQ(box.windowTitle(), GetParam().caption);
    EXPECT_EQ(box.size(), GetParam().client);
    // Minimum and maximum equal to the size keep the user from resizing.
    EXPECT_EQ(box.minimumSize(), GetParam().client);
    EXPECT_EQ(box.maximumSize(), GetParam().client);

    const Qt::WindowFlags flags = box.windowFlags();
    // Tool, not Dialog: windowType reads just the type bits of the flags.
    EXPECT_EQ(box.windowType(), Qt::Tool);
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));

    // The 2 pixel tolerance allows for rounding when the free space does not halve evenly.
    const QPoint centre = box.screen()->availableGeometry().center();
    EXPECT_NEAR(box.frameGeometry().center().x(), centre.x(), 2);
    EXPECT_NEAR(box.frameGeometry().center().y(), centre.y(), 2);
}

TEST_P(EachBox, OkUnloadsTheBoxAndEndsItsModalShowing)
{
    // QPointer turns null once the box is deleted, which is checked after the flush.
    QPointer<QDialog> box = &GetParam().instance();
    // The click runs inside exec's loop; if OK left the box up, the 5 s reject would end the loop
    // and isLoaded would still be true.
    execWith(*box, [&] { GetParam().clickOk(*box); });
    EXPECT_FALSE(GetParam().isLoaded());
    releaseUnloaded();
    EXPECT_TRUE(box.isNull());
}

TEST_P(EachBox, TheWindowSystemsCloseUnloadsTheBoxAndEndsItsModalShowing)
{
    QPointer<QDialog> box = &GetParam().instance();
    // Closes the box's QWindow, the path a close from the window system takes, rather than calling
    // the dialog's own close.
    execWith(*box, [&] { box->windowHandle()->close(); });
    EXPECT_FALSE(GetParam().isLoaded());
    releaseUnloaded();
    EXPECT_TRUE(box.isNull());
}

TEST_P(EachBox, EscapeLeavesTheBoxOpen)
{
    QDialog &box = open(GetParam().instance());
    // Escape rejects an ordinary QDialog; this box must stay loaded and shown.
    QTest::keyClick(box.windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(GetParam().isLoaded());
    EXPECT_TRUE(box.isVisible());
}

INSTANTIATE_TEST_SUITE_P(AboutBoxes, EachBox, ::testing::ValuesIn(Boxes),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AboutBoxes, AboutBoxShowsTheDisclaimerVersionAndLinkUncut)
{
    frmAbout &box = open(frmAbout::instance());
    QFile disclaimer(QStringLiteral(":/browser/disclaimer.txt"));
    ASSERT_TRUE(disclaimer.open(QIODevice::ReadOnly));
    // The label holds the file's text without surrounding whitespace, such as a final newline.
    EXPECT_EQ(box.Label7->text(), QString::fromUtf8(disclaimer.readAll()).trimmed());
    // The height needed at the label's width fits the height it has, so no line of the disclaimer
    // is cut off.
    EXPECT_LE(box.Label7->heightForWidth(box.Label7->width()), box.Label7->height());

    EXPECT_EQ(box.lblVersion->text(), QStringLiteral("Version 2.5.0"));
    // The link text ends in two spaces, the site and a slash.
    EXPECT_TRUE(box.Label8->text().endsWith(QStringLiteral("  ") + Site + '/'))
        << box.Label8->text().toStdString();
    for (const QLabel *fitted : {box.lblVersion, box.Label8}) {
        SCOPED_TRACE(fitted->objectName().toStdString());
        EXPECT_GE(fitted->width(), fitted->sizeHint().width());
        EXPECT_GE(fitted->height(), fitted->sizeHint().height());
        // Nor may either label reach past the box's right edge.
        EXPECT_LE(fitted->geometry().right(), box.rect().right());
    }
    // An arrow, not the pointing hand that links often get.
    EXPECT_EQ(box.Label8->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(AboutBoxes, AboutBoxOkIsTheOnlyControlToTakeTheFocusAndHoldsIt)
{
    frmAbout &box = open(frmAbout::instance());
    // Any other control with a focus policy, even a label, makes this fail.
    EXPECT_EQ(focusTakers(box), std::vector<QWidget *>{box.Command1});
    EXPECT_EQ(QApplication::focusWidget(), box.Command1);
}

TEST_F(AboutBoxes, AboutBoxOkIsPressedFromTheKeyboard)
{
    // Each key on a freshly opened box, since the first key unloads it.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(testing::Message() << "key " << key);
        open(frmAbout::instance());
        QTest::keyClick(frmAbout::instance().windowHandle(), key);
        EXPECT_FALSE(frmAbout::isLoaded());
        // Flushed so the next round's instance() builds a new box.
        releaseUnloaded();
    }
}

TEST_F(AboutBoxes, NoControlOfTheFlickguardBoxTakesTheFocus)
{
    frmAboutFG &box = open(frmAboutFG::instance());
    // Not even the image button may take it.
    EXPECT_TRUE(focusTakers(box).empty());
}

TEST_F(AboutBoxes, FlickguardBoxLoadsAfreshWithTheReleasedFaceOnItsBlueGround)
{
    QPointer<frmAboutFG> first = &open(frmAboutFG::instance());
    // Clicking the OK image unloads the box; the flush deletes it, so the next instance() is a new
    // box.
    QTest::mouseClick(first->Command1, Qt::LeftButton);
    releaseUnloaded();
    ASSERT_TRUE(first.isNull());

    frmAboutFG &box = open(frmAboutFG::instance());
    EXPECT_TRUE(showsFace(box.Command1, box.ok));
    // band, picture edges and the face's ground are one colour: no seams show
    const QImage shown = box.grab().toImage();
    // Two pixels in from the left and from the bottom, inside the band.
    const QPoint band(2, box.height() - 2);
    // Top-right pixel, the picture's far corner.
    const QPoint corner(box.width() - 1, 0);
    const QPoint face = box.Command1->geometry().topLeft();
    for (const QPoint &at : {band, QPoint(0, 0), corner, face}) {
        SCOPED_TRACE(testing::Message() << at.x() << ", " << at.y());
        // The blue ground, red 0, green 102, blue 255.
        EXPECT_EQ(shown.pixelColor(at), QColor(0, 102, 255));
    }
}

struct Press {
    const char *name;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const Press &press, std::ostream *out)
{
    *out << press.name;
}

class OkImage : public AboutBoxes, public ::testing::WithParamInterface<Press> {
protected:
    void SetUp() override
    {
        box = &open(frmAboutFG::instance());
        // With two equal faces the checks below could not tell pressed from released.
        ASSERT_FALSE(showsFace(box->ok, box->okdown)) << "the faces must differ";
    }

    frmAboutFG *box = nullptr;
};

TEST_P(OkImage, ShowsThePressedFaceWhileHeldAndClosesTheBoxAfterTheRelease)
{
    // While held, the image shows the pressed face.
    QTest::mousePress(box->Command1, GetParam().button, GetParam().modifiers);
    EXPECT_TRUE(showsFace(box->Command1, box->okdown));
    // Released over the image, it shows the released face again and the box unloads.
    QTest::mouseRelease(box->Command1, GetParam().button, GetParam().modifiers);
    EXPECT_TRUE(showsFace(box->Command1, box->ok));
    EXPECT_FALSE(frmAboutFG::isLoaded());
}

TEST_P(OkImage, ReleasedOffTheImageShowsTheReleasedFaceAndLeavesTheBoxOpen)
{
    // Ten pixels left of the image and halfway down: outside it.
    const QPoint off(-10, box->Command1->height() / 2);
    QTest::mousePress(box->Command1, GetParam().button, GetParam().modifiers);
    // Still held off the image, the face stays pressed.
    QTest::mouseMove(box->Command1, off);
    EXPECT_TRUE(showsFace(box->Command1, box->okdown));
    // Released off the image there is no click, so the box stays.
    QTest::mouseRelease(box->Command1, GetParam().button, GetParam().modifiers, off);
    EXPECT_TRUE(showsFace(box->Command1, box->ok));
    EXPECT_TRUE(frmAboutFG::isLoaded());
    EXPECT_TRUE(box->isVisible());
}

// Right, middle and shifted presses must act like a plain left click.
INSTANTIATE_TEST_SUITE_P(AnyButton, OkImage,
                         ::testing::Values(Press{"Left", Qt::LeftButton, {}},
                                           Press{"Right", Qt::RightButton, {}},
                                           Press{"Middle", Qt::MiddleButton, {}},
                                           Press{"ShiftLeft", Qt::LeftButton, Qt::ShiftModifier}),
                         [](const auto &info) { return std::string(info.param.name); });

// The link starts the desktop's opener; a stand-in on PATH records each start.
class Link : public AboutBoxes {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // PATH is saved so TearDown restores whatever installOpener or a test changed.
        savedPath = qgetenv("PATH");
    }

    void TearDown() override
    {
        qputenv("PATH", savedPath);
        // The base TearDown still unloads the boxes.
        AboutBoxes::TearDown();
    }

    // The stand-in writes one line a start: the number of its arguments, then the arguments.
    void installOpener()
    {
        QFile opener(folder.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        // $# and $* give the argument count and the arguments joined by spaces: a start with only
        // the site logs a 1, a space, then the site.
        opener.write("#!/bin/sh\nprintf '%s %s\\n' \"$#\" \"$*\" >> '"
                     + QFile::encodeName(recordPath()) + "'\n");
        opener.close();
        // Owner-only read, write and execute, so the shell can run it as the opener.
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Put first on PATH, so this folder is searched before any real opener.
        qputenv("PATH", QFile::encodeName(folder.path()) + ':' + savedPath);
    }

    QString recordPath() const { return folder.filePath(QStringLiteral("starts")); }

    QStringList starts() const
    {
        QFile record(recordPath());
        if (!record.open(QIODevice::ReadOnly))
            return {};
        // SkipEmptyParts drops the empty piece after the final newline; no record file means no
        // starts yet.
        return QString::fromUtf8(record.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir folder;
    QByteArray savedPath;
};

TEST_F(Link, EachClickStartsTheOpenerWithTheSiteAddressAndLeavesTheBoxOpen)
{
    installOpener();
    frmAbout &box = open(frmAbout::instance());
    // Ten pixels past the label's right edge.
    const QPoint off(box.Label8->width() + 10, 0);
    QTest::mousePress(box.Label8, Qt::LeftButton);
    QTest::mouseRelease(box.Label8, Qt::LeftButton, {}, off); // no click: released elsewhere
    QTest::mouseClick(box.Label8, Qt::LeftButton);
    QTest::mouseClick(box.Label8, Qt::LeftButton);
    EXPECT_TRUE(frmAbout::isLoaded());
    EXPECT_TRUE(box.isVisible());

    // Two starts, from the two clicks; the press released elsewhere must not add a third.
    EXPECT_TRUE(testsupport::waitFor([this] { return starts().size() >= 2; }, 5000));
    QTest::qWait(200); // room for a start too many to show
    const QString oneStart = QStringLiteral("1 ") + Site;
    // Exactly two lines, each with one argument, the site.
    EXPECT_EQ(starts(), QStringList({oneStart, oneStart}));
}

TEST_F(Link, WithNoOpenerToStartAClickDoesNothing)
{
    // PATH holds only the temporary folder, where no opener was written, so none can be found.
    qputenv("PATH", QFile::encodeName(folder.path()));
    frmAbout &box = open(frmAbout::instance());
    const std::vector<QWidget *> windows = visibleWindows();
    QTest::mouseClick(box.Label8, Qt::LeftButton);
    // Time for any window an error might open to appear.
    QTest::qWait(100);
    EXPECT_TRUE(frmAbout::isLoaded());
    EXPECT_TRUE(box.isVisible());
    // The same windows as before: no error box has opened.
    EXPECT_EQ(visibleWindows(), windows);
}

} // namespace
