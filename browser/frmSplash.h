#pragma once

#include "browser/SingleForm.h"

#include <QWidget>

#include <cstdint>

class QLabel;

// The start-up window: it brings the engine list up to date and hands over to the main window.
class frmSplash : public QWidget, public SingleForm<frmSplash> {
    Q_OBJECT

public:
    frmSplash();

    void Form_Initialize();
    // Throws platform::SystemError when a step of the start-up fails.
    void Form_Load();
    void Pause(const int32_t &Duration);

    QLabel *lblStatus;
    QLabel *Image1;
};
