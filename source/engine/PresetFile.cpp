#include "engine/PresetFile.h"

#include "engine/StateXml.h"
#include "services/FileAccess.h"
#include "services/OutsideText.h"
#include "services/ProductInfo.h"
#include "services/XmlFile.h"

#include <algorithm>
#include <cstring>
#include <optional>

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

/** A preset's bytes as text: UTF-8, or where a byte is not UTF-8, Latin-1 as editors on
    other systems save it. Bytes that no text holds (control characters) make it no preset. */
std::optional<juce::String> presetText (const juce::MemoryBlock& data)
{
    if (auto utf8 = StateXml::textFromUtf8 (data.getData(), data.getSize()))
        return utf8;

    const auto* bytes = static_cast<const juce::uint8*> (data.getData());
    const auto* zero = static_cast<const juce::uint8*> (std::memchr (bytes, 0, data.getSize()));
    const auto size = zero != nullptr ? (size_t) (zero - bytes) : data.getSize();

    for (size_t i = 0; i < size; ++i)
        if (bytes[i] < 0x20 && bytes[i] != '\t' && bytes[i] != '\n' && bytes[i] != '\r')
            return std::nullopt;

    return OutsideText::decode (bytes, size);
}
} // namespace

bool hasMarker (const juce::File& file)
{
    juce::MemoryBlock start;

    return FileAccess::readFileStart (file, start, markerWindowBytes) == FileAccess::ReadResult::ok
           && containsMarker (start.getData(), start.getSize());
}

std::unique_ptr<juce::XmlElement> read (const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return {};

    // Only a regular file, read to its end: no larger than a state text can be.
    juce::MemoryBlock data;

    if (FileAccess::readFile (juce::File (path), data, (juce::int64) StateXml::maxTextBytes)
            != FileAccess::ReadResult::ok
        || data.getSize() == 0)
        return {};

    if (! containsMarker (data.getData(), juce::jmin (data.getSize(), (size_t) markerWindowBytes)))
        return {};

    const auto text = presetText (data);

    if (! text.has_value())
        return {};

    return StateXml::parse (*text);
}

bool write (const juce::XmlElement& element, const juce::File& file)
{
    return XmlFile::write (element, file);
}
} // namespace PresetFile
