#include "platform/MemoryReturn.h"

#include <malloc.h>

#include <mutex>

namespace {

// Above this size a block has pages of its own, returned when it is freed; below it the
// allocator's heaps serve the many small blocks as before.
constexpr int LargeBlock = 256 * 1024;

} // namespace

void ReturnLargeBlocksWhenFreed()
{
    static std::once_flag once;
    // A fixed threshold also stops the allocator from raising it after each large block freed.
    std::call_once(once, [] { mallopt(M_MMAP_THRESHOLD, LargeBlock); });
}

void ReturnFreeMemory()
{
    malloc_trim(0);
}
