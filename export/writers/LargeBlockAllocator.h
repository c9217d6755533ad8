// Allocation of the large arrays of a cell table: blocks of 2 MB and more are
// aligned to 2 MB and marked for huge pages, so that filling a table of a
// million cells does not take a page fault per 4 KB.
#pragma once

#include <cstddef>
#include <new>

namespace sqlc::writers {

// Memory of at least size bytes; release with freeLargeBlock.
void* allocateLargeBlock(size_t size);
void freeLargeBlock(void* block) noexcept;

template <class T>
struct LargeBlockAllocator {
    using value_type = T;
    LargeBlockAllocator() = default;
    template <class U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(allocateLargeBlock(n * sizeof(T)));
    }
    void deallocate(T* p, size_t) noexcept { freeLargeBlock(p); }
    template <class U>
    bool operator==(const LargeBlockAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace sqlc::writers
