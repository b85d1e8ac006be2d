#pragma once

#include <QPrinter>
#include <QWebEngineView>

#include <memory>

class QWebEngineProfile;

namespace platform {

// The browser control: a web view with the operations and events that forms expect of it.
class WebBrowser : public QWebEngineView {
    Q_OBJECT

public:
    explicit WebBrowser(QWidget *parent = nullptr);
    ~WebBrowser() override;

    void Navigate(const QString &url);
    void GoBack();
    void GoForward();
    void Refresh();
    void Stop();
    // Command 6 is print: the print dialog, then the page to the chosen printer.
    void ExecWB(int command, int option);

    // Every browser of the program shares one profile that keeps nothing on disk.
    static QWebEngineProfile *sharedProfile();

signals:
    // The page asks for a new window; a handler that sets Cancel refuses it.
    void NewWindow2(bool &Cancel);
    void StatusTextChange(const QString &Text);

protected:
    QWebEngineView *createWindow(QWebEnginePage::WebWindowType type) override;

private:
    std::unique_ptr<QPrinter> printer; // lives until the print has finished
};

} // namespace platform
