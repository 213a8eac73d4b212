/*
 * Reads, measures, copies and moves files through POSIX calls, turning their errors into a
 * ReadResult, a bool or -1. Both read functions share one bounded loop over a descriptor that
 * closes itself. Writing goes through a FileReplacement, which cleans up after itself when a
 * function returns before commit(). A move tries a plain rename first and falls back to copy and
 * remove only between file systems.
 */
#include "services/FileAccess.h"

#include "services/FileReplacement.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileAccess
{
namespace
{
/** A file opened for reading, closed when it goes. */
struct ReadHandle
{
    explicit ReadHandle (const juce::File& file)
    {
        // Without O_NONBLOCK, opening a named pipe waits for a writer that never comes.
        if (file.getFullPathName().isNotEmpty())
            fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

        openError = fd < 0 ? errno : 0;
    }

    ~ReadHandle()
    {
        if (fd >= 0)
            ::close (fd);
    }

    // Not copyable, as two handles with one descriptor would both close it.
    ReadHandle (const ReadHandle&) = delete;
    ReadHandle& operator= (const ReadHandle&) = delete;

    /** Reads up to numBytes; the count read, 0 at the end, -1 on an error. */
    ssize_t read (void* destination, size_t numBytes) const
    {
        for (;;)
        {
            const auto count = ::read (fd, destination, numBytes);

            // A signal that arrives before any data is read gives EINTR, which is no failure, so
            // the read is made again.
            if (count >= 0 || errno != EINTR)
                return count;
        }
    }

    int fd = -1;
    int openError = 0;
};

juce::int64 toMilliseconds (const timespec& t)
{
    // Whole milliseconds, the rest cut off: 1 s and 500999999 ns give 1500.
    return (juce::int64) t.tv_sec * 1000 + (juce::int64) (t.tv_nsec / 1000000);
}

bool moveLinkAcross (const juce::File& source, const juce::File& target)
{
    char linked[4096];
    const auto length = ::readlink (source.getFullPathName().toRawUTF8(), linked, sizeof (linked) - 1);

    // readlink() cuts a long target without an error, so a count of 4095, all the room there is,
    // may be a cut one and is refused.
    if (length < 0 || length >= (ssize_t) sizeof (linked) - 1)
        return false;

    // readlink() writes no terminating zero, which symlink() needs; the byte kept free above holds
    // it.
    linked[length] = 0;

    // symlink() fails when something exists at the target, so the unlink further down can only
    // remove the link made here.
    if (::symlink (linked, target.getFullPathName().toRawUTF8()) != 0)
        return false;

    if (::unlink (source.getFullPathName().toRawUTF8()) == 0)
        return true;

    ::unlink (target.getFullPathName().toRawUTF8());
    return false;
}

// With wholeFile, more than maxBytes is an error; without it, reading simply stops at maxBytes.
// The destination is emptied first, so a file that cannot be opened leaves no old data in it.
ReadResult read (const juce::File& file, juce::MemoryBlock& destination, juce::int64 maxBytes, bool wholeFile)
{
    destination.reset();
    const ReadHandle in (file);

    if (in.fd < 0)
        return in.openError == ENOENT || in.openError == ENOTDIR ? ReadResult::missing : ReadResult::failed;

    struct stat info;

    // Asks the open descriptor, not the path, so the kind and size belong to the file that is read
    // even if the path changes meanwhile.
    if (::fstat (in.fd, &info) != 0)
        return ReadResult::failed;

    if (! S_ISREG (info.st_mode))
        return ReadResult::notAFile;

    if (wholeFile && (juce::int64) info.st_size > maxBytes)
        return ReadResult::tooLarge;

    // To the end of the file, which may have grown since it was measured: one byte past
    // the limit is enough to tell that it has grown too large.
    const auto wanted = wholeFile ? maxBytes + 1 : maxBytes;
    juce::MemoryOutputStream out (destination, false);
    // Reserves no more than the limit calls for: a 100-byte file read whole under a limit of 4 MiB
    // reserves 101 bytes.
    out.preallocate ((size_t) juce::jmin ((juce::int64) info.st_size + 1, wanted));
    char chunk[65536];

    // For a whole file with maxBytes 10, wanted is 11: a file that grew to 12 bytes stops at 11
    // and is too large. For a file start, wanted is 10, so the final check cannot fail.
    while ((juce::int64) out.getDataSize() < wanted)
    {
        const auto count =
            in.read (chunk,
                     (size_t) juce::jmin ((juce::int64) sizeof (chunk), wanted - (juce::int64) out.getDataSize()));

        if (count < 0)
            return ReadResult::failed;

        if (count == 0)
            break;

        out.write (chunk, (size_t) count);
    }

    // Trims the destination from its preallocated size to the bytes really written.
    out.flush();
    return (juce::int64) out.getDataSize() > maxBytes ? ReadResult::tooLarge : ReadResult::ok;
}
} // namespace

ReadResult readFile (const juce::File& file, juce::MemoryBlock& destination, juce::int64 maxBytes)
{
    return read (file, destination, maxBytes, true);
}

ReadResult readFileStart (const juce::File& file, juce::MemoryBlock& destination, juce::int64 maxBytes)
{
    return read (file, destination, maxBytes, false);
}

bool isRegularFile (const juce::File& file)
{
    return getRegularFileSize (file) >= 0;
}

juce::int64 getRegularFileSize (const juce::File& file)
{
    struct stat info;

    if (file.getFullPathName().isEmpty() || ::stat (file.getFullPathName().toRawUTF8(), &info) != 0
        || ! S_ISREG (info.st_mode))
        return -1;

    return (juce::int64) info.st_size;
}

bool replaceWithData (const juce::File& file, const void* data, size_t numBytes)
{
    FileReplacement replacement (file);
    // The steps stop at the first failure; an uncommitted replacement then removes its staging
    // file as it goes out of scope.
    return replacement.openedOk() && replacement.getStream().write (data, numBytes) && replacement.commit();
}

bool copyFile (const juce::File& source, const juce::File& target)
{
    const ReadHandle in (source);
    struct stat info;

    // Checked before the replacement exists, so an unusable source creates no staging file.
    if (in.fd < 0 || ::fstat (in.fd, &info) != 0 || ! S_ISREG (info.st_mode))
        return false;

    FileReplacement replacement (target);

    if (! replacement.openedOk())
        return false;

    char chunk[65536];
    juce::int64 copied = 0;

    for (;;)
    {
        const auto count = in.read (chunk, sizeof (chunk));

        if (count < 0 || (count > 0 && ! replacement.getStream().write (chunk, (size_t) count)))
            return false;

        if (count == 0)
            break;

        copied += count;
    }

    // The copy holds what the source holds now, to its last byte.
    if (::fstat (in.fd, &info) != 0 || (juce::int64) info.st_size != copied)
        return false;

    // Uses the times from the second fstat(), the same measurement that confirmed the size.
    replacement.setModificationTime (toMilliseconds (info.st_mtim));
    return replacement.commit();
}

bool moveFile (const juce::File& source, const juce::File& target)
{
    const auto from = source.getFullPathName(), to = target.getFullPathName();

    if (from.isEmpty() || to.isEmpty())
        return false;

    if (std::rename (from.toRawUTF8(), to.toRawUTF8()) == 0)
        return true;

    struct stat info;

    // errno is tested before lstat() can overwrite it. Only EXDEV, a rename between file systems,
    // leads to a copy. lstat() describes a link itself, so a link is moved as a link and not as
    // the file it points to.
    if (errno != EXDEV || ::lstat (from.toRawUTF8(), &info) != 0)
        return false;

    if (S_ISLNK (info.st_mode))
        return moveLinkAcross (source, target);

    if (! S_ISREG (info.st_mode) || ! copyFile (source, target))
        return false;

    if (::unlink (from.toRawUTF8()) == 0)
        return true;

    ::unlink (to.toRawUTF8());
    return false;
}
} // namespace FileAccess
