#pragma once

#include <QPixmap>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace setup {

// The agreement window: the licence text over the background picture and the two answers.
class frmMain : public QWidget {
    Q_OBJECT

public:
    frmMain();

    void Command1_Click();
    void Command2_Click();

    QPlainTextEdit *txtAgree;
    QPushButton *Command1;
    QPushButton *Command2;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void createAgreementBox();
    QPushButton *createButton(const char *name, const QString &caption, float left);

    QPixmap Picture;
};

} // namespace setup
