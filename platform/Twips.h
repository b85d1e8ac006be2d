#pragma once

class QWidget;

// Places and sizes in twips: 15 twips a pixel. A control keeps the twips it was given, as set
// and read back, while its widget sits at the nearest pixel.
namespace twips {

constexpr float PerPixel = 15.0f;

int toPixels(float twips);
float fromPixels(int pixels);

struct Rect {
    float Left;
    float Top;
    float Width;
    float Height;
};

void place(QWidget *control, const Rect &placement);

// The twips as last set, for each side that has not moved since; the rest from the pixels.
Rect placement(const QWidget *control);

// Each changes one side; a negative width or height is refused: false, and nothing changes.
bool setTop(QWidget *control, float top);
bool setWidth(QWidget *control, float width);
bool setHeight(QWidget *control, float height);

} // namespace twips
