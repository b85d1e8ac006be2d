#pragma once

#include <QObject>
#include <QTimer>

#include <vector>

namespace platform {

// Makes malloc keep the memory it has mapped: blocks under 1 MiB come from the heap, and up
// to 32 MiB freed at its top stays there for the next allocations. glibc raises its own
// thresholds only once a large block has been freed, which here is after the first search.
// This process alone: the web engine's processes keep glibc's defaults.
void keepHeapMapped();

// The first search grows the heap by some 15 MiB, a page fault for each fresh page while the
// window is frozen. This grows it by as much, one piece per turn of the event loop, and gives
// it back to malloc when done or destroyed: its owner's wait pays for the pages, the first
// search finds them mapped, and no turn is held up for long.
class HeapWarmUp : public QObject {
public:
    explicit HeapWarmUp(QObject *parent);
    ~HeapWarmUp() override;

    // Only the tests ask: the program lets the warm-up run until its owner goes.
    bool finished() const;

private:
    void touchNextPiece();
    void release();

    QTimer steps;
    std::vector<char *> pieces;
};

} // namespace platform
