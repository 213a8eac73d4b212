/*
 * Turns bytes or text from outside into a state element and reads numbers and lists from its
 * attributes. A host chunk enters at fromBinary, which unwraps the text and hands it to parse; the
 * length, encoding and markup checks all run there before the XML parser sees anything. A failed
 * check gives an empty pointer or nullopt, and no function keeps state between calls.
 */
#include "engine/StateXml.h"

#include "services/OutsideText.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace StateXml
{
namespace
{
/** True when a processing instruction ("<?") follows the first element's start. */
bool hasInstructionInsideElements (const juce::String& text)
{
    // Skips each '<' that opens a declaration or comment, then searches from the first real tag.
    // In "<?xml?><A><?x?></A>" the tag is at 7 and the "<?" at 10, so the answer is true. The
    // search is textual, so "<?" inside a later comment counts too.
    for (int i = text.indexOfChar ('<'); i >= 0; i = text.indexOfChar (i + 1, '<'))
    {
        const auto next = text[i + 1];

        if (next != '?' && next != '!')
            return text.indexOf (i, "<?") >= 0;
    }

    return false;
}

juce::uint32 readLittleEndian (const unsigned char* bytes) noexcept
{
    // Each byte is widened to unsigned before its shift, as a top byte of 0x80 or more would not
    // fit a signed int.
    return (juce::uint32) bytes[0] | ((juce::uint32) bytes[1] << 8) | ((juce::uint32) bytes[2] << 16)
           | ((juce::uint32) bytes[3] << 24);
}
} // namespace

juce::String tagFor (const juce::String& productName)
{
    return productName.removeCharacters (" ") + "_SETTINGS";
}

std::optional<juce::String> textFromUtf8 (const void* data, size_t numBytes)
{
    // No input is an empty string, not a failure, so callers must test for emptiness themselves,
    // as parse does.
    if (data == nullptr || numBytes == 0)
        return juce::String();

    auto* bytes = static_cast<const unsigned char*> (data);

    // Cutting at the zero comes first, so padding after it does not count towards the limit.
    if (const auto* zero = std::memchr (bytes, 0, numBytes))
        numBytes = (size_t) (static_cast<const unsigned char*> (zero) - bytes);

    if (numBytes > maxTextBytes)
        return std::nullopt;

    if (numBytes >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
    {
        bytes += 3;
        numBytes -= 3;
    }

    if (! OutsideText::isWellFormedUtf8 (bytes, numBytes))
        return std::nullopt;

    return juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), (int) numBytes);
}

std::optional<juce::String> checkedText (const juce::String& text)
{
    // The string's own bytes, read no further than one byte past the limit.
    const auto* raw = text.toRawUTF8();
    // One byte past the limit is enough to tell: 131072 bytes pass, while anything longer measures
    // 131073 and is refused.
    return textFromUtf8 (raw, ::strnlen (raw, maxTextBytes + 1));
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    const auto checked = checkedText (text);

    if (! checked.has_value() || checked->isEmpty())
        return {};

    // Closing tags count as well: "<A><B/></A>" makes 3. The 65th '<' ends the parse.
    int markup = 0;

    for (auto p = checked->getCharPointer(); ! p.isEmpty(); ++p)
        if (*p == '<' && ++markup > maxMarkupCount)
            return {};

    // A state element holds no processing instruction once it has begun.
    if (hasInstructionInsideElements (*checked))
        return {};

    return OutsideText::parseXml (*checked);
}

std::unique_ptr<juce::XmlElement> fromBinary (const void* data, size_t numBytes)
{
    constexpr size_t headerBytes = 8;

    if (data == nullptr || numBytes <= headerBytes)
        return {};

    const auto* bytes = static_cast<const unsigned char*> (data);

    if (readLittleEndian (bytes) != chunkMagic)
        return {};

    // The stored length is read as the framework reads it: as a signed 32-bit number.
    const auto storedLength = (juce::int32) readLittleEndian (bytes + 4);

    // Must precede the cast to size_t, where a stored -1 would become a huge length.
    if (storedLength <= 0)
        return {};

    // A stored length of 500 in a chunk of 108 bytes reads 100.
    const auto textBytes = juce::jmin ((size_t) storedLength, numBytes - headerBytes);
    const auto text = textFromUtf8 (bytes + headerBytes, textBytes);

    if (! text.has_value())
        return {};

    return parse (*text);
}

int toInt (juce::StringRef text) noexcept
{
    // One above the largest int, so that -2147483648 can still be reached. Capping at every digit
    // also keeps the product far inside 64 bits.
    constexpr juce::int64 limit = juce::int64 (std::numeric_limits<int>::max()) + 1;

    auto p = text.text.findEndOfWhitespace();
    const bool negative = *p == '-';

    if (negative)
        ++p;

    juce::int64 value = 0;

    for (;;)
    {
        // The terminator is no digit either, so "12ab" gives 12 and "" gives 0.
        const auto c = p.getAndAdvance();

        if (c < '0' || c > '9')
            break;

        value = juce::jmin (limit, value * 10 + (juce::int64) (c - '0'));
    }

    if (negative)
        value = -value;

    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                               (juce::int64) std::numeric_limits<int>::max(),
                               value);
}

std::optional<double> readNumber (const juce::XmlElement& element, juce::StringRef name)
{
    if (! element.hasAttribute (name))
        return std::nullopt;

    const auto value = element.getDoubleAttribute (name);

    if (! std::isfinite (value))
        return std::nullopt;

    return value;
}

int readInt (const juce::XmlElement& element, juce::StringRef name, int defaultValue)
{
    if (! element.hasAttribute (name))
        return defaultValue;

    return toInt (element.getStringAttribute (name));
}

juce::StringArray
readList (const juce::XmlElement& element, juce::StringRef name, const juce::String& defaultText, int maxPieces)
{
    // An attribute that is present but empty gives no pieces, not the default's.
    const auto text = element.hasAttribute (name) ? element.getStringAttribute (name) : defaultText;
    juce::StringArray pieces;

    // As StringArray::addTokens splits: an empty text has no pieces, "a|" has two.
    if (text.isEmpty())
        return pieces;

    // With maxPieces 2, "1|2|3" gives "1" and "2"; the rest is dropped.
    for (int start = 0; pieces.size() < maxPieces;)
    {
        const auto end = text.indexOfChar (start, listSeparator);

        if (end < 0)
        {
            pieces.add (text.substring (start));
            break;
        }

        pieces.add (text.substring (start, end));
        start = end + 1;
    }

    return pieces;
}
} // namespace StateXml
