#include "services/ScopedFileLock.h"

#include "services/ProductInfo.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

juce::File ScopedFileLock::getLockFile (const juce::File& target)
{
    return target.getSiblingFile (ProductInfo::stagingPrefix + target.getFileName() + ".lock");
}

ScopedFileLock::ScopedFileLock (const juce::File& target, int timeoutMs)
    : lockFile (getLockFile (target))
{
    if (target.getFullPathName().isEmpty())
        return;

    const auto* path = lockFile.getFullPathName().toRawUTF8();
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);

    for (;;)
    {
        const auto candidate = ::open (path, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);

        if (candidate < 0)
            return;

        while (::flock (candidate, LOCK_EX | LOCK_NB) != 0)
        {
            if ((errno != EWOULDBLOCK && errno != EINTR) || juce::Time::getMillisecondCounter() > end)
            {
                ::close (candidate);
                return;
            }

            juce::Thread::sleep (1);
        }

        // The holder before us removes the lock file as it lets go: a lock on a file that
        // is no longer at the path holds nobody off, so try again with the one there now.
        struct stat held, atPath;

        if (::fstat (candidate, &held) == 0 && ::lstat (path, &atPath) == 0 && held.st_dev == atPath.st_dev
            && held.st_ino == atPath.st_ino)
        {
            fd = candidate;
            return;
        }

        ::close (candidate);

        if (juce::Time::getMillisecondCounter() > end)
            return;
    }
}

ScopedFileLock::~ScopedFileLock()
{
    if (fd < 0)
        return;

    ::unlink (lockFile.getFullPathName().toRawUTF8());
    ::close (fd);
}
