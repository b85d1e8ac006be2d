/*
 * Converts between twips and pixels at 15 twips a pixel. place stores the twips rectangle as a
 * widget property and sets the rounded pixel geometry. placement returns the stored twips for
 * sides whose pixels still match and recomputes the others. Each setter reads the placement,
 * changes one side and places it again.
 */
#include "platform/Twips.h"

#include <QLayout>
#include <QRectF>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace twips {

namespace {

const char *const TwipsProperty = "twipsPlacement";

bool inLayout(const QWidget *control)
{
    const QWidget *parent = control->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(control) >= 0;
}

// One side as set where its pixels are still the nearest ones, else what the pixels say.
float side(float asSet, int pixels)
{
    // For example, 100 twips rounds to 7 pixels; while the widget is still 7 pixels, 100 comes
    // back, but after a resize to 8 the result is 120.
    return toPixels(asSet) == pixels ? asSet : fromPixels(pixels);
}

} // namespace

int toPixels(float twips)
{
    // lround rounds halves away from zero: 22.5 twips is 1.5 pixels and becomes 2.
    return static_cast<int>(std::lround(twips / PerPixel));
}

float fromPixels(int pixels)
{
    return static_cast<float>(pixels) * PerPixel;
}

void place(QWidget *control, const Rect &r)
{
    control->setProperty(TwipsProperty, QRectF(r.Left, r.Top, r.Width, r.Height));
    const QRect pixels(toPixels(r.Left), toPixels(r.Top), toPixels(r.Width), toPixels(r.Height));
    // Inside a layout, only the height is applied; the left, top and width are stored but not set
    // on the widget.
    if (inLayout(control)) {
        // a docked panel: its layout owns the rest, and the controls beside it follow now,
        // not at the next event processing
        control->setFixedHeight(pixels.height());
        control->parentWidget()->layout()->activate();
    } else
        control->setGeometry(pixels);
}

Rect placement(const QWidget *control)
{
    const QRect pixels = control->geometry();
    const QVariant stored = control->property(TwipsProperty);
    // A widget never placed through place has no stored twips, so all four sides come from its
    // pixels.
    if (!stored.isValid())
        return {fromPixels(pixels.x()), fromPixels(pixels.y()), fromPixels(pixels.width()),
                fromPixels(pixels.height())};
    const QRectF r = stored.toRectF();
    return {side(r.x(), pixels.x()), side(r.y(), pixels.y()), side(r.width(), pixels.width()),
            side(r.height(), pixels.height())};
}

bool setTop(QWidget *control, float top)
{
    // No range check applies to the top, so any value is accepted and true is returned.
    Rect r = placement(control);
    r.Top = top;
    place(control, r);
    return true;
}

bool setWidth(QWidget *control, float width)
{
    if (width < 0)
        return false;
    Rect r = placement(control);
    r.Width = width;
    place(control, r);
    return true;
}

bool setHeight(QWidget *control, float height)
{
    if (height < 0)
        return false;
    Rect r = placement(control);
    r.Height = height;
    place(control, r);
    return true;
}

} // namespace twips
