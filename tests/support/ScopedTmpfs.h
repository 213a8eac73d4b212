#pragma once

// A small file system of its own for a test: a tmpfs mounted on a fresh folder, to stand
// for a nearly full disk or for another file system than the one a file lies on. Only
// root can mount one (CI runs the tests as root); elsewhere the test is to skip.
//
//     ScopedTmpfs disk (folder, 1024 * 1024);
//     if (! disk.isMounted()) GTEST_SKIP() << disk.getProblem();

#include <juce_core/juce_core.h>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>

class ScopedTmpfs
{
public:
    ScopedTmpfs (const juce::File& mountPoint, juce::int64 sizeBytes)
        : folder (mountPoint)
    {
        if (! folder.createDirectory())
        {
            problem = "cannot create " + folder.getFullPathName();
            return;
        }

        const auto options = "size=" + juce::String (sizeBytes);

        if (::mount ("tmpfs", folder.getFullPathName().toRawUTF8(), "tmpfs", 0, options.toRawUTF8()) != 0)
            problem = "cannot mount a tmpfs (" + juce::String (std::strerror (errno)) + "): needs root";
        else
            mounted = true;
    }

    ~ScopedTmpfs()
    {
        if (mounted)
            ::umount2 (folder.getFullPathName().toRawUTF8(), MNT_DETACH);
    }

    ScopedTmpfs (const ScopedTmpfs&) = delete;
    ScopedTmpfs& operator= (const ScopedTmpfs&) = delete;

    bool isMounted() const noexcept { return mounted; }
    const juce::String& getProblem() const noexcept { return problem; }
    const juce::File& getFolder() const noexcept { return folder; }

    /** Bytes still free for files. */
    juce::int64 getFreeBytes() const
    {
        struct statvfs info;
        return ::statvfs (folder.getFullPathName().toRawUTF8(), &info) == 0
                   ? (juce::int64) info.f_bavail * (juce::int64) info.f_frsize
                   : 0;
    }

    /** Fills the file system with a file of its own until at most freeBytes are left. */
    bool fillUntilFree (juce::int64 freeBytes)
    {
        const auto filler = folder.getChildFile ("filler");
        const auto toWrite = getFreeBytes() - freeBytes;

        if (toWrite <= 0)
            return true;

        juce::MemoryBlock zeros ((size_t) toWrite, true);
        filler.appendData (zeros.getData(), zeros.getSize());
        return getFreeBytes() <= freeBytes;
    }

private:
    juce::File folder;
    bool mounted = false;
    juce::String problem;
};
