/*
 * Tiles the visible, non-minimised child windows of an MDI area in creation order: columns across
 * the viewport, each column split evenly into rows.
 */
#include "platform/MdiTiling.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <cmath>

namespace platform {

void tileVertically(QMdiArea *area)
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *window : area->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isVisible() || window->isMinimized())
            continue;
        if (window->isMaximized())
            window->showNormal();
        windows.append(window);
    }
    const int count = static_cast<int>(windows.size());
    if (count == 0)
        return;

    // For example, 5 windows give 2 rows and 2 columns, the last column holding 5 - 2 = 3; 3
    // windows give 1 row and 3 columns.
    const int rows = static_cast<int>(std::floor(std::sqrt(count)));
    const int columns = count / rows;
    const QRect space = area->viewport()->rect();
    int next = 0;
    for (int column = 0; column < columns; ++column) {
        const int inColumn = column == columns - 1 ? count - rows * (columns - 1) : rows;
        // Each edge is derived from the same integer division, so neighbouring windows share edges
        // and the widths add up exactly to the viewport.
        const int left = space.width() * column / columns;
        const int right = space.width() * (column + 1) / columns;
        for (int row = 0; row < inColumn; ++row) {
            QMdiSubWindow *window = windows.at(next++);
            const int top = space.height() * row / inColumn;
            const int bottom = space.height() * (row + 1) / inColumn;
            window->setGeometry(left, top, right - left, bottom - top);
        }
    }
}

} // namespace platform
