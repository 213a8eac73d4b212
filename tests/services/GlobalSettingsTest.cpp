// Every test gets a fresh XDG_DATA_HOME of its own (see TestMain.cpp), so each starts on
// a "clean machine".

#include "services/GlobalSettings.h"
#include "services/Platform.h"
#include "services/ProductInfo.h"
#include "services/XmlFile.h"
#include "support/ChildTestProcess.h"
#include "support/FileTestSupport.h"
#include "support/ScopedFileSizeLimit.h"

#include <gtest/gtest.h>

namespace
{
namespace Keys = ProductInfo::Keys;

// Parent of the "Velmora" folder that the tests expect GlobalSettings to use as its root.
juce::File dataHome()
{
    return Platform::getSharedDocumentsFolder();
}

// Puts raw text where a settings file belongs, bypassing GlobalSettings, so a test can choose
// bytes that a save would not produce. The parent folder is created first because a file cannot be
// written into a missing one. An ASSERT here leaves only this helper: the calling test records the
// failure and carries on.
void writeText (const juce::File& file, const juce::String& text)
{
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText (text, false, false, "\n"));
}
} // namespace

TEST (GlobalSettings, CleanStartCreatesTheFoldersAndFilesAndReadsDefaults)
{
    const auto root = dataHome().getChildFile ("Velmora");
    // The root has to be missing before the constructor runs; otherwise the folder checks further
    // down would prove nothing about who created it.
    ASSERT_FALSE (root.exists());

    GlobalSettings settings;
    EXPECT_EQ (settings.getRootFolder(), root);
    EXPECT_EQ (settings.getSettingsFolder(), root.getChildFile ("Settings"));
    EXPECT_EQ (settings.getTempFolder(), root.getChildFile ("Temp"));
    EXPECT_EQ (settings.getNewsCacheFile(), root.getChildFile ("Temp/News/Tessara.vln"));
    // Compared as whole path strings because the piece is joined by plain concatenation: any
    // separator between the root, the piece and the product name has to come from the piece
    // itself.
    EXPECT_EQ (settings.getPresetsFolder().getFullPathName(),
               root.getFullPathName() + ProductInfo::presetsPathPiece + "Tessara");
    EXPECT_EQ (juce::String (ProductInfo::presetsPathPiece).length(), 9);

    for (const auto& folder :
         { root, root.getChildFile ("Settings"), root.getChildFile ("Temp/News"), settings.getPresetsFolder() })
        EXPECT_TRUE (folder.isDirectory()) << folder.getFullPathName();

    // With no stored value each read hands back the default passed in, so the expected result is
    // simply the second argument. The two keys read with true as default show that a missing key
    // is not just taken for false.
    EXPECT_FALSE (settings.getMakerBool (Keys::swapMouseButtons, false));
    EXPECT_FALSE (settings.getMakerBool (Keys::accelerateGui, false));
    EXPECT_TRUE (settings.getMakerBool (Keys::notificationsOn, true));
    EXPECT_FALSE (settings.getMakerBool (Keys::darkMode, false));
    EXPECT_EQ (settings.getProductDouble (Keys::windowSize, 1.0), 1.0);
    EXPECT_EQ (settings.getProductDouble (Keys::brightness, 0.0), 0.0);
    EXPECT_EQ (settings.getProductDouble (Keys::contrast, 0.0), 0.0);
    EXPECT_TRUE (settings.getProductBool (Keys::showDotTail, true));

    // Reading created both files, empty; the root tags appear at the first save.
    EXPECT_TRUE (root.getChildFile ("Settings/Velmora.vls").existsAsFile());
    EXPECT_TRUE (root.getChildFile ("Settings/Tessara.vls").existsAsFile());

    // Nothing has been set, so these saves write only the bare root elements. The result of the
    // maker save is not looked at here; the parsed file is the proof that it worked.
    settings.saveMakerSettings();
    EXPECT_TRUE (settings.saveProductSettings());
    EXPECT_EQ (juce::parseXML (settings.getMakerSettingsFile())->getTagName(), "VELMORA_GLOBAL_SETTINGS");
    EXPECT_EQ (juce::parseXML (settings.getProductSettingsFile())->getTagName(), "Tessara_GLOBAL_SETTINGS");
}

TEST (GlobalSettings, SaveRewritesTheFileSortedWithoutChildren)
{
    GlobalSettings settings;
    // The attributes stand in the order b, A, c, and the root holds a child element and loose
    // text. After the save only the attributes may be left, in sorted order.
    writeText (settings.getMakerSettingsFile(),
               "<VELMORA_GLOBAL_SETTINGS b=\"1\" A=\"2\" c=\"3\"><Child x=\"1\"/>some text</VELMORA_GLOBAL_SETTINGS>");

    // Loading before setting brings b, A and c into memory, so the new key joins them. The file
    // was put in place after the object was constructed, which makes this explicit load the step
    // that picks it up.
    settings.loadMakerSettings();
    settings.setMakerBool ("VL-New", true);
    settings.saveMakerSettings();

    const auto text = settings.getMakerSettingsFile().loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml")) << text;
    // The text written above was a single line without any carriage return, so a CR LF can only
    // come from the save.
    EXPECT_TRUE (text.contains ("\r\n")) << text;
    EXPECT_FALSE (text.contains ("Child")) << text;
    EXPECT_FALSE (text.contains ("some text")) << text;

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    juce::StringArray names;

    for (int i = 0; i < xml->getNumAttributes(); ++i)
        names.add (xml->getAttributeName (i));

    // Sorted at load ignoring case; a key set afterwards follows until the next load.
    EXPECT_EQ (names.joinIntoString (","), "A,b,c,VL-New");
    // A true bool is stored as the text 1, not as a word.
    EXPECT_EQ (xml->getStringAttribute ("VL-New"), "1");
}

TEST (GlobalSettings, KeepsTheTagOfAForeignFileAndReplacesAnUnparsableOne)
{
    GlobalSettings settings;
    // Well-formed XML under an unexpected root tag: its attributes are still read, and the tag
    // survives the save. The maker file below is not XML at all, so its reads fall back to the
    // defaults and the save starts a new document under the proper tag.
    writeText (settings.getProductSettingsFile(), "<Other WindowSize=\"1.5\"/>");
    writeText (settings.getMakerSettingsFile(), "VL-LHMouse=\"1\" is not XML");

    EXPECT_EQ (settings.getProductDouble (Keys::windowSize, 1.0), 1.5);
    EXPECT_FALSE (settings.getMakerBool (Keys::swapMouseButtons, false));

    // Nothing was set between reading and saving, so the tags checked below show what loading
    // alone kept or replaced.
    EXPECT_TRUE (settings.saveProductSettings());
    settings.saveMakerSettings();
    EXPECT_EQ (juce::parseXML (settings.getProductSettingsFile())->getTagName(), "Other");
    EXPECT_EQ (juce::parseXML (settings.getMakerSettingsFile())->getTagName(), "VELMORA_GLOBAL_SETTINGS");
}

TEST (GlobalSettings, TypedReadsFollowTheFrameworksRules)
{
    struct BoolCase
    {
        // Attribute text exactly as it goes into the file, before any typed reading.
        const char* stored;
        bool expected;
    };

    // The first non-blank character decides; a present but empty value is false.
    const BoolCase bools[] = { { "yes", true }, { " Y", true }, { "true", true }, { "T", true },      { "1", true },
                               { "", false },   { "0", false }, { "no", false },  { "false", false }, { " n", false } };

    struct DoubleCase
    {
        // Raw text again. The reads below use 7.0 as their default, which tells the two kinds of
        // bad input apart: "abc" reads as 0.0, a number, while "nan" or the overflowing "1e999"
        // gives 7.0, as if the key were missing.
        const char* stored;
        double expected;
    };

    // Not a finite number counts as missing; other text reads as the framework's number.
    const DoubleCase doubles[] = { { "3", 3.0 },   { "0.1", 0.1 }, { "-1", -1.0 },  { " 1.25", 1.25 }, { "abc", 0.0 },
                                   { "nan", 7.0 }, { "inf", 7.0 }, { "-inf", 7.0 }, { "1e999", 7.0 } };

    for (const auto& c : bools)
    {
        GlobalSettings writer;
        // Set on the element itself instead of through setProductBool, which would store its own
        // spelling and never let text such as " Y" reach the file. The file lives on from round to
        // round; setAttribute replaces the value of the round before.
        writer.loadProductSettings().setAttribute ("Flag", c.stored);
        writer.loadMakerSettings().setAttribute ("Flag", c.stored);
        ASSERT_TRUE (writer.saveProductSettings());
        writer.saveMakerSettings();

        // A second instance has to get the value from the file, so the check covers saving and
        // parsing, not just the writer's memory.
        GlobalSettings reader;
        // The default is the opposite of the expected value, so falling back to it fails the
        // check. For "no" the default is true and the read must still give false.
        EXPECT_EQ (reader.getMakerBool ("Flag", ! c.expected), c.expected) << '"' << c.stored << '"';
        EXPECT_EQ (reader.getProductBool ("Flag", ! c.expected), c.expected) << '"' << c.stored << '"';
        EXPECT_EQ (reader.getMakerBool ("Missing", true), true);
    }

    for (const auto& c : doubles)
    {
        GlobalSettings writer;
        writer.loadProductSettings().setAttribute ("Number", c.stored);
        ASSERT_TRUE (writer.saveProductSettings());

        GlobalSettings reader;
        EXPECT_DOUBLE_EQ (reader.getProductDouble ("Number", 7.0), c.expected) << '"' << c.stored << '"';
    }

    GlobalSettings settings;
    settings.loadProductSettings();
    // A float widened to double is not 0.1 but about 0.1000000015. The stored text needs enough
    // digits to bring back that very value: the comparison below allows 4 units in the last place,
    // and plain 0.1 is much further off.
    settings.setProductDouble (Keys::brightness, 0.1f);
    settings.setProductBool (Keys::showDotTail, false);
    EXPECT_TRUE (settings.saveProductSettings());

    GlobalSettings reader;
    EXPECT_DOUBLE_EQ (reader.getProductDouble (Keys::brightness, 0.0), (double) 0.1f);
    // Reads the raw attribute to pin down the stored form of false, which a typed read would hide.
    EXPECT_EQ (reader.loadProductSettings().getStringAttribute (Keys::showDotTail), "0");
}

TEST (GlobalSettings, TwoInstancesWritingDifferentKeysKeepBoth)
{
    GlobalSettings first, second;

    // Both hold a copy of the file before either writes.
    EXPECT_EQ (first.getProductDouble (Keys::windowSize, 1.0), 1.0);
    EXPECT_EQ (second.getProductDouble (Keys::contrast, 0.0), 0.0);

    // Every writer reloads, sets and saves.
    first.loadProductSettings();
    // Traced through: this puts 1.5 into the file while the second instance still holds its older
    // copy without a window size. Saving that older copy would drop the 1.5, so the second
    // instance loads again before it adds the contrast.
    first.setProductDouble (Keys::windowSize, 1.5);
    EXPECT_TRUE (first.saveProductSettings());

    second.loadProductSettings();
    second.setProductDouble (Keys::contrast, 0.25);
    EXPECT_TRUE (second.saveProductSettings());

    // The same exchange on the maker file, with bool keys.
    first.loadMakerSettings();
    first.setMakerBool (Keys::darkMode, true);
    first.saveMakerSettings();

    second.loadMakerSettings();
    second.setMakerBool (Keys::accelerateGui, true);
    second.saveMakerSettings();

    GlobalSettings reader;
    EXPECT_EQ (reader.getProductDouble (Keys::windowSize, 1.0), 1.5);
    EXPECT_EQ (reader.getProductDouble (Keys::contrast, 0.0), 0.25);
    EXPECT_TRUE (reader.getMakerBool (Keys::darkMode, false));
    EXPECT_TRUE (reader.getMakerBool (Keys::accelerateGui, false));
}

TEST (GlobalSettings, FollowsASymlinkedDataRootToItsTarget)
{
    // Lies beside the data home, not in it, so a path that ends up here can only have come through
    // the link.
    const auto target = dataHome().getSiblingFile ("elsewhere/VelmoraData");
    ASSERT_TRUE (target.createDirectory());
    // The receiver is the target and the argument is the link to create: Velmora in the data home
    // points to the folder made above. It has to exist before GlobalSettings is constructed, since
    // a clean start would create a real folder of that name.
    ASSERT_TRUE (target.createSymbolicLink (dataHome().getChildFile ("Velmora"), true));

    GlobalSettings settings;
    EXPECT_EQ (settings.getRootFolder(), target);
    EXPECT_EQ (settings.getSettingsFolder(), target.getChildFile ("Settings"));

    settings.loadMakerSettings();
    settings.setMakerBool (Keys::swapMouseButtons, true);
    settings.saveMakerSettings();

    EXPECT_TRUE (target.getChildFile ("Settings/Velmora.vls").existsAsFile());
    // The save must go through the link and not replace it with a real folder.
    EXPECT_TRUE (dataHome().getChildFile ("Velmora").isSymbolicLink());
    // A fresh instance resolves the link again and finds the stored value.
    EXPECT_TRUE (GlobalSettings().getMakerBool (Keys::swapMouseButtons, false));
}

TEST (GlobalSettings, LeavesAPlainFileWhereTheSettingsFolderShouldBe)
{
    const auto blocker = dataHome().getChildFile ("Velmora/Settings");
    // Creates the Velmora folder, then a plain file named Settings inside it, so no settings file
    // can be created below that path.
    writeText (blocker, "not a folder");

    GlobalSettings settings;
    EXPECT_EQ (settings.getSettingsFolder(), blocker);
    // Reads still work and give the defaults, as if nothing had been stored.
    EXPECT_TRUE (settings.getMakerBool (Keys::notificationsOn, true));
    EXPECT_EQ (settings.getProductDouble (Keys::windowSize, 1.0), 1.0);

    // Writes fail quietly and the file stays as it was.
    settings.loadProductSettings();
    // Setting succeeds in memory; only the save meets the blocked path and reports it by returning
    // false.
    settings.setProductDouble (Keys::windowSize, 2.0);
    EXPECT_FALSE (settings.saveProductSettings());
    settings.saveMakerSettings();

    EXPECT_TRUE (blocker.existsAsFile());
    EXPECT_EQ (blocker.loadFileAsString(), "not a folder");
}

TEST (GlobalSettings, AWriteThatRunsOutOfSpaceKeepsTheFileAsItWas)
{
    GlobalSettings settings;
    // Two keys in each file make the documents long enough for the size limit used below to cut
    // into them.
    settings.loadProductSettings();
    settings.setProductDouble (Keys::windowSize, 1.5);
    settings.setProductDouble (Keys::brightness, 0.25);
    ASSERT_TRUE (settings.saveProductSettings());
    settings.loadMakerSettings();
    settings.setMakerBool (Keys::swapMouseButtons, true);
    settings.setMakerBool (Keys::accelerateGui, true);
    settings.saveMakerSettings();

    const auto productFile = settings.getProductSettingsFile(), makerFile = settings.getMakerSettingsFile();
    const auto product = productFile.loadFileAsString(), maker = makerFile.loadFileAsString();
    // Precondition of the test: with documents of more than 80 characters, a limit of 60 bytes
    // strikes in the middle of a write. A shorter document might fit, and the save would then
    // succeed.
    ASSERT_GT (product.length(), 80);
    ASSERT_GT (maker.length(), 80);

    // Changes one value in each file, in memory only. The other key stays, so the new documents
    // are about as long as the old ones and also exceed the limit.
    settings.loadProductSettings();
    settings.setProductDouble (Keys::windowSize, 2.0);
    settings.loadMakerSettings();
    settings.setMakerBool (Keys::swapMouseButtons, false);

    {
        // The disk fills up part of the way through each document.
        const ScopedFileSizeLimit diskFull (60);
        EXPECT_FALSE (settings.saveProductSettings());
        settings.saveMakerSettings();
    }

    // The old text must be complete: not empty, not cut at 60 bytes, and not the new values.
    EXPECT_EQ (productFile.loadFileAsString(), product);
    EXPECT_EQ (makerFile.loadFileAsString(), maker);
    // A failed save also has to clear away the staging file it was writing.
    EXPECT_TRUE (filetest::stagingLeftovers (productFile.getParentDirectory()).isEmpty());
    // A fresh instance sees the last good value, 1.5, not the 2.0 that was never stored.
    EXPECT_EQ (GlobalSettings().getProductDouble (Keys::windowSize, 1.0), 1.5);
}

TEST (GlobalSettings, HostileFileReadsAsEmptySettings)
{
    // Text the framework's parser would never return from, or would expand without bound.
    for (const char* text : { "<VELMORA_GLOBAL_SETTINGS><?pi?>text</VELMORA_GLOBAL_SETTINGS>",
                              "<!DOCTYPE a [<!ENTITY e \"x\">]><VELMORA_GLOBAL_SETTINGS VL-LHMouse=\"&e;\"/>" })
    {
        // A new instance in each round, so nothing from the previous text is left in memory.
        GlobalSettings settings;
        ASSERT_TRUE (settings.getMakerSettingsFile().replaceWithText (text));

        auto& element = settings.loadMakerSettings();
        // A refused file yields an empty element under the normal root tag, so callers can go on
        // reading and setting without checking for null.
        EXPECT_EQ (element.getTagName(), GlobalSettings::makerRootTag);
        EXPECT_EQ (element.getNumAttributes(), 0);
        EXPECT_FALSE (settings.getMakerBool ("VL-LHMouse", false));
    }
}

TEST (GlobalSettings, TwoProcessesSavingAtOnceKeepEveryKey)
{
    // Also the last value each child writes, which is why the parent can compare both keys with it
    // at the end.
    constexpr int saves = 150;

    // The test runs in three processes. The parent has an empty role, skips this branch and starts
    // two children, which run this same test with a role and only do the saving.
    if (const juce::String role = testsupport::childTestRole(); role.isNotEmpty())
    {
        // One instance writes the window size, the other the brightness, each its own way.
        testsupport::waitForChildStartSignal();
        const auto* key = role == "size" ? Keys::windowSize : Keys::brightness;
        GlobalSettings settings;

        for (int i = 1; i <= saves; ++i)
        {
            // The other child may save between this load and this save. If its key were then
            // written back from the copy loaded here, a finished 150 could fall back to 149, and
            // the parent's final check would fail.
            settings.loadProductSettings();
            settings.setProductDouble (key, i);
            ASSERT_TRUE (settings.saveProductSettings()) << "save " << i;
        }

        // A child must stop here: going on would make it seed the file and start children of its
        // own.
        return;
    }

    {
        // Seeds a key that neither child touches, to show that 300 competing saves do not lose it.
        // This is done before the children exist, so the parent takes no part in the race.
        GlobalSettings settings;
        settings.loadProductSettings();
        settings.setProductBool ("Untouched", true);
        ASSERT_TRUE (settings.saveProductSettings());
    }

    // Both children are set up before the common start signal is given.
    testsupport::ChildTestProcess size ("size"), brightness ("brightness");
    testsupport::startChildren();
    // A child's own assertions fail in its process; they reach this one as its result, with its
    // output added to the message.
    EXPECT_TRUE (size.succeeded()) << size.getOutput();
    EXPECT_TRUE (brightness.succeeded()) << brightness.getOutput();

    GlobalSettings reader;
    EXPECT_TRUE (reader.getProductBool ("Untouched", false));
    EXPECT_EQ (reader.getProductDouble (Keys::windowSize, 0.0), saves);
    EXPECT_EQ (reader.getProductDouble (Keys::brightness, 0.0), saves);
    EXPECT_TRUE (filetest::stagingLeftovers (reader.getSettingsFolder()).isEmpty());
}

TEST (GlobalSettings, SettingsFilesOfHostileSizeOrKindAreNotRead)
{
    const auto file = GlobalSettings().getProductSettingsFile();

    {
        // A named pipe in the file's place: read at once as empty settings, not waited on.
        const filetest::NamedPipe pipe (file);
        // Starts at a value that is neither the stored nor the default one, so a read that never
        // finished cannot pass for a result of 1.0.
        double windowSize = 0.0;

        // Opening a pipe to read normally blocks until a writer appears. The time-out turns such a
        // hang into a failure, and the last callback is there to free a reader that got stuck.
        EXPECT_TRUE (filetest::finishesWithin (
            5000,
            [&] { windowSize = GlobalSettings().getProductDouble (Keys::windowSize, 1.0); },
            [&] { pipe.releaseReaders(); }));
        EXPECT_EQ (windowSize, 1.0);
        // The pipe has to be gone before the ordinary file is written under the same name.
        ASSERT_TRUE (file.deleteFile());
    }

    // A file far larger than any settings file is not read, even when it is XML.
    writeText (file,
               "<Tessara_GLOBAL_SETTINGS WindowSize=\"1.5\" Pad=\""
                   + juce::String::repeatedString ("x", 5 * 1024 * 1024) + "\"/>");
    // The file is valid XML holding 1.5, but its padding alone is 5 MiB. Getting the default 1.0
    // shows that it was refused for its size.
    EXPECT_EQ (GlobalSettings().getProductDouble (Keys::windowSize, 1.0), 1.0);
}
