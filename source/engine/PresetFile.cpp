#include "engine/PresetFile.h"

#include "engine/StateXml.h"
#include "services/ProductInfo.h"
#include "services/XmlFile.h"

#include <algorithm>
#include <cstring>

namespace PresetFile
{
namespace
{
bool containsMarker (const void* data, size_t numBytes)
{
    const auto* begin = static_cast<const char*> (data);
    const auto* end = begin + numBytes;
    const auto* marker = ProductInfo::presetMarker;
    return std::search (begin, end, marker, marker + std::strlen (marker)) != end;
}

/** The first bytes of a file (at most maxBytes), or nothing when it does not open. */
bool readStart (const juce::File& file, juce::MemoryBlock& destination, size_t maxBytes)
{
    juce::FileInputStream in (file);

    if (! in.openedOk())
        return false;

    juce::MemoryOutputStream out (destination, false);
    out.writeFromInputStream (in, (juce::int64) maxBytes);
    out.flush();
    return out.getDataSize() > 0;
}
} // namespace

bool hasMarker (const juce::File& file)
{
    juce::MemoryBlock start;

    return file.existsAsFile() && file.getSize() >= 1 && readStart (file, start, markerWindowBytes)
           && containsMarker (start.getData(), start.getSize());
}

std::unique_ptr<juce::XmlElement> read (const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return {};

    const juce::File file (path);

    if (! file.existsAsFile() || file.getSize() < 1 || file.getSize() > (juce::int64) StateXml::maxTextBytes)
        return {};

    // One byte more than the limit shows a file that grew past it since getSize.
    juce::MemoryBlock data;

    if (! readStart (file, data, StateXml::maxTextBytes + 1) || data.getSize() > StateXml::maxTextBytes)
        return {};

    if (! containsMarker (data.getData(), juce::jmin (data.getSize(), (size_t) markerWindowBytes)))
        return {};

    const auto text = StateXml::textFromUtf8 (data.getData(), data.getSize());

    if (! text.has_value())
        return {};

    return StateXml::parse (*text);
}

bool write (const juce::XmlElement& element, const juce::File& file)
{
    return XmlFile::write (element, file);
}
} // namespace PresetFile
