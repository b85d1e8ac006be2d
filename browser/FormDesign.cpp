#include "browser/FormDesign.h"

#include <QAbstractButton>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>

namespace design {

QPixmap picture(const char *name)
{
    return QPixmap(QStringLiteral(":/browser/pictures/") + QLatin1String(name));
}

QFont arial(qreal points)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    return font;
}

void setBackColour(QWidget *control, const QColor &colour)
{
    QPalette palette = control->palette();
    if (qobject_cast<QLineEdit *>(control)) {
        // a text box's back colour is its field's; the style draws the frame around it
        palette.setColor(QPalette::Base, colour);
        control->setPalette(palette);
        return;
    }
    palette.setColor(QPalette::Window, colour);
    if (qobject_cast<QAbstractButton *>(control))
        palette.setColor(QPalette::Button, colour); // a button's face; a form's stays its own
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

void setForeColour(QWidget *control, const QColor &colour)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    control->setPalette(palette);
}

void setFace(QPushButton *button, const QPixmap &face)
{
    button->setIcon(QIcon(face));
    button->setIconSize(face.size());
}

} // namespace design
