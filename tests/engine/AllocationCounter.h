#pragma once

#include <cstddef>

/**
    Counts heap allocations made by the current thread while a ScopedCount lives. The
    test binary's global operator new reports to it.
*/
namespace AllocationCounter
{
struct ScopedCount
{
    ScopedCount();
    ~ScopedCount();

    /** Allocations so far in this scope. */
    std::size_t get() const;
};
} // namespace AllocationCounter
