#include "setup/frmMain.h"

#include "platform/Files.h"
#include "platform/ScreenCentre.h"
#include "platform/ShellStart.h"
#include "platform/Twips.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace setup {

namespace {

QString agreementText()
{
    QFile file(QStringLiteral(":/setup/agreement.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll());
}

} // namespace

frmMain::frmMain()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    Picture.load(QStringLiteral(":/setup/pictures/setup-background.bmp"));
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Wrenfold 2.5 Installation"));
    setWindowIcon(QIcon(QStringLiteral(":/setup/pictures/icon.png")));
    setFixedSize(twips::toPixels(6750), twips::toPixels(4950));

    createAgreementBox();
    Command1 = createButton("Command1", QStringLiteral("I Agree"), 900);
    Command2 = createButton("Command2", QStringLiteral("I Do Not Agree"), 3360);
    connect(Command1, &QPushButton::clicked, this, &frmMain::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmMain::Command2_Click);

    setTabOrder(txtAgree, Command1);
    setTabOrder(Command1, Command2);
    txtAgree->setFocus();
    platform::centreOnScreen(this);
}

void frmMain::createAgreementBox()
{
    txtAgree = new QPlainTextEdit(this);
    txtAgree->setObjectName(QStringLiteral("txtAgree"));
    twips::place(txtAgree, {120, 840, 6375, 3465});
    txtAgree->setWordWrapMode(QTextOption::WordWrap);
    txtAgree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtAgree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtAgree->setPlainText(agreementText());
    txtAgree->setReadOnly(true);
    // Read-only alone hides the caret and keyboard selection; the reader keeps both.
    txtAgree->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette colours = txtAgree->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    txtAgree->setPalette(colours);
}

QPushButton *frmMain::createButton(const char *name, const QString &caption, float left)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    twips::place(button, {left, 4410, 2475, 405});
    // Outside a dialog this only lets Enter press the button that has the focus, as Space does;
    // no button answers Enter or Escape from elsewhere in the window.
    button->setAutoDefault(true);
    return button;
}

void frmMain::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawPixmap(0, 0, Picture);
}

void frmMain::Command1_Click()
{
    const QString folder = platform::programFolder();
    // the launcher ends whether the installer started or not, and reports nothing
    platform::startDetached(platform::joinPath(folder, QStringLiteral("setup.exe")), {}, folder);
    // exit(), not quit(): quit() first asks every window to close, running their close handling;
    // exit() only stops the event loop, which returns once this handler does.
    hide();
    QCoreApplication::exit(0);
}

void frmMain::Command2_Click()
{
    // "liscense": misspelt, as users have always seen it
    QMessageBox::critical(this, QCoreApplication::applicationName(),
                          QStringLiteral("You must agree to the liscense agreement in order to "
                                         "install Wrenfold 2.5."));
}

} // namespace setup
