#include "services/XmlFile.h"

#include "services/ProductInfo.h"

namespace XmlFile
{
juce::File getStagingFile (const juce::File& file)
{
    return file.getSiblingFile (ProductInfo::stagingPrefix + file.getFileName() + ".writing");
}

bool write (const juce::XmlElement& element, const juce::File& file)
{
    const auto text = element.toString (juce::XmlElement::TextFormat());
    return writeBytes (text.toRawUTF8(), text.getNumBytesAsUTF8(), file);
}

bool writeBytes (const void* data, size_t numBytes, const juce::File& file)
{
    const auto staging = getStagingFile (file);
    bool written = false;

    {
        juce::FileOutputStream out (staging);

        // A staging file left by an earlier failure is written over from its start.
        if (out.openedOk() && out.setPosition (0) && out.truncate().wasOk())
        {
            written = out.write (data, numBytes);
            out.flush();
            written = written && out.getStatus().wasOk();
        }
    }

    // The stream does not report a write that came back short, as on a full disk:
    // only a file of the full size counts as written.
    if (written && staging.getSize() == (juce::int64) numBytes && staging.replaceFileIn (file))
        return true;

    staging.deleteFile();
    return false;
}
} // namespace XmlFile
