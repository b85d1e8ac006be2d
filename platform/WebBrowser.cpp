/*
 * Wraps QWebEngineView behind browser-style methods. Every view uses one shared profile. Link
 * hovers and load changes become StatusTextChange, and ExecWB's print command opens a print
 * dialog. createWindow lets NewWindow2 handlers refuse a new window before a PopUpWindow is made.
 */
#include "platform/WebBrowser.h"

#include "platform/PopUpWindow.h"

#include <QApplication>
#include <QPrintDialog>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace platform {

namespace {

constexpr int PrintCommand = 6;

} // namespace

WebBrowser::WebBrowser(QWidget *parent) : QWebEngineView(parent)
{
    // The page is parented to the view, while the profile is shared among all views.
    setPage(new QWebEnginePage(sharedProfile(), this));
    connect(page(), &QWebEnginePage::linkHovered, this, &WebBrowser::StatusTextChange);
    connect(page(), &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo &loading) {
                if (loading.status() == QWebEngineLoadingInfo::LoadStartedStatus)
                    emit StatusTextChange(QStringLiteral("Opening page ") + loading.url().toString()
                                          + QStringLiteral("..."));
                else
                    emit StatusTextChange(QStringLiteral("Done"));
            });
    // Printing finishes asynchronously, so the printer must outlive the print call; releasing it
    // here lets ExecWB accept the next print.
    connect(this, &QWebEngineView::printFinished, this, [this] { printer.reset(); });
}

WebBrowser::~WebBrowser() = default;

void WebBrowser::Navigate(const QString &url)
{
    load(QUrl::fromUserInput(url));
}

void WebBrowser::GoBack()
{
    back();
}

void WebBrowser::GoForward()
{
    forward();
}

void WebBrowser::Refresh()
{
    reload();
}

void WebBrowser::Stop()
{
    stop();
}

void WebBrowser::ExecWB(int command, int)
{
    // Only command 6 is acted on; a print request while one is pending is ignored.
    if (command != PrintCommand || printer) // one print at a time
        return;
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), this);
    if (dialog.exec() == QDialog::Accepted)
        print(printer.get());
    else
        printer.reset();
}

QWebEngineProfile *WebBrowser::sharedProfile()
{
    // Created on first use and parented to the application, so it is deleted with it.
    static QWebEngineProfile *const profile = new QWebEngineProfile(qApp);
    return profile;
}

// A window the handlers let through opens on its own, outside the main window.
QWebEngineView *WebBrowser::createWindow(QWebEnginePage::WebWindowType)
{
    // Handlers set Cancel through the reference to refuse; returning null tells the web engine no
    // window was opened.
    bool Cancel = false;
    emit NewWindow2(Cancel);
    if (Cancel)
        return nullptr;
    return new PopUpWindow(screen());
}

} // namespace platform
