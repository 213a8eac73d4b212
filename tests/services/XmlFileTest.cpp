// Writing the plug-in's files: a write is complete or leaves the file as it was, also
// with two writers at once, and nothing at a hidden sibling's name is ever followed.

#include "services/XmlFile.h"
#include "services/OutsideText.h"
#include "support/FileTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
// Lies under the user's home, so HOME decides where the files go; the tests use different file
// names in it.
juce::File testFolder()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("files");
    folder.createDirectory();
    return folder;
}

// The writer attribute tells a reader whose document it got, and padding sets the size: 20000 adds
// that many characters to the text.
juce::XmlElement document (const juce::String& writer, int padding)
{
    juce::XmlElement root ("Root");
    root.setAttribute ("writer", writer);
    root.setAttribute ("padding", juce::String::repeatedString ("x", padding));
    return root;
}
} // namespace

TEST (XmlFile, ALinkPlantedAtAHiddenSiblingIsNeverFollowed)
{
    const auto folder = testFolder();
    const auto file = folder.getChildFile ("Tessara.vls");
    const auto victim = folder.getChildFile ("victim.txt");
    ASSERT_TRUE (victim.replaceWithText ("keep"));

    // The link's name lies beside the target and points at victim.txt, so a write that opened it
    // would overwrite "keep". Passing true replaces a link left by an earlier run.
    ASSERT_TRUE (victim.createSymbolicLink (folder.getChildFile (".corvel-Tessara.vls.writing"), true));

    ASSERT_TRUE (XmlFile::write (document ("one", 10), file));

    EXPECT_EQ (victim.loadFileAsString(), "keep");
    // Would be true if the planted link itself had been moved onto the target's name.
    EXPECT_FALSE (file.isSymbolicLink());
    const auto root = OutsideText::parseXmlFile (file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("writer"), "one");
}

TEST (XmlFileConcurrency, TwoWritersAndAReaderNeverMeetAnEmptyOrCutFile)
{
    const auto file = testFolder().getChildFile ("Tessara.vln");

    // Of different sizes, so that a read cut to the other document's size shows.
    const auto first = document ("first", 20000).toString (juce::XmlElement::TextFormat());
    const auto second = document ("second", 45000).toString (juce::XmlElement::TextFormat());
    // The file must be complete before the reader starts, since a read that finds no document
    // counts as bad.
    ASSERT_TRUE (XmlFile::write (document ("first", 20000), file));

    std::atomic<bool> writing { true };
    std::atomic<int> failedWrites { 0 }, reads { 0 }, badReads { 0 };

    // The threads only count in atomics; the expectations are checked on the test's own thread
    // after all the joins.
    const auto writeRepeatedly = [&] (const juce::String& text)
    {
        for (int i = 0; i < 200; ++i)
            if (! XmlFile::writeBytes (text.toRawUTF8(), text.getNumBytesAsUTF8(), file))
                ++failedWrites;
    };

    std::thread reader (
        [&]
        {
            while (writing)
            {
                const auto root = OutsideText::parseXmlFile (file);
                // A document that can't be parsed gives an empty writer, so the one comparison
                // below catches missing, empty and cut files alike.
                const auto writer = root != nullptr ? root->getStringAttribute ("writer") : juce::String();
                ++reads;

                if (writer != "first" && writer != "second")
                    ++badReads;
            }
        });

    std::thread a (writeRepeatedly, first), b (writeRepeatedly, second);
    // The flag is cleared only after both writers end, so the reader keeps reading through all 400
    // writes; cleared earlier, it would miss the last ones.
    a.join();
    b.join();
    writing = false;
    reader.join();

    EXPECT_EQ (failedWrites, 0);
    EXPECT_EQ (badReads, 0) << "of " << reads.load() << " reads";
    EXPECT_TRUE (filetest::stagingLeftovers (file.getParentDirectory()).isEmpty())
        << filetest::stagingLeftovers (file.getParentDirectory()).joinIntoString (", ");
}
