#include "services/OutsideText.h"

#include <cstring>
#include <limits>
#include <string>

namespace OutsideText
{
namespace
{
/** The code point of the well-formed UTF-8 sequence at bytes[0], and its length; a length
    of 0 when the bytes there are not one. */
std::pair<juce::juce_wchar, size_t> decodeSequence (const juce::uint8* bytes, size_t available)
{
    const auto lead = bytes[0];

    size_t length = 0;
    juce::uint32 value = 0, minimum = 0;

    if ((lead & 0xE0) == 0xC0)
    {
        length = 2;
        value = lead & 0x1Fu;
        minimum = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 3;
        value = lead & 0x0Fu;
        minimum = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 4;
        value = lead & 0x07u;
        minimum = 0x10000;
    }

    if (length == 0 || length > available)
        return { 0, 0 };

    for (size_t i = 1; i < length; ++i)
    {
        if ((bytes[i] & 0xC0) != 0x80)
            return { 0, 0 };

        value = (value << 6) | (bytes[i] & 0x3Fu);
    }

    // Overlong forms, surrogates and values beyond Unicode are not well-formed.
    if (value < minimum || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return { 0, 0 };

    return { (juce::juce_wchar) value, length };
}
bool startsWith (juce::String::CharPointerType p, const char* prefix)
{
    return p.compareUpTo (juce::CharPointer_ASCII (prefix), (int) std::strlen (prefix)) == 0;
}

/** Moves p past the next occurrence of end; false when there is none. */
bool skipPast (juce::String::CharPointerType& p, const char* end)
{
    const auto found = p.indexOf (juce::CharPointer_ASCII (end));

    if (found < 0)
        return false;

    p += found + (int) std::strlen (end);
    return true;
}

/**
    True when some processing instruction is followed, past what the framework's parser
    skips as white space (white space, comments and further instructions), by anything
    but a tag. Inside an element the parser then rolls back to the instruction and skips
    it again for ever. Every "<?" is checked, wherever it stands, so no such place is
    missed; a document with "<?" inside a comment, a CDATA section or a raw attribute
    value may be refused although it would parse.
*/
bool hasInstructionBeforeText (const juce::String& text)
{
    for (auto start = text.getCharPointer(); ! start.isEmpty(); ++start)
    {
        if (! startsWith (start, "<?"))
            continue;

        auto p = start;

        // As the parser skips white space after a tag.
        for (;;)
        {
            p.incrementToEndOfWhitespace();

            if (startsWith (p, "<!--"))
            {
                p += 4;

                if (! skipPast (p, "-->"))
                    break;
            }
            else if (startsWith (p, "<?"))
            {
                p += 2;

                if (! skipPast (p, "?>"))
                    break;
            }
            else
            {
                if (! p.isEmpty() && *p != '<')
                    return true;

                break;
            }
        }
    }

    return false;
}
/** True when every "&" starts a well-formed reference: "&name;", or "&#digits;" or
    "&#xhex;" naming a character. The parser reads past the end of its text after an
    unfinished "&#x", parses a reference such as "&<a>;" as markup, and writes a number
    beyond Unicode as a character; a name it does not know it keeps as text. */
bool hasOnlyWellFormedReferences (const juce::String& text)
{
    const auto isNameChar = [] (juce::juce_wchar c)
    { return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == ':' || c == '.' || c == '-'; };

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        if (*p != '&')
            continue;

        auto q = p + 1;

        if (*q != '#')
        {
            if (! juce::CharacterFunctions::isLetter (*q) && *q != '_' && *q != ':')
                return false;

            for (int length = 0; isNameChar (*q); ++q)
                if (++length > 32)
                    return false;

            if (*q != ';')
                return false;

            continue;
        }

        ++q;
        const bool hex = (*q == 'x' || *q == 'X');

        if (hex)
            ++q;

        juce::int64 value = 0;
        int digits = 0;

        for (; *q != ';'; ++q)
        {
            const auto digit = hex ? juce::CharacterFunctions::getHexDigitValue (*q)
                                   : (juce::CharacterFunctions::isDigit (*q) ? (int) (*q - '0') : -1);

            if (digit < 0 || ++digits > 8)
                return false;

            value = value * (hex ? 16 : 10) + digit;
        }

        if (digits == 0 || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
    }

    return true;
}

/** How deeply the text's elements nest, counted from its tags. The parser recurses once
    per level, so the depth bounds the stack it needs. Markup inside comments and CDATA
    sections counts too, which can only overstate the depth. */
int elementDepth (const juce::String& text)
{
    int depth = 0, deepest = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        if (*p != '<')
            continue;

        const auto next = *(p + 1);

        if (next == '!' || next == '?')
            continue;

        if (next == '/')
        {
            --depth;
            continue;
        }

        deepest = juce::jmax (deepest, ++depth);

        // To the end of the start tag; a '>' inside a quoted attribute value is text.
        juce::juce_wchar quote = 0, previous = 0;

        for (++p; ! p.isEmpty(); previous = *p, ++p)
        {
            if (quote != 0)
            {
                if (*p == quote)
                    quote = 0;
            }
            else if (*p == '"' || *p == '\'')
            {
                quote = *p;
            }
            else if (*p == '>')
            {
                if (previous == '/')
                    --depth;

                break;
            }
        }

        if (p.isEmpty())
            break;
    }

    return deepest;
}

/** True when the text ends with its root element's "/>" or closing tag, followed only
    by comments and white space. The parser also accepts a root whose text was cut off
    inside its start tag, keeping the attributes read so far. */
bool endsWithClosedRoot (const juce::String& text, const juce::String& tag)
{
    auto rest = text.trimEnd();

    while (rest.endsWith ("-->") && rest.contains ("<!--"))
        rest = rest.substring (0, rest.lastIndexOf ("<!--")).trimEnd();

    if (rest.endsWith ("/>"))
        return true;

    return rest.endsWithChar ('>') && rest.dropLastCharacters (1).trimEnd().endsWith ("</" + tag);
}
} // namespace

bool isWellFormedUtf8 (const void* data, size_t numBytes)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);

    for (size_t i = 0; i < numBytes;)
    {
        const auto length = bytes[i] < 0x80 ? 1 : decodeSequence (bytes + i, numBytes - i).second;

        if (length == 0)
            return false;

        i += length;
    }

    return true;
}

juce::String decode (const void* data, size_t numBytes)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);

    if (bytes == nullptr || numBytes == 0)
        return {};

    if (numBytes >= 2
        && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (bytes)
            || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (bytes)))
        return juce::String::createStringFromData (
            data,
            (int) juce::jmin (numBytes, (size_t) std::numeric_limits<int>::max()));

    if (numBytes >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes))
    {
        bytes += 3;
        numBytes -= 3;
    }

    if (const auto* zero = std::memchr (bytes, 0, numBytes))
        numBytes = (size_t) (static_cast<const juce::uint8*> (zero) - bytes);

    // Most text is well-formed: it needs no more than a check.
    if (isWellFormedUtf8 (bytes, numBytes))
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), (int) numBytes);

    // Each stray byte becomes two bytes of UTF-8 (its Latin-1 character): the text is
    // built as UTF-8, never wider than twice the data.
    const auto sequenceAt = [bytes, numBytes] (size_t i)
    { return bytes[i] < 0x80 ? (size_t) 1 : decodeSequence (bytes + i, numBytes - i).second; };

    size_t strays = 0;

    for (size_t i = 0; i < numBytes;)
    {
        const auto length = sequenceAt (i);
        strays += length == 0 ? 1 : 0;
        i += juce::jmax ((size_t) 1, length);
    }

    std::string utf8;
    utf8.reserve (numBytes + strays);

    for (size_t i = 0; i < numBytes;)
    {
        const auto length = sequenceAt (i);

        if (length > 0)
        {
            utf8.append (reinterpret_cast<const char*> (bytes + i), length);
            i += length;
        }
        else
        {
            utf8 += (char) (0xC0 | (bytes[i] >> 6));
            utf8 += (char) (0x80 | (bytes[i] & 0x3F));
            ++i;
        }
    }

    return juce::String::fromUTF8 (utf8.data(), (int) utf8.size());
}

juce::String readFile (const juce::File& file, FileAccess::ReadResult* result)
{
    juce::MemoryBlock data;
    const auto read = FileAccess::readFile (file, data);

    if (result != nullptr)
        *result = read;

    return read == FileAccess::ReadResult::ok ? decode (data.getData(), data.getSize()) : juce::String();
}

std::unique_ptr<juce::XmlElement> parseXml (const juce::String& text, int maxDepth)
{
    // A document type brings entity expansion (which can grow without bound) and
    // external files: none of the plug-in's documents has one.
    if (text.isEmpty() || text.containsIgnoreCase ("<!DOCTYPE") || elementDepth (text) > maxDepth
        || hasInstructionBeforeText (text) || ! hasOnlyWellFormedReferences (text))
        return nullptr;

    auto element = juce::XmlDocument::parse (text);

    if (element == nullptr || ! endsWithClosedRoot (text, element->getTagName()))
        return nullptr;

    return element;
}

std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file, int maxDepth)
{
    return parseXml (readFile (file), maxDepth);
}
} // namespace OutsideText
