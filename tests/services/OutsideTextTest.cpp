/*
 * Checks how text from outside the program is taken in: bytes become valid text, XML is parsed or
 * refused with a null result, nesting is limited, and UTF-8 can be tested strictly. Most tests
 * walk a table that pairs an input with its expected result, so a new edge case is one more row.
 * The file test runs the same decoding and parsing together on bytes read from disk.
 */
#include "services/OutsideText.h"

#include <gtest/gtest.h>

TEST (OutsideText, DecodesUtf8AndTakesStrayBytesAsLatin1)
{
    // Expected texts with non-ASCII characters go through fromUTF8, because juce::String's plain
    // constructor from const char* is meant for ASCII.
    const auto u = [] (const char* utf8) { return juce::String::fromUTF8 (utf8); };

    // A byte that starts no complete, valid sequence becomes one Latin-1 character of its own. In
    // "\xec\xec\"" each 0xec announces a three-byte sequence that never comes, so each turns into
    // U+00EC (c3 ac in UTF-8) and the quote after them survives.
    const std::pair<std::string, juce::String> cases[] = {
        { "plain", "plain" },
        { "M\xc3\xbcller \xe2\x82\xac \xf0\x9f\x8e\xb9", u ("M\xc3\xbcller \xe2\x82\xac \xf0\x9f\x8e\xb9") },
        { "M\xfcller", u ("M\xc3\xbcller") }, // Latin-1
        { "end\xec\xec", u ("end\xc3\xac\xc3\xac") }, // a sequence cut short
        { "\xec\xec\"", u ("\xc3\xac\xc3\xac\"") }, // the quote is kept
        { "\xc0\xaf", u ("\xc3\x80\xc2\xaf") }, // overlong
        { "\xed\xa0\x80", u ("\xc3\xad\xc2\xa0\xc2\x80") }, // a surrogate
        { "\xf4\x90\x80\x80", u ("\xc3\xb4\xc2\x90\xc2\x80\xc2\x80") }, // beyond Unicode
        { "\xef\xbb\xbftext", "text" }, // byte order mark
        { std::string ("cut\0here", 8), "cut" },
        { "", "" },
    };

    for (const auto& [bytes, text] : cases)
    {
        const auto decoded = OutsideText::decode (bytes.data(), bytes.size());
        EXPECT_EQ (decoded, text) << bytes;
        // Whatever went in, the result must be valid UTF-8 when written out again.
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (decoded.toRawUTF8(), (int) decoded.getNumBytesAsUTF8()));
    }

    // The mark ff fe announces little-endian UTF-16, so each letter is followed by its zero high
    // byte. The array has no terminator, so decoding must stop at the given size of six bytes.
    const char utf16[] = { '\xff', '\xfe', 'h', 0, 'i', 0 };
    EXPECT_EQ (OutsideText::decode (utf16, sizeof (utf16)), "hi");
}

TEST (OutsideText, ParsesXmlFilesWithBrokenBytes)
{
    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("broken.xml");
    // If the two broken bytes before the closing quote swallowed it, the path attribute would not
    // end and the parse would fail.
    const char bytes[] = "<Root author=\"M\xfcller\"><Child path=\"B/X\xec\xec\"/></Root>";
    // The size less one leaves the literal's terminating zero out of the file.
    ASSERT_TRUE (file.replaceWithData (bytes, sizeof (bytes) - 1));

    const auto root = OutsideText::parseXmlFile (file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("author"), juce::String::fromUTF8 ("M\xc3\xbcller"));
    EXPECT_EQ (root->getChildElement (0)->getStringAttribute ("path"), juce::String::fromUTF8 ("B/X\xc3\xac\xc3\xac"));

    EXPECT_EQ (OutsideText::parseXmlFile (file.getSiblingFile ("missing.xml")), nullptr);
    EXPECT_EQ (OutsideText::readFile (file.getSiblingFile ("missing.xml")), "");
}

TEST (OutsideText, TextsOnWhichTheParserWouldNotReturnAreNotXml)
{
    // Text or a reference after a processing instruction is refused, while an element there is
    // fine, even with blanks and comments between. An instruction runs to "?>", so the <V/> in
    // "<?>\n<V/>?>" belongs to it. Numeric references must name a real character: &#x10FFFF;
    // passes, while &#x110000;, the surrogate &#xD800; and &#0; do not.
    const std::pair<const char*, bool> cases[] = {
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Root a=\"1\"><Child/></Root>", true },
        { "<Root><?pi data?><Child/></Root>", true },
        { "<Root><!-- c --><?pi?> <!-- d --><Child/></Root>", true },
        { "<Root><?>\n<V/>?><Child/></Root>", true },
        { "<Root><?pi?>text</Root>", false },
        { "<Root> <?pi?> <!-- c --> <?pi?> &amp;</Root>", false },
        { "<Root>\n  <?pi?>\n  x</Root>", false },
        { "<Root a=\"<!--\"><?pi?>text</Root><!-- -->", false },
        { "<Root><?>\n<V/>?>text</Root>", false },
        { "<Root a=\"&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&#x10FFFF;\">&amp;</Root>", true },
        { "<Root>&#X", false },
        { "<Root>&#12", false },
        { "<Root>&<Root>;</Root>", false },
        { "<Root a=\"&#xFFFFFFFF;\"/>", false },
        { "<Root a=\"&#x110000;\"/>", false },
        { "<Root a=\"&#xD800;\"/>", false },
        { "<Root a=\"&#0;\"/>", false },
        { "<Root a=\"&#;\"/>", false },
        { "<Root a=\"&nbsp;\"/>", true }, // an unknown name is kept as text
        { "<Root a=\"&<Root>;\"/>", false },
        { "<Root a=\"& b\"/>", false },
        { "<Root a=\"1\" b=", false }, // cut off inside the start tag
        { "<Root a=\"1\"", false },
        { "<Root a=\"1\">", false },
        { "<Root a=\"1\"></Root >\r\n<!-- end -->\r\n", true },
        { "<!DOCTYPE Root [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><Root x=\"&b;\"/>", false },
        { "<!doctype Root SYSTEM \"/etc/passwd\"><Root/>", false },
        { "<Root a=\"x > y\" b='<'><Child c=\"/>\"/></Root>", true }, // markup characters in values
    };

    for (const auto& [text, parses] : cases)
        EXPECT_EQ (OutsideText::parseXml (text) != nullptr, parses) << text;
}

TEST (OutsideText, BoundsTheNestingDepth)
{
    const auto nested = [] (int depth)
    { return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth); };

    // The limit is inclusive: exactly defaultMaxDepth levels parse and one more gives null.
    EXPECT_NE (OutsideText::parseXml (nested (OutsideText::defaultMaxDepth)), nullptr);
    EXPECT_EQ (OutsideText::parseXml (nested (OutsideText::defaultMaxDepth + 1)), nullptr);
    // Far beyond the limit the answer is still a plain null; a recursive parser let loose on this
    // text could exhaust the stack.
    EXPECT_EQ (OutsideText::parseXml (nested (100000)), nullptr);

    // Siblings do not add up: only nesting counts.
    EXPECT_NE (OutsideText::parseXml ("<R>" + juce::String::repeatedString ("<P a=\"1\"/><Q></Q>", 5000) + "</R>"),
               nullptr);
    // The second argument replaces the default limit, with the same inclusive edge.
    EXPECT_NE (OutsideText::parseXml (nested (3), 3), nullptr);
    EXPECT_EQ (OutsideText::parseXml (nested (4), 3), nullptr);
}

TEST (OutsideText, StrictUtf8Check)
{
    // Sequences that decode would turn into Latin-1 characters, such as c0 af, count as malformed
    // here.
    const std::pair<std::vector<unsigned char>, bool> cases[] = {
        { { 'a', 'b' }, true },
        { { 0xc3, 0xa9 }, true }, // é
        { { 0xf0, 0x9f, 0x8e, 0xb5 }, true }, // a four-byte character
        { { 0xc3 }, false }, // cut off
        { { 0x80 }, false }, // stray continuation byte
        { { 0xc0, 0xaf }, false }, // overlong
        { { 0xed, 0xa0, 0x80 }, false }, // surrogate
        { { 0xf4, 0x90, 0x80, 0x80 }, false }, // beyond Unicode
    };

    for (const auto& [bytes, wellFormed] : cases)
        EXPECT_EQ (OutsideText::isWellFormedUtf8 (bytes.data(), bytes.size()), wellFormed);
}
