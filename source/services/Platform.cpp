#include "services/Platform.h"

#include "services/FileAccess.h"

#include <cstdlib>
#include <sys/stat.h>

namespace Platform
{
namespace
{
juce::File getDataHome()
{
    // XDG: an unset, empty or relative $XDG_DATA_HOME means ~/.local/share.
    if (const auto* env = std::getenv ("XDG_DATA_HOME"))
    {
        const auto path = juce::String::fromUTF8 (env);

        if (juce::File::isAbsolutePath (path))
            return juce::File (path);
    }

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
}

juce::String percentEncodePath (const juce::String& path)
{
    // The trashinfo Path key is a URI-style escaped path: keep '/' and the unreserved
    // ASCII bytes; every other byte, each byte of a non-ASCII character too, is escaped.
    juce::String result;
    const auto utf8 = path.toUTF8();

    for (auto* p = utf8.getAddress(); *p != 0; ++p)
    {
        const auto c = static_cast<unsigned char> (*p);
        const auto isUnreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
                                  || c == '_' || c == '.' || c == '~';

        if (isUnreserved || c == '/')
            result << (char) c;
        else
            result << '%' << juce::String::toHexString ((int) c).paddedLeft ('0', 2).toUpperCase();
    }

    return result;
}
} // namespace

juce::File getSharedDocumentsFolder()
{
    return getDataHome();
}

bool isLink (const juce::File& f)
{
    return f.isSymbolicLink();
}

juce::File resolveLink (const juce::File& f)
{
    return f.isSymbolicLink() ? f.getLinkedTarget() : f;
}

juce::File getUserDocumentsFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

juce::File getTrashFolder()
{
    return getDataHome().getChildFile ("Trash");
}

juce::Result moveToTrash (const juce::File& f)
{
    struct stat info
    {
    };

    if (f.getFullPathName().isEmpty() || ::lstat (f.getFullPathName().toRawUTF8(), &info) != 0)
        return juce::Result::fail ("\"" + f.getFileName() + "\" does not exist");

    const auto trash = getTrashFolder();
    const auto filesFolder = trash.getChildFile ("files");
    const auto infoFolder = trash.getChildFile ("info");

    if (! filesFolder.createDirectory() || ! infoFolder.createDirectory())
        return juce::Result::fail ("The trash folder " + trash.getFullPathName() + " could not be created");

    const auto baseName = f.getFileName();
    juce::String name = baseName;
    juce::File infoFile;

    // Claim a name by creating its info file first, so two deletions never share one.
    for (int attempt = 1;; ++attempt)
    {
        infoFile = infoFolder.getChildFile (name + ".trashinfo");

        if (! infoFile.exists() && ! filesFolder.getChildFile (name).exists() && infoFile.create().wasOk())
            break;

        if (attempt > 10000)
            return juce::Result::fail ("No free name in the trash for \"" + baseName + "\"");

        name = f.getFileNameWithoutExtension() + "." + juce::String (attempt) + f.getFileExtension();

        if (f.isDirectory())
            name = baseName + "." + juce::String (attempt);
    }

    const auto now = juce::Time::getCurrentTime();
    const auto text = juce::String ("[Trash Info]\n") + "Path=" + percentEncodePath (f.getFullPathName()) + "\n"
                      + "DeletionDate=" + now.formatted ("%Y-%m-%dT%H:%M:%S") + "\n";

    if (! FileAccess::replaceWithData (infoFile, text.toRawUTF8(), text.getNumBytesAsUTF8()))
    {
        infoFile.deleteFile();
        return juce::Result::fail ("The trash record for \"" + baseName + "\" could not be written");
    }

    // On another file system the move is a copy, and the original goes only once the copy
    // is complete.
    if (! FileAccess::moveFile (f, filesFolder.getChildFile (name)))
    {
        infoFile.deleteFile();
        return juce::Result::fail ("\"" + baseName + "\" could not be moved to the trash");
    }

    return juce::Result::ok();
}
} // namespace Platform
