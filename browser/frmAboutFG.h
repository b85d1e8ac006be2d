#pragma once

#include "browser/AboutBox.h"

class QLabel;

// The about box of the pop-up suppression feature: a picture on a blue ground and a small
// picture that serves as its OK button, with a pressed and a released face.
class frmAboutFG : public AboutBox<frmAboutFG> {
    Q_OBJECT

public:
    frmAboutFG();

    void Form_Load();
    void Command1_Click();
    void Command1_MouseDown();
    void Command1_MouseUp();

    QLabel *Image1;
    QLabel *Command1;
    QLabel *okdown;
    QLabel *ok;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
