/*
 * Counts the heap allocations a thread makes while a ScopedCount is alive, by replacing the global
 * operator new and delete. The new forms go through two helpers that bump a thread-local counter
 * while counting is on; the delete forms only free.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local bool counting = false;
thread_local std::size_t allocations = 0;

void* allocate (std::size_t size)
{
    if (counting)
        ++allocations;

    // malloc may return null for zero bytes, which would look like a failure here, so one byte is
    // requested instead.
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (counting)
        ++allocations;

    const auto a = static_cast<std::size_t> (alignment);

    // aligned_alloc expects a multiple of the alignment, so the size is rounded up: 40 bytes at 32
    // become 71 / 32 * 32 = 64.
    if (auto* p = std::aligned_alloc (a, (size + a - 1) / a * a))
        return p;

    throw std::bad_alloc();
}
} // namespace

// Replacements of the global allocation functions for this test binary.
void* operator new (std::size_t size)
{
    return allocate (size);
}

void* operator new[] (std::size_t size)
{
    return allocate (size);
}

void* operator new (std::size_t size, std::align_val_t alignment)
{
    return allocateAligned (size, alignment);
}

void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return allocateAligned (size, alignment);
}

void operator delete (void* p) noexcept
{
    std::free (p);
}

void operator delete[] (void* p) noexcept
{
    std::free (p);
}

void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}

void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}

// Memory from aligned_alloc is released with plain free, so the alignment is not needed.
void operator delete (void* p, std::align_val_t) noexcept
{
    std::free (p);
}

void operator delete[] (void* p, std::align_val_t) noexcept
{
    std::free (p);
}

void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    std::free (p);
}

void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    std::free (p);
}

namespace AllocationCounter
{
ScopedCount::ScopedCount()
{
    // The counter is shared per thread, so a nested scope restarts the outer count and ends it on
    // destruction.
    allocations = 0;
    counting = true;
}

ScopedCount::~ScopedCount()
{
    counting = false;
}

std::size_t ScopedCount::get() const
{
    return allocations;
}
} // namespace AllocationCounter
