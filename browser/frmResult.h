#pragma once

#include <QWidget>

class QLineEdit;
class QMdiSubWindow;

namespace platform {
class WebBrowser;
}

// A result window: one engine's page in a child window of the main window's area, with the
// browser's status text under it.
class frmResult : public QWidget {
    Q_OBJECT

public:
    // Creates the window inside the main window's area, loaded but not yet shown.
    frmResult();

    // The result window that a child window of the main window holds, if any.
    static frmResult *of(QMdiSubWindow *window);

    void setCaption(const QString &caption);
    void Show();
    void Unload();

    void Form_Load();
    void Form_Resize();
    void WebBrowser1_NewWindow2(bool &Cancel);
    void WebBrowser1_StatusTextChange(const QString &Text);

    // Only the tests read these back.
    QMdiSubWindow *childWindow() const { return child; }
    QString Caption() const;

    platform::WebBrowser *WebBrowser1;
    QLineEdit *txtText;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMdiSubWindow *child;
};
