#pragma once

#include <juce_core/juce_core.h>

/**
    Reading, copying and moving the plug-in's files so that nothing is lost on a full disk,
    with a second instance at work, or with a file of hostile size or kind.

    - Reads open regular files only (a named pipe or a device would never end), refuse
      files larger than a limit, and go to the end of the file that was opened, not to the
      size its path had a moment before.
    - Copies go through a FileReplacement: checked end to end and swapped in only once
      complete. Moves to another file system copy first and remove the source only after.
*/
namespace FileAccess
{
/** Far larger than any preset, favourites, metadata or settings file of the plug-in. */
inline constexpr juce::int64 maxDocumentBytes = 4 * 1024 * 1024;

enum class ReadResult
{
    ok,
    missing, ///< nothing at the path (a dangling link included)
    notAFile, ///< a folder, a named pipe, a device...
    tooLarge, ///< larger than the limit
    failed ///< it could not be opened or read
};

/** Reads a whole regular file (a link to one is followed) of at most maxBytes. */
ReadResult readFile (const juce::File& file, juce::MemoryBlock& destination, juce::int64 maxBytes = maxDocumentBytes);

/** Reads at most the first maxBytes of a regular file (a link to one is followed). */
ReadResult readFileStart (const juce::File& file, juce::MemoryBlock& destination, juce::int64 maxBytes);

/** True when file is a regular file or a link to one. */
bool isRegularFile (const juce::File& file);

/** The size of a regular file (a link to one is followed), or -1 for anything else. */
juce::int64 getRegularFileSize (const juce::File& file);

/** Replaces file with the bytes; false, with the file as it was, when they could not all
    be written. */
bool replaceWithData (const juce::File& file, const void* data, size_t numBytes);

/** Copies a regular file to target, keeping its modification time; target is replaced
    only once the copy is complete. */
bool copyFile (const juce::File& source, const juce::File& target);

/** Moves a file or a link to target: renamed on the same file system; on another one, a
    regular file or a link is copied and the source removed only once the copy is
    complete (a folder is not moved there). False, with the source where it was and
    the target as it was, when the move failed. */
bool moveFile (const juce::File& source, const juce::File& target);
} // namespace FileAccess
