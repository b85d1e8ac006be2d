#include "browser/frmResult.h"

#include "browser/FormDesign.h"
#include "browser/Module1.h"
#include "browser/frmMain.h"
#include "platform/Twips.h"
#include "platform/WebBrowser.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

constexpr Qt::WindowFlags ChildFrame = Qt::SubWindow | Qt::CustomizeWindowHint
    | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
    | Qt::WindowCloseButtonHint;

} // namespace

frmResult::frmResult()
{
    setObjectName(QStringLiteral("frmResult"));
    design::setBackColour(this, design::FormGrey);
    design::setForeColour(this, Qt::black);
    setFont(design::arial(8.25));

    WebBrowser1 =
        design::newControl<platform::WebBrowser>(this, "WebBrowser1", {30, 30, 4305, 2655});

    txtText = design::newControl<QLineEdit>(this, "txtText", {30, 3210, 4005, 315});
    txtText->setReadOnly(true);
    design::setBackColour(txtText, design::FormGrey);
    design::setForeColour(txtText, Qt::black);

    connect(WebBrowser1, &platform::WebBrowser::NewWindow2, this,
            &frmResult::WebBrowser1_NewWindow2);
    connect(WebBrowser1, &platform::WebBrowser::StatusTextChange, this,
            &frmResult::WebBrowser1_StatusTextChange);

    child = frmMain::instance().mdiArea->addSubWindow(this, ChildFrame);
    // "Seach": misspelt, as users have always seen it
    child->setWindowTitle(QStringLiteral("Seach Results"));
    // the main window's picture, decoded once for all result windows
    child->setWindowIcon(frmMain::instance().windowIcon());
    child->installEventFilter(this);
    // released at the end of the program, before the browsers' shared profile
    connect(qApp, &QCoreApplication::aboutToQuit, child, &QObject::deleteLater);
    Form_Load();
}

frmResult *frmResult::of(QMdiSubWindow *window)
{
    return window ? qobject_cast<frmResult *>(window->widget()) : nullptr;
}

QString frmResult::Caption() const
{
    return child->windowTitle();
}

void frmResult::setCaption(const QString &caption)
{
    child->setWindowTitle(caption);
}

void frmResult::Show()
{
    child->show();
}

void frmResult::Unload()
{
    // the area made the child window delete itself on close, and this form goes with it
    child->close();
}

// The outer size is the child window's, title bar and frame included.
void frmResult::Form_Load()
{
    twips::setHeight(child, 3960);
    twips::setWidth(child, 4530);
}

// Each step reads back what the one before left: a refused size keeps the old one.
void frmResult::Form_Resize()
{
    const twips::Rect outer = twips::placement(child);
    twips::setHeight(WebBrowser1, outer.Height - 800.0f);
    twips::setWidth(WebBrowser1, outer.Width - 150.0f);
    twips::setWidth(txtText, twips::placement(WebBrowser1).Width);
    const twips::Rect browser = twips::placement(WebBrowser1);
    twips::setTop(txtText, browser.Top + browser.Height);
}

void frmResult::WebBrowser1_NewWindow2(bool &Cancel)
{
    frmMain &main = frmMain::instance();
    if (main.chkFlickguard->checkState() != Qt::Checked)
        return;
    Cancel = true;
    Module1::Raise(Module1::BlockedPopupCount);
    main.showFlickguarded(Module1::BlockedPopupCount);
}

void frmResult::WebBrowser1_StatusTextChange(const QString &Text)
{
    txtText->setText(Text);
    txtText->setCursorPosition(0); // a long address shows from its start
}

bool frmResult::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == child && event->type() == QEvent::Resize)
        Form_Resize();
    return QWidget::eventFilter(watched, event);
}
