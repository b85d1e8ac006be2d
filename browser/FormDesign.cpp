#include "browser/FormDesign.h"

#include <QAbstractButton>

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

} // namespace design
