/*
 * Counts mutex locks per thread and finds the first system call a function makes. Replacement
 * pthread mutex functions add to a thread-local count while a ScopedLockCount has switched
 * counting on, then call the library's own. System calls are caught in a forked child under a
 * seccomp filter, whose SIGSYS handler leaves the call's number in a page shared with the parent.
 * Off x86-64 Linux, firstSystemCall returns cannotTrap without running the work.
 */
#include "AudioThreadWatch.h"

#include <dlfcn.h>
#include <pthread.h>

#if defined(__linux__) && defined(__x86_64__)
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_THREAD__)
#define TESSARA_COUNT_LOCKS 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TESSARA_COUNT_LOCKS 0
#endif
#endif

#ifndef TESSARA_COUNT_LOCKS
#define TESSARA_COUNT_LOCKS 1
#endif

namespace
{
thread_local bool counting = false;
thread_local std::size_t locks = 0;
} // namespace

#if TESSARA_COUNT_LOCKS
namespace
{
template <typename Function>
Function* next (const char* name)
{
    // RTLD_NEXT searches past this binary; an ordinary lookup could find the replacement itself
    // and recurse for ever.
    return reinterpret_cast<Function*> (dlsym (RTLD_NEXT, name));
}
} // namespace

// Replacements of the mutex functions for this test binary, which count and pass on.
extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    static auto* const lock = next<int (pthread_mutex_t*)> ("pthread_mutex_lock");

    if (counting)
        ++locks;

    return lock (mutex);
}

extern "C" int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
    static auto* const tryLock = next<int (pthread_mutex_t*)> ("pthread_mutex_trylock");

    // Counted before the attempt, so a try that fails counts too.
    if (counting)
        ++locks;

    return tryLock (mutex);
}
#endif

namespace AudioThreadWatch
{
ScopedLockCount::ScopedLockCount()
{
    // The thread has one counter, so scopes must not nest: an inner one would restart the count
    // and end the outer one's counting.
    locks = 0;
    counting = true;
}

ScopedLockCount::~ScopedLockCount()
{
    counting = false;
}

std::size_t ScopedLockCount::get() const
{
    return locks;
}

bool canCountLocks()
{
    return TESSARA_COUNT_LOCKS != 0;
}

#if defined(__linux__) && defined(__x86_64__)
namespace
{
// Where the child writes what it found: a page shared with the parent.
volatile long* found = nullptr;

void onSystemCall (int, siginfo_t* info, void*)
{
    *found = info->si_syscall;
    // Returning from the handler would need rt_sigreturn, which is trapped as well, so the child
    // leaves by the one call the filter allows.
    syscall (SYS_exit_group, 1);
}
} // namespace

long firstSystemCall (const std::function<void()>& work)
{
    auto* const page = mmap (nullptr, sizeof (long), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);

    if (page == MAP_FAILED)
        return cannotTrap;

    found = static_cast<volatile long*> (page);
    *found = cannotTrap;
    const auto child = fork();

    if (child == 0)
    {
        struct sigaction action = {};
        action.sa_sigaction = onSystemCall;
        action.sa_flags = SA_SIGINFO;

        // Every system call but exit_group raises SIGSYS, which records it and ends the child.
        sock_filter filter[] = {
            BPF_STMT (BPF_LD | BPF_W | BPF_ABS, offsetof (seccomp_data, arch)),
            BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
            BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_TRAP),
            BPF_STMT (BPF_LD | BPF_W | BPF_ABS, offsetof (seccomp_data, nr)),
            BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, __NR_exit_group, 0, 1),
            BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_TRAP),
        };
        // Jump offsets are instructions to skip: a matching architecture skips the first trap, and
        // a number other than exit_group skips the allow and lands on the last trap.
        sock_fprog program = { (unsigned short) (sizeof (filter) / sizeof (filter[0])), filter };

        // The handler has to be in place first, because sigaction is itself a system call. An
        // unprivileged process may install a filter only after PR_SET_NO_NEW_PRIVS.
        if (sigaction (SIGSYS, &action, nullptr) != 0 || prctl (PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0
            || prctl (PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            _exit (2);

        work();
        *found = noSystemCall;
        syscall (SYS_exit_group, 0);
    }

    auto result = cannotTrap;

    if (child > 0)
    {
        int status = 0;

        while (waitpid (child, &status, 0) < 0 && errno == EINTR)
        {
        }

        // Still cannotTrap if the child failed during setup or died before recording anything.
        result = *found;
    }

    munmap (page, sizeof (long));
    return result;
}
#else
long firstSystemCall (const std::function<void()>&)
{
    return cannotTrap;
}
#endif
} // namespace AudioThreadWatch
