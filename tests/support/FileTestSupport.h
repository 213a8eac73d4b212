#pragma once

// Helpers for tests of files gone wrong: leftovers of staged writes, incompressible
// content of a given size, named pipes in place of files, and reads that might hang.

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace filetest
{
/** The hidden ".corvel-..." items in a folder: what a staged write leaves behind. */
inline juce::StringArray stagingLeftovers (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& child :
         juce::RangedDirectoryIterator (folder, false, ".corvel-*", juce::File::findFilesAndDirectories))
        names.add (child.getFile().getFileName());

    return names;
}

/** size bytes that no compressor can shrink, the same for the same seed. */
inline juce::MemoryBlock randomBytes (size_t size, juce::int64 seed = 1)
{
    juce::MemoryBlock data (size);
    juce::Random random (seed);
    random.fillBitsRandomly (data.getData(), data.getSize());
    return data;
}

/** Text of about size bytes that compresses to about half (random hexadecimal digits). */
inline juce::String randomText (int size, juce::int64 seed = 1)
{
    juce::Random random (seed);
    juce::String text;
    text.preallocateBytes ((size_t) size);

    for (int i = 0; i < size; ++i)
        text << "0123456789abcdef"[random.nextInt (16)];

    return text;
}

inline juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

/** A file's text read to its end, whatever size its path had when the read began. */
inline juce::String readToEnd (const juce::File& file)
{
    std::ifstream in (file.getFullPathName().toStdString(), std::ios::binary);
    const std::string bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
}

/** A named pipe at a path, as a user may leave one where a file is expected. */
class NamedPipe
{
public:
    explicit NamedPipe (const juce::File& path)
        : file (path)
    {
        file.getParentDirectory().createDirectory();
        EXPECT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0644), 0) << file.getFullPathName();
    }

    /** Lets a reader that is stuck opening the pipe go on: it reads an empty file. */
    void releaseReaders() const
    {
        const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);

        if (fd >= 0)
            ::close (fd);
    }

    const juce::File& getFile() const noexcept { return file; }

private:
    juce::File file;
};

/** Runs work on a thread of its own and waits for it for at most timeoutMs; when it
    takes longer, release is called until the work returns. False when it timed out. */
inline bool finishesWithin (int timeoutMs, const std::function<void()>& work, const std::function<void()>& release)
{
    auto done = std::async (std::launch::async, work);

    if (done.wait_for (std::chrono::milliseconds (timeoutMs)) == std::future_status::ready)
        return true;

    while (done.wait_for (std::chrono::milliseconds (50)) != std::future_status::ready)
        release();

    return false;
}
} // namespace filetest
