/*
 * Checks how rating, tags and author are read from a preset's XML and written back without harming
 * the rest of the file. Reading gives 0 and empty texts when the file is missing or cannot be
 * parsed; writing then fails with a message and leaves the disk as it was. The tests write a file,
 * call read or write, and look at the result through read or a separate parse. The last test lets
 * two processes write one file at the same time.
 */
#include "PresetTestFolder.h"

#include "presets/PresetMetadata.h"
#include "services/OutsideText.h"
#include "support/ChildTestProcess.h"
#include "support/FileTestSupport.h"
#include "support/ScopedFileSizeLimit.h"

using corvel::PresetMetadata;
using corvel::PresetMetadataInfo;

namespace
{
// Shows the file's elements as they were written, without the choices that PresetMetadata::read
// makes. It uses the framework's parser directly, so do not give it a text like the looping one
// further down.
std::unique_ptr<juce::XmlElement> parse (const juce::File& file)
{
    return juce::XmlDocument (file).getDocumentElement();
}
} // namespace

TEST (PresetMetadata, ReadsTheElementOrTheLegacyAttributes)
{
    struct Case
    {
        const char* name;
        juce::String rootAttributes, children;
        int rating;
        const char* tags;
        const char* author;
    };

    // The first child with a known tag, in whatever case, is used alone. In "element wins over
    // legacy" it gives rating 5 and no tags or author, although the root still has "old" and "Bo":
    // missing values are not filled in from there.
    const Case cases[] = {
        { "none", {}, {}, 0, "", "" },
        { "element", {}, "<PresetMetadata rating=\"4\" tags=\"warm, pad\" author=\"Ann\"/>", 4, "warm, pad", "Ann" },
        { "maker tag", {}, "<VelmoraPresetMetadata rating=\"2\" tags=\"a\" author=\"b\"/>", 2, "a", "b" },
        { "short tag, other case", {}, "<metadata rating=\"1\" author=\"c\"/>", 1, "", "c" },
        { "legacy", "presetRating=\"3\" presetTags=\"old\" presetAuthor=\"Bo\"", {}, 3, "old", "Bo" },
        { "element wins over legacy",
          "presetRating=\"3\" presetTags=\"old\" presetAuthor=\"Bo\"",
          "<Metadata rating=\"5\"/>",
          5,
          "",
          "" },
        { "first matching child",
          {},
          "<Other rating=\"1\"/><PRESETMETADATA rating=\"2\"/><Metadata rating=\"3\"/>",
          2,
          "",
          "" },
        { "attribute in other case", {}, "<PresetMetadata Rating=\"4\" TAGS=\"x\"/>", 4, "x", "" },
        { "exact name first", {}, "<PresetMetadata Rating=\"1\" rating=\"4\"/>", 4, "", "" },
    };

    presettest::PresetTestFolder folder;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case writes X.vlp anew, so nothing of the case before is left in it.
        const auto file = folder.writePreset ("X.vlp", c.rootAttributes, c.children);
        const auto info = PresetMetadata::read (file);
        EXPECT_EQ (info.rating, c.rating);
        EXPECT_EQ (info.tags, c.tags);
        EXPECT_EQ (info.author, c.author);
    }

    // The element itself is complete, but text before it means the file is not valid XML, so
    // nothing is taken from it.
    EXPECT_EQ (PresetMetadata::read (folder.writeText ("Broken.vlp", "Gain=0.5 <PresetMetadata rating=\"3\"/>")).rating,
               0);
    EXPECT_EQ (PresetMetadata::read (folder.getRoot().getChildFile ("Missing.vlp")).author, "");
}

TEST (PresetMetadata, RatingTexts)
{
    // The whole number at the start of the text counts and is then held between 0 and 5: "3 stars"
    // gives 3, "2.9" gives 2 and "-2" gives 0. A number too large for 64 bits must end at 5 and
    // not wrap round.
    const std::pair<const char*, int> cases[] = {
        { "", 0 },        { "0", 0 },   { "3", 3 },   { "5", 5 },  { "7", 5 },   { "-2", 0 },
        { "3 stars", 3 }, { "abc", 0 }, { "  4", 4 }, { "+2", 2 }, { "2.9", 2 }, { "99999999999999999999", 5 },
    };

    for (const auto& [text, rating] : cases)
        EXPECT_EQ (PresetMetadata::parseRating (text), rating) << "'" << text << "'";
}

TEST (PresetMetadata, WriteAddsTheElementAtTheEndAndKeepsTheBody)
{
    presettest::PresetTestFolder folder;
    const auto file = folder.writePreset ("B/X.vlp", "presetRating=\"1\"", "<Vowels a=\"1\"/>");

    // Rating 9 is out of range on purpose: it is stored as 5, as checked below.
    const auto result = PresetMetadata::write (file, { 9, "dark", "Cy" });
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();

    const auto root = parse (file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "Tessara_SETTINGS");
    EXPECT_EQ (root->getStringAttribute ("Gain"), "0.5");
    EXPECT_EQ (root->getStringAttribute ("presetRating"), "1"); // legacy attributes stay as they were
    ASSERT_EQ (root->getNumChildElements(), 2);
    EXPECT_EQ (root->getChildElement (0)->getTagName(), "Vowels");

    const auto* meta = root->getChildElement (1);
    EXPECT_EQ (meta->getTagName(), "PresetMetadata");
    EXPECT_EQ (meta->getStringAttribute ("rating"), "5");
    EXPECT_EQ (meta->getStringAttribute ("tags"), "dark");
    EXPECT_EQ (meta->getStringAttribute ("author"), "Cy");

    const auto info = PresetMetadata::read (file);
    // The new element now hides the legacy rating of 1 that is still on the root.
    EXPECT_EQ (info.rating, 5);
    EXPECT_EQ (info.tags, "dark");

    // Written in the house format, and no staging file is left behind.
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml"));
    EXPECT_TRUE (file.loadFileAsString().contains ("\r\n"));
    // Counts everything beside the preset in folder B, so one forgotten staging file would make it
    // 2.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (PresetMetadata, WriteReusesTheExistingElementAndKeepsItsOtherAttributes)
{
    presettest::PresetTestFolder folder;
    // Tag and "Author" are spelled in another case than write uses, to show which of the two is
    // matched loosely: the element is reused, while the attribute is left alone.
    const auto file = folder.writePreset ("X.vlp", {}, "<presetmetadata rating=\"2\" color=\"red\" Author=\"Old\"/>");

    ASSERT_TRUE (PresetMetadata::write (file, { -3, "", "" }).wasOk());

    const auto root = parse (file);
    ASSERT_EQ (root->getNumChildElements(), 1);

    const auto* meta = root->getChildElement (0);
    EXPECT_EQ (meta->getTagName(), "presetmetadata");
    EXPECT_EQ (meta->getStringAttribute ("rating"), "0");
    EXPECT_EQ (meta->getStringAttribute ("color"), "red");
    // Asked separately because getStringAttribute gives an empty text for a missing attribute too.
    EXPECT_TRUE (meta->hasAttribute ("tags"));
    EXPECT_EQ (meta->getStringAttribute ("author"), "");
    EXPECT_EQ (meta->getStringAttribute ("Author"), "Old");
    // Both spellings are now in the element. The exact one is looked for first, so its empty value
    // is read and not "Old".
    EXPECT_EQ (PresetMetadata::read (file).author, "");
}

TEST (PresetMetadata, FailedWritesLeaveTheFileUnchanged)
{
    presettest::PresetTestFolder folder;

    const juce::String brokenText { "{ \"Gain\": 0.5 }" };
    const auto broken = folder.writeText ("Broken.vlp", brokenText);
    auto result = PresetMetadata::write (broken, { 3, "t", "a" });
    EXPECT_EQ (result.getErrorMessage(), "Preset is not valid XML");
    EXPECT_EQ (broken.loadFileAsString(), brokenText);

    // Cut off inside the root's start tag: the framework's parser would keep what it read.
    const juce::String cutText { "<Tessara_SETTINGS Gain=\"0.5\" Mix=" };
    const auto cut = folder.writeText ("Cut.vlp", cutText);
    EXPECT_EQ (PresetMetadata::write (cut, { 3, "t", "a" }).getErrorMessage(), "Preset is not valid XML");
    EXPECT_EQ (cut.loadFileAsString(), cutText);

    // A text the XML parser would never return from.
    const juce::String loopingText { "<Tessara_SETTINGS Gain=\"0.5\"><?pi?>text</Tessara_SETTINGS>" };
    const auto looping = folder.writeText ("Looping.vlp", loopingText);
    EXPECT_EQ (PresetMetadata::read (looping).rating, 0);
    EXPECT_EQ (PresetMetadata::write (looping, { 3, "t", "a" }).getErrorMessage(), "Preset is not valid XML");
    EXPECT_EQ (looping.loadFileAsString(), loopingText);

    // A missing file gives the same message as a broken one, and the failed write must not create
    // it.
    EXPECT_EQ (PresetMetadata::write (folder.getRoot().getChildFile ("Missing.vlp"), {}).getErrorMessage(),
               "Preset is not valid XML");
    EXPECT_FALSE (folder.getRoot().getChildFile ("Missing.vlp").exists());

    // The disk fills up part of the way through the new text.
    const auto file = folder.writePreset ("X.vlp");
    const auto before = file.loadFileAsString();
    // Makes sure that the limit of 64 bytes below really cuts the write short; a shorter preset
    // might fit and the write would succeed.
    ASSERT_GT (before.length(), 64);

    {
        // The limit holds for this block alone, so it is gone again when the results are checked.
        const ScopedFileSizeLimit diskFull (64);
        result = PresetMetadata::write (file, { 3, "t", "a" });
    }

    EXPECT_EQ (result.getErrorMessage(), "Could not write preset metadata");
    // The old text can only survive a write that breaks off because the new one is not written
    // straight over it.
    EXPECT_EQ (file.loadFileAsString(), before);
}

TEST (PresetMetadata, FilesThatAreNotUtf8AreReadAndRewrittenSafely)
{
    presettest::PresetTestFolder folder;
    const auto file = folder.getRoot().getChildFile ("Latin.vlp");
    // The byte fc is a Latin-1 u with two dots and is not valid in UTF-8. The byte ec announces a
    // three-byte UTF-8 character, so a decoder that does not check what follows would swallow the
    // closing quote.
    const char bytes[] = "<Tessara_SETTINGS Gain=\"0.5\"><PresetMetadata rating=\"4\" author=\"M\xfcller\"/>"
                         "<Extra name=\"\xec\xec\"/></Tessara_SETTINGS>";
    // One byte less than the array, which leaves out the terminating zero.
    ASSERT_TRUE (file.replaceWithData (bytes, sizeof (bytes) - 1));

    const auto info = PresetMetadata::read (file);
    EXPECT_EQ (info.rating, 4);
    EXPECT_EQ (info.author, juce::String::fromUTF8 ("M\xc3\xbcller"));

    ASSERT_TRUE (PresetMetadata::write (file, { 2, "t", info.author }).wasOk());
    EXPECT_EQ (PresetMetadata::read (file).author, juce::String::fromUTF8 ("M\xc3\xbcller"));
    EXPECT_EQ (PresetMetadata::read (file).rating, 2);
}

TEST (PresetMetadata, TwoProcessesRatingOnePresetKeepItWhole)
{
    constexpr int writes = 100;
    // Parent and children each work this path out for themselves, so they must all have the same
    // home directory to meet at one file.
    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Shared.vlp");

    // The same test body runs in the parent, where the role is empty, and in the two children,
    // which do the writing.
    if (const juce::String role = testsupport::childTestRole(); role.isNotEmpty())
    {
        // Holds each child back until the parent gives the signal, so that their writes overlap.
        testsupport::waitForChildStartSignal();

        for (int i = 0; i < writes; ++i)
        {
            ASSERT_TRUE (PresetMetadata::write (file, { i % 6, role + " tags", role }).wasOk()) << "write " << i;
            const auto author = PresetMetadata::read (file).author;
            // The other process may have written in between, so either name is right. An empty
            // author would mean that the read met a missing or half-written file.
            ASSERT_TRUE (author == "first" || author == "second") << "read " << i << ": " << author;
        }

        // A child has to leave here, or it would go on to reset the file and start children of its
        // own.
        return;
    }

    // Has to be done before the children start, since a write to a missing file fails.
    ASSERT_TRUE (file.replaceWithText ("<Tessara_SETTINGS Gain=\"0.25\" Mix=\"1\"/>"));

    testsupport::ChildTestProcess first ("first"), second ("second");
    testsupport::startChildren();
    EXPECT_TRUE (first.succeeded()) << first.getOutput();
    EXPECT_TRUE (second.succeeded()) << second.getOutput();

    const auto root = OutsideText::parseXmlFile (file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("Gain"), "0.25");
    // All 200 writes have to share one element; a second one would mean that a write failed to
    // find the element already there.
    EXPECT_EQ (root->getNumChildElements(), 1);
    // Tags and author have to come from the same write, such as "first tags" with "first". A
    // mixture of the two would show that the writes ran into each other.
    EXPECT_EQ (PresetMetadata::read (file).tags, PresetMetadata::read (file).author + " tags");
    EXPECT_TRUE (filetest::stagingLeftovers (file.getParentDirectory()).isEmpty());
}
