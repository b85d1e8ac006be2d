#include "browser/frmAboutFG.h"

#include "platform/Twips.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

namespace {

void setBackColour(QWidget *control, const QColor &colour)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, colour);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

QLabel *image(QWidget *parent, const char *name, const twips::Rect &placement,
              const QPixmap &picture)
{
    auto *control = new QLabel(parent);
    control->setObjectName(QLatin1String(name));
    twips::place(control, placement);
    control->setPixmap(picture);
    return control;
}

QPixmap picture(const char *name)
{
    return QPixmap(QStringLiteral(":/browser/pictures/") + QLatin1String(name));
}

constexpr twips::Rect FaceSize = {0, 0, 630, 435};

} // namespace

frmAboutFG::frmAboutFG()
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAboutFG"));
    setWindowTitle(QStringLiteral("About Flickguard"));
    setFixedSize(twips::toPixels(4500), twips::toPixels(4935));
    setBackColour(this, QColor(0, 0, 255)); // the design's ground; Form_Load paints the one shown

    Image1 = image(this, "Image1", {0, 0, 4500, 4500}, picture("flickguard-about.png"));
    okdown = image(this, "okdown", FaceSize, picture("okdown.png"));
    okdown->hide();
    ok = image(this, "ok", FaceSize, picture("ok.png"));
    ok->hide();
    Command1 = image(this, "Command1", {3390, 4500, 630, 435}, ok->pixmap());
    Command1->installEventFilter(this);

    // each opening loads the box afresh, so this centres it whenever it opens
    move(screen()->availableGeometry().center() - rect().center());
}

void frmAboutFG::Form_Load()
{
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
        if (Command1->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
            Command1_Click();
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void frmAboutFG::closeEvent(QCloseEvent *event)
{
    event->accept();
    unload();
}

// Escape is no way out: only the OK image and the window system's close command close it.
void frmAboutFG::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel))
        return;
    QDialog::keyPressEvent(event);
}
