// Runs the launcher's window and answers it as a user would, so that a test can watch the
// process from outside: "agree" clicks I Agree, "close" closes the window. Every other window
// that shows is named on standard output.

#include "setup/Application.h"
#include "setup/frmMain.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

class OtherWindowReport : public QObject {
public:
    explicit OtherWindowReport(const QWidget *form) : form(form) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && watched != form) {
            const auto *widget = static_cast<const QWidget *>(watched);
            if (widget->isWindow()) {
                std::printf("%s \"%s\"\n", widget->metaObject()->className(),
                            qPrintable(widget->windowTitle()));
                std::fflush(stdout);
            }
        }
        return false;
    }

private:
    const QWidget *form;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setup::nameApplication();
    const QString action = QApplication::arguments().value(1);

    setup::frmMain form;
    OtherWindowReport report(&form);
    app.installEventFilter(&report);
    form.show();

    if (action == QLatin1String("agree"))
        QTimer::singleShot(0, &form, [&form] { QTest::mouseClick(form.Command1, Qt::LeftButton); });
    else if (action == QLatin1String("close"))
        QTimer::singleShot(0, &form, &QWidget::close);
    else
        return 2;
    return QApplication::exec();
}
