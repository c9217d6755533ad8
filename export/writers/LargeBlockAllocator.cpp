// Large blocks aligned to 2 MB with the huge-page hint; small ones from malloc.
#include "export/writers/LargeBlockAllocator.h"

#include <sys/mman.h>

#include <cstdlib>

namespace sqlc::writers {
namespace {
constexpr size_t kHugePage = size_t{2} << 20;
}

void* allocateLargeBlock(size_t size) {
    if (size < kHugePage) {
        void* p = std::malloc(size == 0 ? 1 : size);
        if (!p) throw std::bad_alloc();
        return p;
    }
    const size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (!p) throw std::bad_alloc();
    ::madvise(p, rounded, MADV_HUGEPAGE);  // a hint; refusals change nothing
    return p;
}

void freeLargeBlock(void* block) noexcept { std::free(block); }

}  // namespace sqlc::writers
