#pragma once

#include <juce_core/juce_core.h>

/**
    Path helpers shared by the library, its scanner thread and the header preset box.
    Paths are compared with forward slashes; names are compared exactly where the file
    system is case-sensitive and ignoring case where it is not.
*/
namespace corvel::PresetPaths
{
/** The path with every backslash turned into a forward slash. */
juce::String normalise (const juce::String& path);

/** True when two paths or names name the same thing on this file system. */
bool namesMatch (const juce::String& a, const juce::String& b);

/** True when text begins with prefix, compared as namesMatch does. */
bool beginsWith (const juce::String& text, const juce::String& prefix);

/** True when path is folder itself or lies below it. An empty folder holds nothing. */
bool folderHolds (const juce::String& folder, const juce::String& path);

/** The text after the last forward or backward slash. */
juce::String getFileName (const juce::String& path);

/** The file name cut at its last dot, unless that dot is its first character. */
juce::String getPresetName (const juce::String& path);

/** True for a full path of this platform. */
bool isAbsolute (const juce::String& path);

/** Last write time (milliseconds since 1970) and size of a file or folder; a link gives
    those of what it points at (a linked preset changes when its file does), a dangling one
    its own. Both are 0 when the item cannot be read. */
struct FileStamp
{
    juce::int64 modified = 0;
    juce::int64 size = 0;
};

FileStamp readFileStamp (const juce::String& path);

/** The item called name directly inside folder. The name is taken as it is (a leading
    "~" names no home folder); an empty name, "." or ".." or a name holding a slash gives
    an invalid file (empty path). */
juce::File getChild (const juce::File& folder, const juce::String& name);

/** True when something, a dangling link included, is at the path. */
bool itemExists (const juce::File& file);

/** True when both paths name the same item on disk (the same path, or on a file system
    that ignores case, the same file under two spellings). */
bool isSameItem (const juce::File& a, const juce::File& b);
} // namespace corvel::PresetPaths
