/*
 * Builds the Flickguard about box from pictures alone: a full-size picture, plus an image label
 * that serves as its OK button. Two more hidden labels hold that button's pressed and released
 * faces. The dialog's event filter turns mouse events on the button label into the MouseDown,
 * MouseUp and Click handlers.
 */
#include "browser/frmAboutFG.h"

#include "browser/FormDesign.h"

#include <QLabel>
#include <QMouseEvent>

using namespace design;

namespace {

QLabel *image(QWidget *parent, const char *name, const twips::Rect &placement,
              const QPixmap &face)
{
    QLabel *control = newControl<QLabel>(parent, name, placement);
    control->setPixmap(face);
    return control;
}

// okdown and ok are never shown, so only the size matters and both sit at the origin.
constexpr twips::Rect FaceSize = {0, 0, 630, 435};

} // namespace

frmAboutFG::frmAboutFG() : AboutBox(QStringLiteral("About Flickguard"), 4500, 4935)
{
    setObjectName(QStringLiteral("frmAboutFG"));
    setBackColour(this, QColor(0, 0, 255)); // the design's ground; Form_Load paints the one shown

    Image1 = image(this, "Image1", {0, 0, 4500, 4500}, picture("flickguard-about.png"));
    okdown = image(this, "okdown", FaceSize, picture("okdown.png"));
    okdown->hide();
    ok = image(this, "ok", FaceSize, picture("ok.png"));
    ok->hide();
    // Starts with the released face, copied from ok.
    Command1 = image(this, "Command1", {3390, 4500, 630, 435}, ok->pixmap());
    Command1->installEventFilter(this);
}

void frmAboutFG::Form_Load()
{
    // Runs when instance() loads the form, so this ground replaces the constructor's before exec()
    // shows the box.
    setBackColour(this, QColor(0, 102, 255));
}

void frmAboutFG::Command1_Click()
{
    unload();
}

void frmAboutFG::Command1_MouseDown()
{
    Command1->setPixmap(okdown->pixmap());
}

void frmAboutFG::Command1_MouseUp()
{
    Command1->setPixmap(ok->pixmap());
}

// Any mouse button: a press is MouseDown, a release MouseUp, and a release over the image
// after a press on it is also its click.
bool frmAboutFG::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != Command1)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        Command1_MouseDown();
        return true;
    case QEvent::MouseButtonRelease:
        Command1_MouseUp();
        // The face resets on every release, even one dragged off the image; such a release does
        // not click.
        if (Command1->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
            Command1_Click();
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}
