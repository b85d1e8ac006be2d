#pragma once

#include "browser/AboutBox.h"

class QFrame;
class QLabel;
class QPushButton;

// The program's about box: the about picture, the version, the disclaimer, OK and the link
// to the maker's web site.
class frmAbout : public AboutBox<frmAbout> {
    Q_OBJECT

public:
    frmAbout();

    void Command1_Click();
    void Label8_Click();

    QLabel *Image1;
    QFrame *Line2;
    QFrame *Line1;
    QLabel *Label7;
    QLabel *lblVersion;
    QPushButton *Command1;
    QLabel *Label8;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
