#pragma once

#include "services/CheckedFileOutputStream.h"

#include <memory>

/**
    A new version of a file, written in full before it takes the file's place.

    The new text goes to a hidden sibling of its own (".corvel-" + name + a unique part +
    ".writing", created exclusively), which commit() renames over the file once every byte
    of it is on disk. A reader therefore sees the old file or the new one, never one cut
    short, and two writers of one file (two instances of the plug-in) never share a staging
    file. A version that is not committed is removed again.
*/
class FileReplacement
{
public:
    explicit FileReplacement (const juce::File& fileToReplace);
    ~FileReplacement();

    bool openedOk() const noexcept { return stream != nullptr; }

    /** Where the new version is written; only valid when openedOk(). */
    juce::OutputStream& getStream() noexcept { return *stream; }

    /** Gives the new version this modification time when it is committed. */
    void setModificationTime (juce::int64 millisecondsSince1970) noexcept { modificationTime = millisecondsSince1970; }

    /** Finishes the new version and puts it in the file's place. False, with the file as
        it was and nothing left of the new version, when any part of that failed. */
    bool commit();

private:
    juce::File target, staging;
    std::unique_ptr<CheckedFileOutputStream> stream;
    juce::int64 modificationTime = -1;
    bool committed = false;

    JUCE_DECLARE_NON_COPYABLE (FileReplacement)
};
