#pragma once

#include <cstddef>
#include <functional>

/**
    Watches what a piece of code asks of the system while it runs on the calling thread, as
    an audio callback must not: the mutexes it locks, and the system calls it makes.
*/
namespace AudioThreadWatch
{
/** Counts the mutexes the current thread locks or tries to lock while it lives. The test
    binary's pthread_mutex_lock and pthread_mutex_trylock report to it. */
struct ScopedLockCount
{
    ScopedLockCount();
    ~ScopedLockCount();

    /** Locks so far in this scope. */
    std::size_t get() const;
};

/** False where the mutex functions cannot be watched (under ThreadSanitizer, which has
    them for itself). */
bool canCountLocks();

/** The result of firstSystemCall when nothing was made. */
constexpr long noSystemCall = -1;

/** The result of firstSystemCall where system calls cannot be trapped. */
constexpr long cannotTrap = -2;

/**
    Runs work in a child process, on its only thread, with every system call but the
    process's exit trapped: returns the number of the first system call work made, or
    noSystemCall. Whatever the work needs set up should be set up before, in this process.
*/
long firstSystemCall (const std::function<void()>& work);
} // namespace AudioThreadWatch
