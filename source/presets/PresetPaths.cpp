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
    return namesMatch (normalisedPath, normalisedFolder) || beginsWith (normalisedPath, normalisedFolder + "/");
}

juce::String getFileName (const juce::String& path)
{
    const auto lastSlash = juce::jmax (path.lastIndexOfChar ('/'), path.lastIndexOfChar ('\\'));
    return path.substring (lastSlash + 1);
}

juce::String getPresetName (const juce::String& path)
{
    const auto name = getFileName (path);
    const auto lastDot = name.lastIndexOfChar ('.');
    return lastDot > 0 ? name.substring (0, lastDot) : name;
}

bool isAbsolute (const juce::String& path)
{
    return juce::File::isAbsolutePath (path);
}

FileStamp readFileStamp (const juce::String& path)
{
    struct stat info;

    if (path.isEmpty() || ::lstat (path.toRawUTF8(), &info) != 0)
        return {};

    const auto modified = (juce::int64) info.st_mtim.tv_sec * 1000 + (juce::int64) (info.st_mtim.tv_nsec / 1000000);
    return { modified, (juce::int64) info.st_size };
}
} // namespace corvel::PresetPaths
