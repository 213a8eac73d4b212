/*
 * Treats paths as text where it can and asks the disk only for stamps, existence and identity.
 * folderHolds turns both paths to forward slashes and compares them under the platform's case
 * rule. The disk calls report failure as a value: an empty stamp or false.
 */
#include "presets/PresetPaths.h"

#include <sys/stat.h>

namespace corvel::PresetPaths
{
juce::String normalise (const juce::String& path)
{
    return path.replaceCharacter ('\\', '/');
}

bool namesMatch (const juce::String& a, const juce::String& b)
{
    return juce::File::areFileNamesCaseSensitive() ? a == b : a.equalsIgnoreCase (b);
}

bool beginsWith (const juce::String& text, const juce::String& prefix)
{
    return juce::File::areFileNamesCaseSensitive() ? text.startsWith (prefix) : text.startsWithIgnoreCase (prefix);
}

bool folderHolds (const juce::String& folder, const juce::String& path)
{
    const auto normalisedFolder = normalise (folder);

    if (normalisedFolder.isEmpty())
        return false;

    const auto normalisedPath = normalise (path);
    // The added slash keeps "/p/Bank" from holding "/p/Bank 2/a.vlp".
    return namesMatch (normalisedPath, normalisedFolder) || beginsWith (normalisedPath, normalisedFolder + "/");
}

juce::String getFileName (const juce::String& path)
{
    const auto lastSlash = juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));
    // With no slash in the path lastSlash is -1 and the whole text is returned.
    return path.substring (lastSlash + 1);
}

juce::String getPresetName (const juce::String& path)
{
    const auto name = getFileName (path);
    const auto lastDot = name.lastIndexOfChar ('.');
    // "Pad 1.5.vlp" gives "Pad 1.5", while ".vlp" stays whole.
    return lastDot > 0 ? name.substring (0, lastDot) : name;
}

bool isAbsolute (const juce::String& path)
{
    return juce::File::isAbsolutePath (path);
}

FileStamp readFileStamp (const juce::String& path)
{
    struct stat info;

    // lstat is tried only when stat fails, which is how a dangling link still gets a stamp.
    if (path.isEmpty() || (::stat (path.toRawUTF8(), &info) != 0 && ::lstat (path.toRawUTF8(), &info) != 0))
        return {};

    const auto modified = (juce::int64) info.st_mtim.tv_sec * 1000 + (juce::int64) (info.st_mtim.tv_nsec / 1000000);
    return { modified, (juce::int64) info.st_size };
}

juce::File getChild (const juce::File& folder, const juce::String& name)
{
    if (folder.getFullPathName().isEmpty() || name.isEmpty() || name == "." || name == ".."
        || name.containsAnyOf ("/\\"))
        return {};

    // Joined as text: getChildFile would take "~..." as the home folder.
    const auto parent = folder.getFullPathName();
    // A parent of "/" already ends in the separator.
    return juce::File (parent.endsWithChar ('/') ? parent + name : parent + "/" + name);
}

bool itemExists (const juce::File& file)
{
    struct stat info;
    return file.getFullPathName().isNotEmpty() && ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0;
}

bool isSameItem (const juce::File& a, const juce::File& b)
{
    // Equal paths count as the same item even when nothing is there.
    if (a.getFullPathName() == b.getFullPathName())
        return true;

    struct stat infoA, infoB;

    // lstat looks at a link itself, so a link and its target are different items; device and inode
    // are compared together because inode numbers repeat across devices.
    return a.getFullPathName().isNotEmpty() && b.getFullPathName().isNotEmpty()
           && ::lstat (a.getFullPathName().toRawUTF8(), &infoA) == 0
           && ::lstat (b.getFullPathName().toRawUTF8(), &infoB) == 0 && infoA.st_dev == infoB.st_dev
           && infoA.st_ino == infoB.st_ino;
}
} // namespace corvel::PresetPaths
