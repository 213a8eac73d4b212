#include "engine/StateXml.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace StateXml
{
namespace
{
/** Strict UTF-8 (RFC 3629): no stray continuation bytes, no overlong forms, no surrogates. */
bool isWellFormedUtf8 (const unsigned char* bytes, size_t numBytes) noexcept
{
    size_t i = 0;

    while (i < numBytes)
    {
        const auto lead = bytes[i];

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        size_t extra = 0;
        juce::uint32 codePoint = 0, smallest = 0;

        if ((lead & 0xe0) == 0xc0)
        {
            extra = 1;
            codePoint = lead & 0x1fu;
            smallest = 0x80;
        }
        else if ((lead & 0xf0) == 0xe0)
        {
            extra = 2;
            codePoint = lead & 0x0fu;
            smallest = 0x800;
        }
        else if ((lead & 0xf8) == 0xf0)
        {
            extra = 3;
            codePoint = lead & 0x07u;
            smallest = 0x10000;
        }
        else
        {
            return false;
        }

        if (numBytes - i <= extra)
            return false;

        for (size_t k = 1; k <= extra; ++k)
        {
            const auto next = bytes[i + k];

            if ((next & 0xc0) != 0x80)
                return false;

            codePoint = (codePoint << 6) | (next & 0x3fu);
        }

        if (codePoint < smallest || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;

        i += extra + 1;
    }

    return true;
}

/**
    True when every '&' starts a well-formed reference: "&name;", or "&#digits;" or
    "&#xhex;" naming a character. The framework's parser reads past the end of its
    text after an unterminated "&#x", and parses a reference such as "&<a>;" as markup.
*/
bool hasOnlyWellFormedReferences (const juce::String& text)
{
    const auto isNameChar = [] (juce::juce_wchar c)
    { return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == ':' || c == '.' || c == '-'; };

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        if (*p != '&')
            continue;

        auto q = p + 1;

        if (*q == '#')
        {
            ++q;
            const bool hex = *q == 'x' || *q == 'X';

            if (hex)
                ++q;

            juce::int64 value = 0;
            int digits = 0;

            for (; digits <= 8; ++q, ++digits)
            {
                const auto c = *q;
                const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue (c)
                                       : (c >= '0' && c <= '9' ? (int) (c - '0') : -1);

                if (digit < 0)
                    break;

                value = value * (hex ? 16 : 10) + digit;
            }

            if (digits == 0 || digits > 7 || *q != ';' || value == 0 || value > 0x10ffff
                || (value >= 0xd800 && value <= 0xdfff))
                return false;
        }
        else
        {
            if (! juce::CharacterFunctions::isLetter (*q) && *q != '_' && *q != ':')
                return false;

            for (int length = 0; isNameChar (*q); ++q)
                if (++length > 32)
                    return false;

            if (*q != ';')
                return false;
        }
    }

    return true;
}

/** True when a processing instruction ("<?") follows the first element's start. */
bool hasInstructionInsideElements (const juce::String& text)
{
    for (int i = text.indexOfChar ('<'); i >= 0; i = text.indexOfChar (i + 1, '<'))
    {
        const auto next = text[i + 1];

        if (next != '?' && next != '!')
            return text.indexOf (i, "<?") >= 0;
    }

    return false;
}

/**
    The framework's parser accepts a root element whose text was cut off inside its
    start tag ("<Tag a=\"1\" b=") and keeps the attributes read so far. Complete text
    ends with the root's "/>" or its closing tag, followed only by comments and white
    space.
*/
bool endsWithClosedRoot (const juce::String& text, const juce::String& tag)
{
    auto rest = text.trimEnd();

    while (rest.endsWith ("-->"))
        rest = rest.substring (0, rest.lastIndexOf ("<!--")).trimEnd();

    if (rest.endsWith ("/>"))
        return true;

    if (! rest.endsWithChar ('>'))
        return false;

    return rest.dropLastCharacters (1).trimEnd().endsWith ("</" + tag);
}

juce::uint32 readLittleEndian (const unsigned char* bytes) noexcept
{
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
    if (data == nullptr || numBytes == 0)
        return juce::String();

    auto* bytes = static_cast<const unsigned char*> (data);

    if (const auto* zero = std::memchr (bytes, 0, numBytes))
        numBytes = (size_t) (static_cast<const unsigned char*> (zero) - bytes);

    if (numBytes > maxTextBytes)
        return std::nullopt;

    if (numBytes >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
    {
        bytes += 3;
        numBytes -= 3;
    }

    if (! isWellFormedUtf8 (bytes, numBytes))
        return std::nullopt;

    return juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), (int) numBytes);
}

std::optional<juce::String> checkedText (const juce::String& text)
{
    // The string's own bytes, read no further than one byte past the limit.
    const auto* raw = text.toRawUTF8();
    return textFromUtf8 (raw, ::strnlen (raw, maxTextBytes + 1));
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    const auto checked = checkedText (text);

    if (! checked.has_value() || checked->isEmpty())
        return {};

    // A document type declaration brings entity expansion and external files: no
    // state element has one.
    if (checked->containsIgnoreCase ("<!DOCTYPE"))
        return {};

    int markup = 0;

    for (auto p = checked->getCharPointer(); ! p.isEmpty(); ++p)
        if (*p == '<' && ++markup > maxMarkupCount)
            return {};

    // The framework's parser never returns from a processing instruction followed by
    // text inside an element ("<a><?x?>b</a>"); a state element has none.
    if (hasInstructionInsideElements (*checked))
        return {};

    if (! hasOnlyWellFormedReferences (*checked))
        return {};

    auto element = juce::XmlDocument (*checked).getDocumentElement();

    if (element == nullptr || ! endsWithClosedRoot (*checked, element->getTagName()))
        return {};

    return element;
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

    if (storedLength <= 0)
        return {};

    const auto textBytes = juce::jmin ((size_t) storedLength, numBytes - headerBytes);
    const auto text = textFromUtf8 (bytes + headerBytes, textBytes);

    if (! text.has_value())
        return {};

    return parse (*text);
}

int toInt (juce::StringRef text) noexcept
{
    constexpr juce::int64 limit = juce::int64 (std::numeric_limits<int>::max()) + 1;

    auto p = text.text.findEndOfWhitespace();
    const bool negative = *p == '-';

    if (negative)
        ++p;

    juce::int64 value = 0;

    for (;;)
    {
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
    const auto text = element.hasAttribute (name) ? element.getStringAttribute (name) : defaultText;
    juce::StringArray pieces;

    // As StringArray::addTokens splits: an empty text has no pieces, "a|" has two.
    if (text.isEmpty())
        return pieces;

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
