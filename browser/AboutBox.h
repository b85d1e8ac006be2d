#pragma once

#include "browser/SingleForm.h"
#include "platform/ScreenCentre.h"
#include "platform/Twips.h"

#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>

// A small fixed tool window, centred, that only its own OK or the window system's close
// command closes; either unloads it. Escape is no way out: it has no cancel button.
template <class Form>
class AboutBox : public QDialog, public SingleForm<Form> {
protected:
    AboutBox(const QString &caption, float clientWidth, float clientHeight)
        : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                               | Qt::WindowCloseButtonHint)
    {
        setWindowTitle(caption);
        setFixedSize(twips::toPixels(clientWidth), twips::toPixels(clientHeight));
        // each opening loads the box afresh, so this centres it whenever it opens
        platform::centreOnScreen(this);
    }

    void closeEvent(QCloseEvent *event) override
    {
        event->accept();
        SingleForm<Form>::unload();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (!event->matches(QKeySequence::Cancel))
            QDialog::keyPressEvent(event);
    }
};
