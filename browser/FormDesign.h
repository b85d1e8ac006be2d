#pragma once

#include "platform/Twips.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QPushButton;

// What the forms' designs share: pictures, fonts, colours and controls placed in twips.
namespace design {

// The back colour of the forms and of the main window's panel.
constexpr QColor FormGrey(224, 224, 224);

QPixmap picture(const char *name);
QFont arial(qreal points);
void setBackColour(QWidget *control, const QColor &colour);
void setForeColour(QWidget *control, const QColor &colour);

// A button shows a picture in place of a caption.
void setFace(QPushButton *button, const QPixmap &face);

template <class Control>
Control *newControl(QWidget *parent, const char *name, const twips::Rect &placement)
{
    auto *control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    twips::place(control, placement);
    return control;
}

} // namespace design
