/*
 * Gathers small writes in memory and hands them to a POSIX descriptor, repeating short writes
 * until every byte is taken. The first write error sets a flag that stays set, and later writes
 * are then refused. finish() empties the buffer, syncs the file, compares its size with the
 * running position and closes it, so its result covers the whole file.
 */
#include "services/CheckedFileOutputStream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CheckedFileOutputStream::CheckedFileOutputStream (const juce::File& fileToCreate, size_t bufferSizeToUse)
    : bufferSize (juce::jmax ((size_t) 1, bufferSizeToUse))
{
    const auto path = fileToCreate.getFullPathName();

    if (path.isNotEmpty())
        fd = ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);

    if (fd < 0)
    {
        openError = path.isEmpty() ? ENOENT : errno;
        failed = true;
        return;
    }

    buffer.malloc (bufferSize);
}

CheckedFileOutputStream::~CheckedFileOutputStream()
{
    // Buffered bytes are not written here: without finish() they are lost. finish() sets fd to -1,
    // so the descriptor is not closed twice.
    if (fd >= 0)
        ::close (fd);
}

bool CheckedFileOutputStream::writeToFile (const char* data, size_t numBytes)
{
    // A short write is no error yet: what is left goes again, and the error shows then.
    while (numBytes > 0 && ! failed)
    {
        const auto written = ::write (fd, data, numBytes);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
        {
            failed = true;
            break;
        }

        data += written;
        numBytes -= (size_t) written;
    }

    return ! failed;
}

bool CheckedFileOutputStream::flushBuffer()
{
    const auto count = bytesInBuffer;
    // Cleared before the write, so that bytes of a failed flush are never sent a second time.
    bytesInBuffer = 0;
    return count == 0 || writeToFile (buffer.get(), count);
}

bool CheckedFileOutputStream::write (const void* data, size_t numBytes)
{
    if (fd < 0 || failed)
        return false;

    position += (juce::int64) numBytes;

    // With a 32768-byte buffer holding 32000 bytes, a write of 1000 flushes first and is then
    // buffered. A write of 40000 flushes too, then goes straight to the file, which keeps the
    // bytes in order.
    if (bytesInBuffer + numBytes > bufferSize && ! flushBuffer())
        return false;

    if (numBytes > bufferSize)
        return writeToFile (static_cast<const char*> (data), numBytes);

    std::memcpy (buffer.get() + bytesInBuffer, data, numBytes);
    bytesInBuffer += numBytes;
    return true;
}

void CheckedFileOutputStream::flush()
{
    if (fd >= 0 && ! failed)
        flushBuffer();
}

bool CheckedFileOutputStream::finish()
{
    if (fd < 0)
        return false;

    auto complete = ! failed && flushBuffer() && ::fsync (fd) == 0;

    struct stat info;
    complete = complete && ::fstat (fd, &info) == 0 && (juce::int64) info.st_size == position;

    // Some file systems report a failed write only when the file is closed.
    complete = ::close (fd) == 0 && complete;
    fd = -1;
    failed = failed || ! complete;
    return complete;
}
