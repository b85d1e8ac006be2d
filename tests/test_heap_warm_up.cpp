/*
 * Tests platform::HeapWarmUp and keepHeapMapped through glibc counters: the calling thread's page
 * faults from getrusage, and bytes in use from mallinfo2. The first test warms the heap, then
 * touches about 12 MiB of mixed-size blocks and expects few new page faults. The second checks
 * that the warm-up's memory is returned both when it finishes and when its owner is destroyed
 * first. Each HeapWarmUp is parented to a QObject, and its work advances as events are processed.
 */
#include "platform/HeapWarmUp.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr size_t KiB = 1024;

// Minor and major faults of this thread only, so other threads' activity does not count.
long threadPageFaults()
{
    rusage usage {};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

size_t bytesInUse()
{
    // uordblks is the number of bytes malloc currently has allocated.
    return mallinfo2().uordblks;
}

} // namespace

// What a search allocates, blocks of a few bytes up to most of a MiB, finds its pages mapped.
TEST(HeapWarmUp, LeavesTheHeapItGrewMappedForLaterAllocations)
{
    // glibc's thresholds at a program's start: the test program's own may have moved already
    mallopt(M_MMAP_THRESHOLD, 128 * KiB);
    mallopt(M_TRIM_THRESHOLD, 128 * KiB);
    platform::keepHeapMapped();
    {
        QObject owner;
        // Owned by owner, so leaving the enclosing block destroys both.
        auto *warmUp = new platform::HeapWarmUp(&owner);
        ASSERT_TRUE(testsupport::waitFor([warmUp] { return warmUp->finished(); }));
    }

    const size_t pageSize = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t sizes[] = {48, 700, 4 * KiB, 64 * KiB, 300 * KiB, 900 * KiB};
    std::vector<char *> blocks;
    size_t pages = 0;
    const long faults = threadPageFaults();
    // With 4 KiB pages, one round of sizes touches 1+1+1+16+75+225 = 319 pages. Reaching 12 MiB,
    // or 3072 pages, takes 10 rounds and 3190 pages.
    while (pages * pageSize < 12 * 1024 * KiB) {
        for (const size_t size : sizes) {
            auto *block = static_cast<char *>(std::malloc(size));
            ASSERT_NE(block, nullptr);
            // Writing one byte per page makes each page resident, causing a fault if it was not
            // mapped already.
            for (size_t offset = 0; offset < size; offset += pageSize)
                block[offset] = 1;
            blocks.push_back(block);
            pages += (size + pageSize - 1) / pageSize;
        }
    }
    const long fresh = threadPageFaults() - faults;
    for (char *block : blocks)
        std::free(block);
    // Fewer than one new fault per 20 touched pages: with 3190 pages, under 159.
    EXPECT_LT(fresh, static_cast<long>(pages / 20)) << pages << " pages touched";
}

TEST(HeapWarmUp, GivesItsMemoryBackWhenDoneOrCutShort)
{
    const struct {
        const char *name;
        bool runToTheEnd;
    } cases[] = {{"done", true}, {"owner gone after three turns", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = bytesInUse();
        {
            QObject owner;
            auto *warmUp = new platform::HeapWarmUp(&owner);
            if (c.runToTheEnd) {
                ASSERT_TRUE(testsupport::waitFor([warmUp] { return warmUp->finished(); }));
            } else {
                for (int turn = 0; turn < 3; ++turn)
                    QCoreApplication::processEvents();
                // Three turns are not enough to finish, so the owner is destroyed while the
                // warm-up is mid-work.
                ASSERT_FALSE(warmUp->finished());
            }
        }
        // The slack is half a piece over the starting figure, so a whole piece left allocated
        // fails the check.
        EXPECT_LT(bytesInUse(), before + 128 * KiB); // a piece is 256 KiB
    }
}
