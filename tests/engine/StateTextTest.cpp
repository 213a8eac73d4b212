// The guarded parser and readers for state text from outside.

#include "engine/StateXml.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Takes a std::string because it carries its own length, so a zero byte inside the text reaches
// the reader instead of ending the input early.
std::optional<juce::String> fromBytes (const std::string& bytes)
{
    return StateXml::textFromUtf8 (bytes.data(), bytes.size());
}
} // namespace

TEST (StateText, AcceptsOnlyWellFormedUtf8)
{
    struct Case
    {
        std::string bytes;
        bool accepted;
    };

    const Case cases[] = {
        { "plain", true },
        { "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5", true },
        { "cut \xc3", false }, // lead byte without continuation
        { "cut \xe2\x82", false }, // three-byte form cut short
        { "stray \x80", false }, // continuation without lead
        { "overlong \xc0\xaf", false }, // '/' in two bytes
        { "surrogate \xed\xa0\x80", false },
        { "beyond \xf4\x90\x80\x80", false },
        { "lead \xff", false },
        { std::string ("stops\0\xff here", 13), true }, // the text ends at the first zero byte
    };

    for (const auto& c : cases)
        EXPECT_EQ (fromBytes (c.bytes).has_value(), c.accepted) << c.bytes;

    // The case above only shows that these bytes are accepted; this shows that the result is cut
    // to the five letters before the zero byte.
    EXPECT_EQ (*fromBytes (std::string ("stops\0\xff here", 13)), "stops");
    EXPECT_EQ (*fromBytes ("\xef\xbb\xbf<a/>"), "<a/>"); // byte-order mark dropped
    // A null pointer yields empty text even with a length of 10, which is a value and not a
    // refusal.
    EXPECT_EQ (*StateXml::textFromUtf8 (nullptr, 10), "");

    // One byte over the limit is refused, and dropping that byte leaves exactly maxTextBytes,
    // which is still accepted.
    const std::string tooLong (StateXml::maxTextBytes + 1, 'x');
    EXPECT_FALSE (fromBytes (tooLong).has_value());
    EXPECT_TRUE (fromBytes (tooLong.substr (1)).has_value());
}

TEST (StateText, ParsesOnlyCompleteHarmlessDocuments)
{
    struct Case
    {
        const char* text;
        bool parses;
    };

    // Processing instructions may stand before the root, but one inside or after it is refused. A
    // reference needs its closing semicolon and, if numeric, a valid character, while a named one
    // that is not predefined, such as "other", still parses.
    const Case cases[] = {
        { "<T a=\"1\"/>", true },
        { "<?xml version=\"1.0\"?>\r\n\r\n<T a=\"1\"/>\r\n", true },
        { "<T a=\"1\"><Meta rating=\"3\"/></T>", true },
        { "<T a=\"1\"></T >  <!-- saved by hand -->\n", true },
        { "<?xml version=\"1.0\"?><!-- a --><?style x?><T a=\"1\"/>", true },
        { "<T a=\"1\"><?x?>text</T>", false }, // the framework's parser would never return
        { "<T a=\"1\"/><?after?>", false },
        { "<T a=\"&amp;&lt;&gt;&quot;&apos;&#10;&#x263a;&other;\"/>", true },
        { "<T a=\"1\">&#x263", false }, // the framework's parser would read past the end
        { "<T a=\"&#x110000;\"/>", false }, // no character
        { "<T a=\"&#0;\"/>", false },
        { "<T a=\"&#xd800;\"/>", false },
        { "<T>&<b x='1'/>;</T>", false }, // markup inside a reference
        { "<T a=\"a & b\"/>", false },
        { "<T a=\"&amp\"/>", false },
        { "<T a=\"1\" b=", false }, // cut inside the start tag
        { "<T a=\"1\" b=\"2\"", false },
        { "<T a=\"1\"><Meta/></T", false }, // cut inside the closing tag
        { "<T a=\"1\"><Meta/>", false },
        { "<T a=\"1\"></U>", false },
        { "", false },
        { "just text", false },
        { "<!DOCTYPE T [<!ENTITY e \"x\">]><T a=\"&e;\"/>", false },
        { "<!doctype T SYSTEM \"/etc/passwd\"><T a=\"&e;\"/>", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (StateXml::parse (c.text) != nullptr, c.parses) << c.text;

    // Markup is bounded, so nesting cannot exhaust the stack.
    const auto nested = [] (int depth)
    { return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth); };

    // Each level writes two tags, so a depth of half the limit stays within maxMarkupCount tags
    // and parses, while a depth equal to the limit makes twice as many and is refused.
    EXPECT_NE (StateXml::parse (nested (StateXml::maxMarkupCount / 2)), nullptr);
    EXPECT_EQ (StateXml::parse (nested (StateXml::maxMarkupCount)), nullptr);
    EXPECT_EQ (StateXml::parse (nested (200000)), nullptr);
}

TEST (StateText, IntegersReadAsTheFrameworkReadsThemButSaturate)
{
    struct Case
    {
        const char* text;
        int expected;
    };

    constexpr auto maxInt = std::numeric_limits<int>::max();
    constexpr auto minInt = std::numeric_limits<int>::min();

    // A leading blank is skipped and digits are read up to the first other character, so "12abc"
    // is 12, but a plus sign is not understood and gives 0. Past either end of int the result
    // sticks at that end: 2147483648 is one too many and becomes 2147483647.
    const Case cases[] = {
        { "42", 42 },
        { " -7", -7 },
        { "12abc", 12 },
        { "abc", 0 },
        { "", 0 },
        { "+5", 0 },
        { "2147483647", maxInt },
        { "2147483648", maxInt },
        { "-2147483648", minInt },
        { "-2147483649", minInt },
        { "99999999999999999999999", maxInt },
    };

    for (const auto& c : cases)
        EXPECT_EQ (StateXml::toInt (c.text), c.expected) << c.text;
}

TEST (StateText, ListsSplitLikeTheFrameworkAndStopAtTheLimit)
{
    juce::XmlElement e ("T");
    e.setAttribute ("Empty", "");
    e.setAttribute ("Trailing", "a|");
    e.setAttribute ("Long", juce::String::repeatedString ("x|", 100000));

    // An attribute that is present but empty is an empty list; the default "d|e" serves when the
    // attribute is missing, as below.
    EXPECT_TRUE (StateXml::readList (e, "Empty", "d|e", 10).isEmpty());
    // The trailing separator starts one more entry, which is empty.
    EXPECT_EQ (StateXml::readList (e, "Trailing", "", 10), juce::StringArray ({ "a", "" }));
    EXPECT_EQ (StateXml::readList (e, "Missing", "d|e", 10), juce::StringArray ({ "d", "e" }));
    // The text would split into 100001 entries, but reading stops at the limit passed in.
    EXPECT_EQ (StateXml::readList (e, "Long", "", 10).size(), 10);
}
