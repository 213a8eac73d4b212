/*
 * Writes a file's next version under a unique name in the same folder and renames it over the
 * target on commit(). The constructor finds the free name and opens the stream. A live stream
 * means the work is still open, and the destructor then discards it; after commit() the stream is
 * gone.
 */
#include "services/FileReplacement.h"

#include "services/ProductInfo.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileReplacement::FileReplacement (const juce::File& fileToReplace)
    : target (fileToReplace)
{
    if (target.getFullPathName().isEmpty())
        return;

    juce::Random random;

    for (int attempt = 0; attempt < 100; ++attempt)
    {
        // Padded to eight digits: 0x1a2b becomes "00001a2b".
        const auto unique = juce::String::toHexString (random.nextInt()).paddedLeft ('0', 8);
        staging = target.getSiblingFile (ProductInfo::stagingPrefix + target.getFileName() + "." + unique + ".writing");

        auto candidate = std::make_unique<CheckedFileOutputStream> (staging);

        if (candidate->openedOk())
        {
            stream = std::move (candidate);
            return;
        }

        // Only a name already in use is worth another try; any other error would most likely come
        // back under a new name.
        if (candidate->getOpenError() != EEXIST)
            break;
    }

    staging = juce::File();
}

FileReplacement::~FileReplacement()
{
    if (stream != nullptr && ! committed)
    {
        stream.reset();
        ::unlink (staging.getFullPathName().toRawUTF8());
    }
}

bool FileReplacement::commit()
{
    // A repeated call returns the first call's result and touches no file.
    if (stream == nullptr || committed)
        return committed;

    auto complete = stream->finish();

    if (complete && modificationTime >= 0)
    {
        // 1500 ms becomes 1 s and 500000000 ns, for both access and modification time.
        const timespec times[2] = { { (time_t) (modificationTime / 1000), (long) (modificationTime % 1000) * 1000000 },
                                    { (time_t) (modificationTime / 1000),
                                      (long) (modificationTime % 1000) * 1000000 } };
        complete = ::utimensat (AT_FDCWD, staging.getFullPathName().toRawUTF8(), times, AT_SYMLINK_NOFOLLOW) == 0;
    }

    // Staging and target share a folder, so the rename can replace the target in one step.
    committed =
        complete && std::rename (staging.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;

    if (! committed)
        ::unlink (staging.getFullPathName().toRawUTF8());

    stream.reset();
    return committed;
}
