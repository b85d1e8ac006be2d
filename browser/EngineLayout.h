#pragma once

#include "browser/Module1.h"
#include "platform/Twips.h"

#include <cstddef>
#include <iterator>

// How the engine boxes stand on the main window's panel: which frame holds which engines,
// where each box sits in its frame, and where the Tab key meets them. Adding or moving an
// engine box is a change here.
namespace EngineLayout {

// The engines one frame holds, first to last, filling a grid of columns row by row.
struct Group {
    int First;
    int Last;
    const float *Columns;
    std::size_t ColumnCount;
    float Top; // of the first row
    float RowStep;
};

constexpr float FrameColumns[] = {90, 1380, 2670, 3960, 5340, 6690, 8280};
constexpr float AudioColumns[] = {90, 1410, 2670};

constexpr Group NormalSearches{1, 39, FrameColumns, std::size(FrameColumns), 240, 240};
// Check47 stands alone in the second row, below Check40.
constexpr Group ShoppingSearches{40, 47, FrameColumns, std::size(FrameColumns), 240, 270};
constexpr Group AudioSearches{48, 50, AudioColumns, std::size(AudioColumns), 270, 0};

static_assert(NormalSearches.First == 1 && ShoppingSearches.First == NormalSearches.Last + 1
                  && AudioSearches.First == ShoppingSearches.Last + 1
                  && AudioSearches.Last == Module1::EngineCount,
              "the groups hold every engine once, in order");

constexpr float CheckHeight = 255;

// Widths of the engine boxes, engine 1 first.
constexpr float CheckWidths[] = {
    1155, 1155, 1185, 1245, 1215, 1425, 1215, 1155, 1215, 1185, 1215, 1245, 1455,
    1215, 1215, 1185, 1065, 1305, 1215, 1455, 1185, 1155, 1185, 1095, 1245, 1275,
    1455, 1215, 1155, 1125, 1155, 1275, 1215, 1455, 1155, 1185, 1155, 1245, 1245,
    855,  1065, 1005, 1335, 1335, 1605, 1275, 1005, 1245, 1155, 1395};
static_assert(std::size(CheckWidths) == Module1::EngineCount, "one width for each engine");

constexpr const Group &GroupOf(int n)
{
    return n <= NormalSearches.Last ? NormalSearches
        : n <= ShoppingSearches.Last ? ShoppingSearches
                                     : AudioSearches;
}

// Engine n's box, within the frame of its group.
constexpr twips::Rect CheckPlacement(int n)
{
    const Group &group = GroupOf(n);
    const auto index = static_cast<std::size_t>(n - group.First);
    return {group.Columns[index % group.ColumnCount],
            group.Top + group.RowStep * float(index / group.ColumnCount), CheckWidths[n - 1],
            CheckHeight};
}

// The panel's focus order from the first stop: engine boxes by number, and Other where the
// next of the panel's other controls comes, in the order the design lists them.
constexpr int Other = 0;
constexpr int FocusOrder[] = {
    Other, Other, Other, Other, Other, Other, Other,
    44, 43, 42, 41, 40,
    Other, Other, Other,
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
    20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37,
    45, 47, 48, 50, 49,
    Other, Other, Other,
    38, 39, 46,
    Other, Other, Other};

constexpr std::size_t FocusStops(int engine)
{
    std::size_t stops = 0;
    for (int stop : FocusOrder)
        stops += stop == engine ? 1 : 0;
    return stops;
}

constexpr bool FocusOrderHoldsEachEngineOnce()
{
    for (int n = 1; n <= Module1::EngineCount; ++n) {
        if (FocusStops(n) != 1)
            return false;
    }
    return FocusStops(Other) + Module1::EngineCount == std::size(FocusOrder);
}
static_assert(FocusOrderHoldsEachEngineOnce(), "the focus order meets every engine box once");

constexpr std::size_t OtherFocusStops = FocusStops(Other);

} // namespace EngineLayout
