/*
 * keepHeapMapped sets glibc's mmap and trim thresholds. HeapWarmUp allocates 256 KiB pieces one
 * per zero-interval timer tick, writing one byte per page to fault the pages in. After 16 MiB it
 * frees them all, so malloc keeps the memory mapped for later allocations.
 */
#include "platform/HeapWarmUp.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

namespace {

constexpr int MiB = 1 << 20;
constexpr int MmapThreshold = 1 * MiB;
constexpr int TrimThreshold = 32 * MiB;
constexpr size_t WarmUpSize = 16 * MiB;
constexpr size_t PieceSize = 256 * 1024; // under the mmap threshold: from the heap

} // namespace

void keepHeapMapped()
{
    mallopt(M_MMAP_THRESHOLD, MmapThreshold);
    mallopt(M_TRIM_THRESHOLD, TrimThreshold);
}

HeapWarmUp::HeapWarmUp(QObject *parent)
    : QObject(parent)
{
    // 16 MiB / 256 KiB = 64 pointers, so push_back never reallocates.
    pieces.reserve(WarmUpSize / PieceSize);
    connect(&steps, &QTimer::timeout, this, &HeapWarmUp::touchNextPiece);
    steps.start(0);
}

HeapWarmUp::~HeapWarmUp()
{
    release();
}

bool HeapWarmUp::finished() const
{
    return !steps.isActive();
}

void HeapWarmUp::touchNextPiece()
{
    auto *piece = static_cast<char *>(std::malloc(PieceSize));
    // If an allocation fails, the warm-up stops early and frees what it holds.
    if (!piece) {
        release();
        return;
    }
    pieces.push_back(piece);
    // volatile: the compiler may not drop writes to memory that is freed unread
    volatile char *page = piece;
    const auto pageSize = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    for (size_t offset = 0; offset < PieceSize; offset += pageSize)
        page[offset] = 0;
    // The 64th piece reaches 16 MiB and ends the warm-up.
    if (pieces.size() * PieceSize >= WarmUpSize)
        release();
}

void HeapWarmUp::release()
{
    // Stopping the timer is what makes finished() true; the destructor also comes through here.
    steps.stop();
    for (char *piece : pieces)
        std::free(piece);
    pieces.clear();
}

} // namespace platform
