/*
 * Builds the about box from code, placing each control in twips: the picture, an etched separator,
 * the disclaimer read from a resource, the version, OK and a link label. OK unloads the box
 * through SingleForm. The link is a plain QLabel that the dialog's own event filter makes
 * clickable, and clicking it opens the site address.
 */
#include "browser/frmAbout.h"

#include "browser/FormDesign.h"
#include "platform/ShellStart.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

using namespace design;

namespace {

QString site()
{
    return QStringLiteral(WRENFOLD_SITE);
}

// A one-pixel horizontal line from x1 to x2.
QFrame *line(QWidget *parent, const char *name, float x1, float y, float x2, const QColor &colour)
{
    // The height is one pixel's worth of twips, so the frame paints as a one-pixel line in its
    // back colour, x2 - x1 twips wide.
    auto *drawn = newControl<QFrame>(parent, name, {x1, y, x2 - x1, twips::PerPixel});
    setBackColour(drawn, colour);
    return drawn;
}

// A label that sizes itself to fit its text.
void setFittedText(QLabel *label, const QString &text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    // adjustSize replaces the width and height given to newControl and keeps its position.
    label->adjustSize();
}

QString disclaimer()
{
    QFile text(QStringLiteral(":/browser/disclaimer.txt"));
    // A missing or unreadable resource leaves the disclaimer label empty instead of failing the
    // box.
    return text.open(QIODevice::ReadOnly) ? QString::fromUtf8(text.readAll()).trimmed()
                                          : QString();
}

} // namespace

frmAbout::frmAbout() : AboutBox(QStringLiteral("About Wrenfold 2.5"), 6525, 4680)
{
    setObjectName(QStringLiteral("frmAbout"));
    setFont(arial(8.25));
    setBackColour(this, FormGrey);

    Image1 = newControl<QLabel>(this, "Image1", {240, 0, 6000, 2250});
    Image1->setPixmap(picture("aboutpicture.png"));

    // grey over white: an etched separator
    Line2 = line(this, "Line2", 120, 2355, 6450, QColor(128, 128, 128));
    // Starts 15 twips below Line2, so the white shows just under the grey.
    Line1 = line(this, "Line1", 120, 2370, 6450, QColor(255, 255, 255));

    Label7 = newControl<QLabel>(this, "Label7", {120, 2400, 4815, 1995});
    Label7->setFont(arial(6.75));
    setForeColour(Label7, QColor(0, 0, 0));
    Label7->setTextFormat(Qt::PlainText);
    Label7->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label7->setWordWrap(true);
    Label7->setText(disclaimer());

    lblVersion = newControl<QLabel>(this, "lblVersion", {5460, 2430, 975, 210});
    setFittedText(lblVersion, QStringLiteral("Version 2.5.0"));

    Command1 = newControl<QPushButton>(this, "Command1", {5070, 3030, 1335, 375});
    Command1->setText(QStringLiteral("OK"));
    connect(Command1, &QPushButton::clicked, this, &frmAbout::Command1_Click);

    QFont link = arial(9);
    link.setUnderline(true);
    Label8 = newControl<QLabel>(this, "Label8", {120, 4380, 4500, 225});
    Label8->setFont(link);
    setForeColour(Label8, QColor(0, 0, 255));
    setFittedText(Label8,
                  QStringLiteral("Visit Wrenfold Software on the web at:  ") + site() + '/');
    // From here on the dialog sees Label8's events first.
    Label8->installEventFilter(this);
}

void frmAbout::Command1_Click()
{
    // Hiding the dialog also ends the exec() that frmMain runs it under; the next opening builds a
    // fresh box.
    unload();
}

void frmAbout::Label8_Click()
{
    platform::openAddress(site()); // where no opener can be started, nothing happens
}

// Label8 takes its presses; a release over it after a press on it is its click.
bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != Label8)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Swallowed so that the press goes no further; only the release decides.
        return true;
    case QEvent::MouseButtonRelease:
        // The release goes to the label that took the press, so a press dragged off before release
        // opens nothing.
        if (Label8->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
            Label8_Click();
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}
