/*
 * Runs the export and import of preset banks as zip archives against real files in a temporary
 * presets folder. A fixture builds a small library and a browser over it, with file choosers and
 * alert boxes that the tests answer themselves. The export tests write archives and read them back
 * entry by entry, while the import tests feed hand-made or damaged archives to the planning step
 * and pass its plan to the installing step. Most checks compare whole folder listings before and
 * after, so a file left behind shows up as well as a missing one. Refusals are checked by their
 * exact text.
 */
#include "ArchiveTestSupport.h"

#include "presets/BankArchives.h"
#include "presets/PresetFavourites.h"
#include "support/FileTestSupport.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/ScopedTmpfs.h"

#include <random>

using corvel::ArchiveImportPlan;
using corvel::BankArchives;
using presettest::RawZipEntry;

namespace
{
/** A presets folder with two banks, a browser over it whose file choosers the test answers,
    and a folder for archives beside it. */
class BankArchiveFixture : public ::testing::Test
{
protected:
    // The look-and-feel and the fake choosers go in before the root is set and scanned, so nothing
    // the browser shows can escape them. The scan runs to its end here, so each test starts with
    // the banks B and Other already listed.
    void SetUp() override
    {
        folder.writePreset ("B/X.vlp", "Gain=\"0.1\"");
        folder.writePreset ("B/C/Y.vlp", "Gain=\"0.2\"");
        folder.writePreset ("Other/Z.vlp");

        archives.createDirectory();
        browser->setLookAndFeel (&alerts);
        browser->setFileDialogs (std::make_unique<presettest::FakeFileDialogs> (dialogs));
        browser->setPresetRoot (folder.getRoot().getFullPathName());
        ASSERT_TRUE (presettest::rescanToEnd (*browser));
    }

    // The browser lets go of the alert recorder before either is destroyed. The archives folder
    // lies beside the presets root, not in it, and is deleted on its own.
    void TearDown() override
    {
        browser->setLookAndFeel (nullptr);
        archives.deleteRecursively();
    }

    BankArchives& bankArchives() { return browser->getBankArchives(); }
    juce::File file (const juce::String& relative) const { return folder.getRoot().getChildFile (relative); }
    juce::File archive (const juce::String& name) const { return archives.getChildFile (name); }

    // Planning is static and takes the root as an argument, so it needs nothing from the browser's
    // state.
    ArchiveImportPlan plan (const juce::File& zip) const { return BankArchives::planImport (folder.getRoot(), zip); }

    // Keeps messages running while it waits, and gives false if the scan has not ended when the
    // wait runs out. Tests assert on it before they read the lists.
    bool waitForScan()
    {
        return presettest::pumpUntil ([&] { return ! browser->getLibrary().isScanning(); });
    }

    // Looks through the whole tree for names holding the mark of the importer's working folders.
    // The match is on the relative path, so files inside such a folder are reported too, and an
    // empty result means that nothing with the mark is left.
    juce::StringArray stagingLeftovers() const
    {
        juce::StringArray found;

        for (const auto& item : presettest::listTree (folder.getRoot()))
            if (item.contains (".corvel-"))
                found.add (item);

        return found;
    }

    void makeFavourite (const juce::String& relative) { presettest::makeFavourite (*browser, folder.path (relative)); }
    // Read from disk rather than from the browser, so a change that was never saved would be
    // noticed.
    juce::StringArray favourites() const { return presettest::favouritesOnDisk (*browser); }

    presettest::PresetTestFolder folder;
    // Built from folder, so it must be declared after it. Being a sibling of the root, it keeps
    // archives out of every listing of the presets tree.
    juce::File archives { folder.getRoot().getSiblingFile ("archives") };
    presettest::AlertRecorder alerts;
    // Shared with the fake choosers, which the browser owns, so the test can still read the
    // requests and answer the pending one.
    std::shared_ptr<presettest::FakeFileDialogs::Record> dialogs =
        std::make_shared<presettest::FakeFileDialogs::Record>();
    // Declared last and so destroyed first, while the recorder, the chooser record and the folder
    // it uses still exist.
    std::unique_ptr<corvel::PresetBrowser> browser = std::make_unique<corvel::PresetBrowser>();
};

using BankArchiveExport = BankArchiveFixture;
using BankArchiveImport = BankArchiveFixture;
} // namespace

TEST_F (BankArchiveExport, EntriesLieUnderTheBankWithEveryByteAndTheirTimes)
{
    // An even number of seconds, because zip entries store their time in steps of two seconds.
    ASSERT_TRUE (presettest::PresetTestFolder::setModified (file ("B/X.vlp"), 1600000000000));
    browser->selectBank ("B");

    const auto zip = archive ("B.zip");
    ASSERT_TRUE (bankArchives().writeArchive ({ folder.path ("B/X.vlp"), folder.path ("B/C/Y.vlp") }, zip).wasOk());

    // The entries come in the order in which the paths were passed, not sorted.
    EXPECT_EQ (presettest::entryNames (zip), juce::StringArray ({ "B/X.vlp", "B/C/Y.vlp" }));
    EXPECT_EQ (presettest::entryText (zip, "B/X.vlp"), file ("B/X.vlp").loadFileAsString());
    EXPECT_EQ (presettest::entryText (zip, "B/C/Y.vlp"), file ("B/C/Y.vlp").loadFileAsString());
    EXPECT_EQ (browser->getStatusText(), "Exported 2 presets");
    EXPECT_EQ (presettest::listTree (archives), juce::StringArray ("B.zip")) << "no staging file is left";

    juce::ZipFile reader (zip);
    // Dividing by 2000 compares whole two-second steps: both sides must come to 800000000.
    EXPECT_EQ (reader.getEntry (0)->fileTime.toMilliseconds() / 2000, (juce::int64) 1600000000000 / 2000);

    // Importing it again proposes the same bank.
    const auto again = plan (zip);
    EXPECT_EQ (again.bank, "B");
    EXPECT_EQ (again.topFolder, "B");
    EXPECT_EQ (again.targetFolder, folder.path ("B"));
}

TEST_F (BankArchiveExport, TheCommandAsksForAFolderAndDeliversThere)
{
    browser->selectBank ("B");
    browser->exportPresets();

    ASSERT_EQ (dialogs->requests.size(), 1u);
    // A copy, since the later exports add to the vector and could move its elements.
    const auto request = dialogs->requests.back();
    EXPECT_EQ (request.title, "Export Presets");
    EXPECT_EQ (request.filters, "");
    EXPECT_EQ (request.flags, 2 + 8 + 64);
    EXPECT_EQ (request.parent, browser.get());
    EXPECT_EQ (request.initialFile.getFileName(), "Tessara B Presets.zip");
    EXPECT_EQ (request.initialFile.getParentDirectory(), juce::File (GlobalSettings().getTempFolder()));
    // The archive can be read while the chooser is still open: it is written to the temporary
    // folder first and only delivered once a place is chosen. Here the order is the library's own,
    // with the category's preset first.
    EXPECT_EQ (presettest::entryNames (request.initialFile), juce::StringArray ({ "B/C/Y.vlp", "B/X.vlp" }));

    // The folder has to exist before the answer. An existing folder receives the archive under its
    // suggested name, whereas a path that does not exist, such as "Named" below, is taken as the
    // name of the archive itself.
    const auto chosenFolder = archives.getChildFile ("Chosen");
    chosenFolder.createDirectory();
    dialogs->answer (chosenFolder);

    EXPECT_TRUE (chosenFolder.getChildFile ("Tessara B Presets.zip").existsAsFile());
    EXPECT_FALSE (request.initialFile.exists()) << "the temporary archive is removed";

    // A chosen name without ".zip" gets it; a cancelled chooser leaves nothing behind.
    browser->exportPresets();
    dialogs->answer (archives.getChildFile ("Named"));
    EXPECT_TRUE (archives.getChildFile ("Named.zip").existsAsFile());
    EXPECT_FALSE (dialogs->requests.back().initialFile.exists());

    browser->exportPresets();
    // Checked before cancelling, as otherwise the check after it would also pass if no temporary
    // archive had been written.
    ASSERT_TRUE (dialogs->requests.back().initialFile.existsAsFile());
    dialogs->answer ({});
    EXPECT_FALSE (dialogs->requests.back().initialFile.exists());
    EXPECT_EQ (presettest::listTree (archives),
               juce::StringArray ({ "Chosen", "Chosen/Tessara B Presets.zip", "Named.zip" }));
}

TEST_F (BankArchiveExport, RefusalsAreShown)
{
    browser->selectBank ("All Presets");
    browser->exportPresets();
    // Each alert must be closed before the next command, or the following answer would go to the
    // wrong box.
    ASSERT_TRUE (presettest::AlertRecorder::answer (1));

    // Nothing has been made a favourite in this test, so this selection is empty.
    browser->selectBank ("Favorites");
    browser->exportPresets();
    ASSERT_TRUE (presettest::AlertRecorder::answer (1));

    EXPECT_EQ (
        alerts.alerts,
        juce::StringArray ({ "Preset Browser: Select a bank to export", "Preset Browser: No presets to export" }));
    // Both refusals come before any chooser is opened.
    EXPECT_TRUE (dialogs->requests.empty());

    const auto blocker = archives.getChildFile ("Blocker");
    ASSERT_TRUE (blocker.replaceWithText ("a file, not a folder"));
    // Creates Full.zip as a folder with another inside it. A folder that is not empty cannot
    // simply give way to a file of the same name.
    archives.getChildFile ("Full.zip/inside").createDirectory();

    struct Case
    {
        juce::StringArray paths;
        juce::File target;
        const char* message;
    };

    // The second case passes a missing preset and a folder, neither of which yields an entry. The
    // long name has 245 + 4 = 249 characters, just under the 255 bytes that common file systems
    // allow, which leaves little room for a longer working name beside the target.
    const Case cases[] = {
        { {}, archive ("A.zip"), "No presets to export" },
        { { folder.path ("B/None.vlp"), folder.path ("B/C") }, archive ("A.zip"), "No presets to export" },
        { { folder.path ("B/X.vlp") }, blocker.getChildFile ("A.zip"), "Could not create export folder" },
        { { folder.path ("B/X.vlp") },
          archive (juce::String::repeatedString ("n", 245) + ".zip"),
          "Could not create preset archive" },
        { { folder.path ("B/X.vlp") }, archive ("Full.zip"), "Could not replace existing archive" },
    };

    // Entry names follow the selected bank, so the selection moves off Favorites before anything
    // is written.
    browser->selectBank ("B");

    for (const auto& c : cases)
    {
        EXPECT_EQ (bankArchives().writeArchive (c.paths, c.target).getErrorMessage(), c.message);
        // The same listing after every case shows that no refusal leaves a partial archive or
        // touches what stood in the way.
        EXPECT_EQ (presettest::listTree (archives), juce::StringArray ({ "Blocker", "Full.zip", "Full.zip/inside" }));
    }

    // A real archive is needed to get past the check for a missing source and reach the later
    // refusals.
    const auto good = archive ("Good.zip");
    ASSERT_TRUE (bankArchives().writeArchive ({ folder.path ("B/X.vlp") }, good).wasOk());
    EXPECT_EQ (BankArchives::deliverArchive (archive ("None.zip"), archive ("To.zip")).getErrorMessage(),
               "Preset archive does not exist");
    EXPECT_EQ (BankArchives::deliverArchive (good, blocker.getChildFile ("To.zip")).getErrorMessage(),
               "Could not create export folder");
    EXPECT_EQ (BankArchives::deliverArchive (good, archive (juce::String::repeatedString ("n", 245) + ".zip"))
                   .getErrorMessage(),
               "Could not write preset archive");
    EXPECT_EQ (BankArchives::deliverArchive (good, archive ("Full.zip")).getErrorMessage(),
               "Could not replace existing archive");
    // Source and target are the same file here. Clearing the target first would destroy the only
    // copy, so the listing below must still hold Good.zip.
    EXPECT_TRUE (BankArchives::deliverArchive (good, good).wasOk());
    EXPECT_EQ (presettest::listTree (archives),
               juce::StringArray ({ "Blocker", "Full.zip", "Full.zip/inside", "Good.zip" }));
}

TEST_F (BankArchiveExport, AnArchiveThatRunsOutOfSpaceIsReportedAndKeepsTheOlderOne)
{
    // Presets that compress to about half: an archive of some 70 kB.
    juce::StringArray paths;

    for (int i = 0; i < 5; ++i)
        paths.add (folder
                       .writePreset ("Noise/N" + juce::String (i) + ".vlp",
                                     "Noise=\"" + filetest::randomText (30000, i) + "\"")
                       .getFullPathName());

    ASSERT_TRUE (presettest::rescanToEnd (*browser));
    browser->selectBank ("Noise");

    const auto whole = archive ("Whole.zip");
    ASSERT_TRUE (bankArchives().writeArchive (paths, whole).wasOk());
    const auto wholeSize = whole.getSize();
    // Guards the sums below: the size limit and the free space are this size less 10000 and 20000,
    // so they stay positive and still let a good part of the archive through.
    ASSERT_GT (wholeSize, 60000);

    // The temporary archive, on a disk that fills up before its end.
    const auto target = archive ("Noise.zip");
    ASSERT_TRUE (target.replaceWithText ("the older archive"));

    {
        // The limit holds for this block only and stops a file 10000 bytes short of the full
        // archive. With an archive of 70000 bytes, writing would fail at 60000.
        const ScopedFileSizeLimit diskFull ((rlim_t) wholeSize - 10000);
        const auto result = bankArchives().writeArchive (paths, target);
        // The lack of space may show while an entry is written or only when the last bytes go out
        // at the end, so either text is accepted.
        EXPECT_TRUE (result.getErrorMessage() == "Could not write preset archive"
                     || result.getErrorMessage() == "Could not finish preset archive")
            << result.getErrorMessage();
    }

    // The older archive survives because the new one only takes its place once it is complete.
    EXPECT_EQ (target.loadFileAsString(), "the older archive");
    EXPECT_EQ (presettest::listTree (archives), juce::StringArray ({ "Noise.zip", "Whole.zip" }));

    // The delivery, to a chosen folder on a disk with too little room.
    ScopedTmpfs disk (archives.getChildFile ("Stick"), 1024 * 1024);

    // Mounting a file system may not be possible where the tests run. By this point the size limit
    // checks above are done, so only the delivery part is skipped.
    if (! disk.isMounted())
        GTEST_SKIP() << disk.getProblem().toStdString();

    const auto delivered = disk.getFolder().getChildFile ("Noise.zip");
    ASSERT_TRUE (delivered.replaceWithText ("the older archive"));
    // The older archive is written before the disk is filled, so its space is already taken. What
    // stays free is 20000 bytes less than the new archive needs.
    ASSERT_TRUE (disk.fillUntilFree (wholeSize - 20000));

    EXPECT_EQ (BankArchives::deliverArchive (whole, delivered).getErrorMessage(), "Could not write preset archive");
    EXPECT_EQ (delivered.loadFileAsString(), "the older archive");
    // Capitals sort before small letters in this listing, hence Noise.zip ahead of filler.
    EXPECT_EQ (presettest::listTree (disk.getFolder()), juce::StringArray ({ "Noise.zip", "filler" }));
    EXPECT_TRUE (whole.existsAsFile());

    // With room, the delivered archive is the whole one.
    ASSERT_TRUE (disk.getFolder().getChildFile ("filler").deleteFile());
    ASSERT_TRUE (BankArchives::deliverArchive (whole, delivered).wasOk());
    // The source is still there after a successful delivery, so deliverArchive copies. Removing
    // the temporary archive, as the export command does, is a separate step.
    EXPECT_EQ (filetest::fileBytes (delivered), filetest::fileBytes (whole));
}

TEST_F (BankArchiveExport, FavouritesGetAnEntryEachAndComeBackAsABank)
{
    // Shares its file name with B/X.vlp but has another gain, which tells the two apart inside the
    // archive.
    folder.writePreset ("Other/X.vlp", "Gain=\"0.9\"");
    folder.writePreset ("Other/Cat/W.vlp");
    ASSERT_TRUE (presettest::rescanToEnd (*browser));

    for (const auto* relative : { "B/X.vlp", "Other/X.vlp", "Other/Cat/W.vlp" })
        makeFavourite (relative);

    browser->selectBank ("Favorites");
    EXPECT_EQ (bankArchives().getDefaultArchiveName(), "Tessara Favorites Presets.zip");

    const auto zip = archive ("Favourites.zip");
    juce::StringArray paths;

    // The library's order decides which of two equal names keeps it and which gets a number.
    for (const auto& entry : browser->getLibrary().getEntries())
        if (entry.isFavourite)
            paths.add (entry.path);

    ASSERT_TRUE (bankArchives().writeArchive (paths, zip).wasOk());
    // The preset's own bank is replaced by "Favorites" while its category stays. B/X.vlp comes
    // first and keeps its name, so Other/X.vlp becomes "X 2.vlp", as its gain of 0.9 confirms.
    EXPECT_EQ (presettest::entryNames (zip),
               juce::StringArray ({ "Favorites/X.vlp", "Favorites/Cat/W.vlp", "Favorites/X 2.vlp" }));
    EXPECT_TRUE (presettest::entryText (zip, "Favorites/X 2.vlp").contains ("0.9"));

    const auto back = plan (zip);
    // "Favorites" is reserved and cannot be the name of a bank, so the plan falls back to a
    // general one. The top folder keeps the name used in the archive, so that it can be taken off
    // each entry: Favorites/Cat/W.vlp ends up as Cat/W.vlp.
    EXPECT_EQ (back.bank, "Imported Presets");
    EXPECT_EQ (back.topFolder, "Favorites");
    ASSERT_TRUE (bankArchives().installArchive (zip, back, false).wasOk());
    EXPECT_EQ (presettest::listTree (file ("Imported Presets")),
               juce::StringArray ({ "Cat", "Cat/W.vlp", "X 2.vlp", "X.vlp" }));
}

TEST_F (BankArchiveImport, PlansFollowTheArchivesFolders)
{
    struct Case
    {
        const char* archiveName;
        // A third value of true makes the entry a symbolic link whose text is its target.
        std::vector<RawZipEntry> entries;
        const char* bank;
        // The folder shared by all usable entries, spelt as in the archive, or empty if they share
        // none.
        const char* topFolder;
    };

    // Entries that are links, no presets, or have "." or ".." in their path do not count. In
    // Escapes.zip only D/W.vlp remains, so the bank is D. A single shared top folder names the
    // bank; with several folders or loose presets the archive's name does. Backslashes separate
    // folders too, a leading slash is dropped, and the extension may be in capitals.
    const Case cases[] = {
        { "One.zip", { { "B/X.vlp", "x" }, { "B/C/Y.vlp", "y" } }, "B", "B" },
        { "Several.zip", { { "B/X.vlp", "x" }, { "D/Y.vlp", "y" } }, "Several", "" },
        { "Loose.zip", { { "X.vlp", "x" }, { "B/Y.vlp", "y" } }, "Loose", "" },
        { "Backslashes.zip", { { "B\\X.vlp", "x" }, { "B\\C\\Y.vlp", "y" } }, "B", "B" },
        { "Escapes.zip",
          { { "../X.vlp", "x" }, { "/./Y.vlp", "y" }, { "B/../../Z.vlp", "z" }, { "D/W.vlp", "w" } },
          "D",
          "D" },
        { "Absolute.zip", { { "/etc/X.vlp", "x" } }, "etc", "etc" },
        { "NotPresets.zip", { { "readme.txt", "r" }, { "B/notes.vlp.txt", "n" }, { "B/Folder.vlp/", "" } }, "", "" },
        { "Links.zip", { { "L/Link.vlp", "/etc/passwd", true }, { "B/X.VLP", "x" } }, "B", "B" },
        { "..zip", { { "X.vlp", "x" } }, "Imported Presets", "" },
        { "...zip", { { "X.vlp", "x" } }, "Imported Presets", "" },
        { ".zip", { { "X.vlp", "x" } }, "Imported Presets", "" },
        { "Reserved.zip", { { "Favorites/X.vlp", "x" } }, "Imported Presets", "Favorites" },
        { "Reserved2.zip", { { "All Presets/X.vlp", "x" } }, "Imported Presets", "All Presets" },
        { "Staging.zip", { { ".corvel-B.importing/X.vlp", "x" } }, "Imported Presets", ".corvel-B.importing" },
        { "Cleaned.zip", { { "Drums #2: Live/X.vlp", "x" } }, "Drums 2 Live", "Drums #2: Live" },
        { "Tilde.zip", { { "~/X.vlp", "x" } }, "~", "~" },
    };

    for (const auto& c : cases)
    {
        // Where the archive's name has to serve, it can be unusable: without the extension "..zip"
        // leaves ".", "...zip" leaves ".." and ".zip" leaves nothing. All three fall back to
        // "Imported Presets" instead of pointing at the root or its parent.
        const auto planned = plan (presettest::writeRawZip (archive (c.archiveName), c.entries));
        EXPECT_EQ (planned.bank, c.bank) << c.archiveName;
        // Differs from the bank where the name was cleaned or replaced: "Drums #2: Live" gives the
        // bank "Drums 2 Live", but the raw spelling is still needed to match the entries.
        EXPECT_EQ (planned.topFolder, c.topFolder) << c.archiveName;
        // With nothing to import both bank and target folder stay empty, rather than the target
        // becoming the root itself.
        EXPECT_EQ (planned.targetFolder,
                   juce::String (c.bank).isEmpty() ? juce::String() : folder.getRoot().getFullPathName() + "/" + c.bank)
            << c.archiveName;
    }

    EXPECT_FALSE (BankArchives::isImportPlanValid (plan (archive ("Missing.zip"))));
}

TEST_F (BankArchiveImport, NamesThatAreNoUtf8AreReadByteForByte)
{
    // The first name breaks off with a lone e9 byte, the second with a three-byte sequence lacking
    // its last byte. In the third the stray byte follows the extension, which is then no longer
    // that of a preset.
    const auto zip = presettest::writeRawZip (archive ("Bytes.zip"),
                                              { { {}, "<a/>", false, -1, "Bytes/Caf\xe9.vlp" },
                                                { {}, "<b/>", false, -1, "Bytes/Cut\xe2\x82.vlp" },
                                                { {}, "<c/>", false, -1, "Bytes/End.vlp\xe2" } });
    const auto planned = plan (zip);
    ASSERT_EQ (planned.bank, "Bytes");
    ASSERT_TRUE (bankArchives().installArchive (zip, planned, false).wasOk());

    // Each byte becomes the character of the same number: e9 turns into c3 a9 in UTF-8, and e2 82
    // into c3 a2 c2 82. The third entry is not installed.
    EXPECT_EQ (presettest::listTree (file ("Bytes")),
               juce::StringArray (juce::String::fromUTF8 ("Caf\xc3\xa9.vlp"),
                                  juce::String::fromUTF8 ("Cut\xc3\xa2\xc2\x82.vlp")));
}

TEST_F (BankArchiveImport, ANewBankGetsOnlyItsPresetsWithTheirTimes)
{
    // Only the first two entries may arrive. The others try to leave the bank, are no preset, are
    // a link, or repeat a name already taken.
    const auto zip = presettest::writeRawZip (archive ("New.zip"),
                                              { { "New/X.vlp", "<x/>" },
                                                { "New/C/Y.vlp", "<y/>" },
                                                { "New/../../Evil.vlp", "evil" },
                                                { "../Evil.vlp", "evil" },
                                                { "New/readme.txt", "text" },
                                                { "New/Link.vlp", "/etc/passwd", true },
                                                { "New/X.vlp", "<second copy/>" } });
    const auto planned = plan (zip);
    ASSERT_EQ (planned.bank, "New");

    browser->selectBank ("B");
    // A category is chosen beforehand so that the check at the end can tell that the import clears
    // it.
    browser->selectCategory ("C");
    ASSERT_EQ (browser->getLists().getSelectedCategory(), "C");
    ASSERT_TRUE (bankArchives().installArchive (zip, planned, false).wasOk());

    EXPECT_EQ (presettest::listTree (file ("New")), juce::StringArray ({ "C", "C/Y.vlp", "X.vlp" }));
    // Of two entries with the same name the first one wins.
    EXPECT_EQ (file ("New/X.vlp").loadFileAsString(), "<x/>");
    // Months count from zero in juce::Time, so 5 is June, matching the 15 June 2021, 10:30 that
    // makeRawZip stamps on its entries.
    EXPECT_EQ (file ("New/C/Y.vlp").getLastModificationTime(), juce::Time (2021, 5, 15, 10, 30, 0));
    // Taken from the presets root, both Evil entries would land here, right beside it.
    EXPECT_FALSE (folder.getRoot().getSiblingFile ("Evil.vlp").exists());
    EXPECT_TRUE (stagingLeftovers().isEmpty());
    EXPECT_EQ (browser->getStatusText(), "Imported 2 presets");

    // The import starts a new scan, and the new bank appears in the lists only when that is done.
    ASSERT_TRUE (waitForScan());
    EXPECT_EQ (browser->getLists().getSelectedBank(), "New");
    EXPECT_EQ (browser->getLists().getSelectedCategory(), "");
    EXPECT_EQ (browser->getLists().getBankRows()[browser->findBankRow ("New")].count, 2);
}

TEST_F (BankArchiveImport, AnExistingBankIsReplacedOnlyWhenAskedAndItsBackupGoes)
{
    // One favourite inside the bank to be replaced and one outside it, plus a current preset
    // inside it, show which references the replacement drops.
    makeFavourite ("B/X.vlp");
    makeFavourite ("Other/Z.vlp");
    browser->setCurrentPreset (folder.path ("B/C/Y.vlp"));

    const auto zip = presettest::writeRawZip (archive ("B.zip"), { { "B/New.vlp", "<new/>" } });
    const auto planned = plan (zip);
    const auto treeBefore = presettest::listTree (folder.getRoot());

    EXPECT_EQ (bankArchives().installArchive (zip, planned, false).getErrorMessage(), "Preset bank already exists");
    // Without permission to overwrite, the refusal comes before anything in the tree changes.
    EXPECT_EQ (presettest::listTree (folder.getRoot()), treeBefore);

    ASSERT_TRUE (bankArchives().installArchive (zip, planned, true).wasOk());
    EXPECT_EQ (presettest::listTree (file ("B")), juce::StringArray ("New.vlp"));
    EXPECT_TRUE (stagingLeftovers().isEmpty());
    // The replaced bank no longer holds X.vlp, so its favourite is gone, while the one in the
    // other bank stays. The current preset is cleared for the same reason.
    EXPECT_EQ (favourites(), juce::StringArray ("Other/Z.vlp"));
    EXPECT_EQ (browser->getCurrentPresetPath(), "");
}

TEST_F (BankArchiveImport, ABrokenEntryLeavesTheOldBankAndNoStagingFolder)
{
    makeFavourite ("B/X.vlp");
    const auto treeBefore = presettest::listTree (folder.getRoot());
    const auto favouritesBefore = browser->getFavouritesFile().loadFileAsString();

    // The first claims 100 bytes but has 4, the second claims 3 but has 22. A good entry comes
    // first each time, so the failure strikes after a valid preset and must still undo the whole
    // import.
    const std::vector<std::vector<RawZipEntry>> broken = {
        { { "B/Good.vlp", "<good/>" }, { "B/Cut.vlp", "<cut", false, 100 } },
        { { "B/Good.vlp", "<good/>" }, { "B/Long.vlp", "<longer than it says/>", false, 3 } },
    };

    for (const auto& entries : broken)
    {
        const auto zip = presettest::writeRawZip (archive ("Broken.zip"), entries);
        // Overwriting is allowed here, so the old bank is really at stake when the import fails.
        EXPECT_EQ (bankArchives().installArchive (zip, plan (zip), true).getErrorMessage(),
                   "Could not finish imported preset");
        EXPECT_EQ (presettest::listTree (folder.getRoot()), treeBefore);
        EXPECT_TRUE (file ("B/X.vlp").loadFileAsString().contains ("0.1"));
    }

    // A deflated entry cut short.
    const auto whole = presettest::writeZip (archive ("Whole.zip"),
                                             { { "B/Big.vlp", juce::String::repeatedString ("<p v=\"1\"/>", 4000) } });
    juce::MemoryBlock bytes;
    ASSERT_TRUE (whole.loadFileAsData (bytes));
    // Counts back from the end of the archive: 22 bytes for the end record, 46 for the fixed part
    // of the single directory entry and 9 for its name, "B/Big.vlp". Another entry name or a
    // second entry would need another sum.
    const auto directoryStart = bytes.getSize() - 22 - 46 - 9;
    // The signature of a directory entry proves that the sum is right before any byte is changed.
    ASSERT_EQ (bytes.getBitRange ((directoryStart) *8, 32), 0x02014b50);
    // Sizes in a zip directory are little-endian, and the compressed size lies 20 bytes into the
    // entry. The directory still claims the full 4000 * 10 = 40000 bytes of text, which the 40
    // compressed bytes left cannot deliver.
    bytes.setBitRange ((directoryStart + 20) * 8, 32, 40); // the compressed size
    const auto cutZip = archive ("Cut.zip");
    ASSERT_TRUE (cutZip.replaceWithData (bytes.getData(), bytes.getSize()));

    EXPECT_EQ (bankArchives().installArchive (cutZip, plan (cutZip), true).getErrorMessage(),
               "Could not finish imported preset");
    EXPECT_EQ (presettest::listTree (folder.getRoot()), treeBefore);
    EXPECT_EQ (browser->getFavouritesFile().loadFileAsString(), favouritesBefore);
}

TEST_F (BankArchiveImport, ADiskFillingUpDuringTheImportKeepsTheOldBank)
{
    const auto treeBefore = presettest::listTree (folder.getRoot());
    const auto zip = presettest::writeZip (
        archive ("B.zip"),
        { { "B/Small.vlp", "<small/>" }, { "B/Big.vlp", "<big v=\"" + filetest::randomText (30100) + "\"/>" } });

    {
        // Set only after the archive is written. The small preset fits under 16384 bytes, while
        // the big one, with more than 30100 characters, hits the limit partway.
        const ScopedFileSizeLimit diskFull (16384);
        EXPECT_EQ (bankArchives().installArchive (zip, plan (zip), true).getErrorMessage(),
                   "Could not finish imported preset");
    }

    EXPECT_EQ (presettest::listTree (folder.getRoot()), treeBefore);
    EXPECT_TRUE (file ("B/X.vlp").loadFileAsString().contains ("0.1"));
}

TEST_F (BankArchiveImport, AnEntryLargerThanAnyPresetIsRefused)
{
    const auto treeBefore = presettest::listTree (folder.getRoot());

    // Five megabytes that deflate to a few kilobytes.
    const auto zip = presettest::writeZip (
        archive ("Bomb.zip"),
        { { "B/Small.vlp", "<small/>" },
          { "B/Bomb.vlp", "<bomb v=\"" + juce::String::repeatedString ("a", 5 * 1024 * 1024) + "\"/>" } });
    // Makes sure that the archive itself is small, so that the refusal can only come from the
    // unpacked size.
    ASSERT_LT (zip.getSize(), 100000);

    // One preset that is too large refuses the whole archive; the small one is not installed
    // either.
    EXPECT_EQ (bankArchives().installArchive (zip, plan (zip), true).getErrorMessage(),
               "Preset archive holds a preset that is too large");
    EXPECT_EQ (presettest::listTree (folder.getRoot()), treeBefore);
}

TEST_F (BankArchiveImport, InstallRefusalsGiveTheirText)
{
    const auto root = folder.getRoot();
    const auto textOnly = presettest::writeRawZip (archive ("Text.zip"), { { "T/readme.txt", "r" } });
    // The first entry makes K/A.vlp a file, and the second then needs a folder of that very name.
    const auto clash =
        presettest::writeRawZip (archive ("Clash.zip"), { { "K/A.vlp", "a" }, { "K/A.vlp/B.vlp", "b" } });
    // More than 300 characters in one name, beyond the 255 bytes that common file systems allow.
    const auto tooLong = presettest::writeRawZip (archive ("Long.zip"),
                                                  { { "L/" + juce::String::repeatedString ("n", 300) + ".vlp", "n" } });
    const auto good = presettest::writeRawZip (archive ("Good.zip"), { { "G/A.vlp", "a" } });
    const auto notZip = archive ("Not.zip");
    ASSERT_TRUE (notZip.replaceWithText ("no archive at all"));
    // A link whose target does not exist: the name is taken, yet no folder stands behind it.
    folder.makeLink ("Dangling", root.getChildFile ("nowhere"));
    const auto blocker = archives.getChildFile ("Blocker");
    ASSERT_TRUE (blocker.replaceWithText ("a file, not a folder"));

    // Builds a plan by hand for a bank directly below the root, so that installArchive has to make
    // its own checks instead of relying on planImport.
    const auto planFor = [&] (const juce::String& bank) -> ArchiveImportPlan {
        return { bank, root.getFullPathName() + "/" + bank, {} };
    };

    struct Case
    {
        const char* what;
        juce::File zip;
        ArchiveImportPlan plan;
        const char* message;
    };

    // A valid plan names a folder directly in the root that is called like the bank. The three
    // plans with a wrong location each break this in another way: beside the root, its parent, or
    // a folder of another name.
    const Case cases[] = {
        { "no archive", archive ("None.zip"), planFor ("N"), "Preset archive does not exist" },
        { "a folder", archives, planFor ("N"), "Preset archive does not exist" },
        { "no plan", good, {}, "Preset archive is empty" },
        { "a plan leaving the root",
          good,
          { "G", root.getSiblingFile ("G").getFullPathName(), {} },
          "Preset location is not valid" },
        { "a plan for the root's parent",
          good,
          { "..", root.getParentDirectory().getFullPathName(), {} },
          "Preset location is not valid" },
        { "a plan naming another folder",
          good,
          { "G", root.getFullPathName() + "/H", {} },
          "Preset location is not valid" },
        { "not a zip file", notZip, planFor ("N"), "Preset archive is empty or invalid" },
        { "an existing bank", good, planFor ("B"), "Preset bank already exists" },
        { "no presets inside", textOnly, planFor ("T"), "Preset archive contains no importable presets" },
        { "a file where a folder goes",
          clash,
          { "K", root.getFullPathName() + "/K", "K" },
          "Could not create preset folder" },
        { "a name too long", tooLong, { "L", root.getFullPathName() + "/L", "L" }, "Could not import preset" },
    };

    const auto treeBefore = presettest::listTree (root);

    for (const auto& c : cases)
    {
        EXPECT_EQ (bankArchives().installArchive (c.zip, c.plan, false).getErrorMessage(), c.message) << c.what;
        // No refusal may leave a trace, including the last two cases, which fail only while
        // entries are being unpacked.
        EXPECT_EQ (presettest::listTree (root), treeBefore) << c.what;
    }

    // Overwriting is allowed here, to get past the refusal for an existing bank and reach the step
    // that moves the old one aside.
    EXPECT_EQ (bankArchives().installArchive (good, planFor ("Dangling"), true).getErrorMessage(),
               "Could not prepare existing preset bank for replacement");
    EXPECT_EQ (presettest::listTree (root), treeBefore);

    int installed = 0;
    // Called directly with a plain file as the root, where no working folder can be created.
    EXPECT_EQ (
        BankArchives::installBank (good, { "G", blocker.getFullPathName() + "/G", {} }, blocker, false, installed)
            .getErrorMessage(),
        "Could not create temporary preset bank");
}

TEST_F (BankArchiveImport, TheCommandPlansAsksAndInstalls)
{
    browser->importPresets();

    ASSERT_EQ (dialogs->requests.size(), 1u);
    const auto request = dialogs->requests.back();
    EXPECT_EQ (request.title, "Import Presets");
    EXPECT_EQ (request.filters, "*.zip");
    EXPECT_EQ (request.flags, 1 + 4);
    EXPECT_EQ (request.initialFile, juce::File::getSpecialLocation (juce::File::userDocumentsDirectory));

    // A new bank goes straight in.
    dialogs->answer (presettest::writeRawZip (archive ("Fresh.zip"), { { "Fresh/A.vlp", "<a/>" } }));
    // No alert is answered in between: a bank that does not exist yet needs no confirmation.
    EXPECT_TRUE (file ("Fresh/A.vlp").existsAsFile());
    ASSERT_TRUE (waitForScan());
    EXPECT_EQ (browser->getLists().getSelectedBank(), "Fresh");

    // An existing one only after "Overwrite Bank" is confirmed.
    const auto replacement = presettest::writeRawZip (archive ("B.zip"), { { "B/Only.vlp", "<only/>" } });
    browser->importPresets();
    dialogs->answer (replacement);
    // Cancelling must leave the old bank whole; the same archive is then offered again and
    // confirmed.
    ASSERT_TRUE (presettest::AlertRecorder::answer (0));
    EXPECT_TRUE (file ("B/X.vlp").existsAsFile());

    browser->importPresets();
    dialogs->answer (replacement);
    ASSERT_TRUE (presettest::AlertRecorder::answer (1));
    EXPECT_EQ (presettest::listTree (file ("B")), juce::StringArray ("Only.vlp"));

    // Refusals: nothing to import, and a bank that is no folder of its own.
    folder.writePreset ("Loose.vlp");
    ASSERT_TRUE (presettest::rescanToEnd (*browser));

    browser->importPresets();
    dialogs->answer (presettest::writeRawZip (archive ("Text.zip"), { { "readme.txt", "r" } }));
    ASSERT_TRUE (presettest::AlertRecorder::answer (1));

    browser->importPresets();
    dialogs->answer (presettest::writeRawZip (archive ("Factory.zip"), { { "Factory/A.vlp", "<a/>" } }));
    ASSERT_TRUE (presettest::AlertRecorder::answer (1));
    EXPECT_FALSE (file ("Factory").exists());

    browser->importPresets();
    // A cancelled chooser ends the command without an alert, so the list below has no line for it.
    dialogs->answer ({});

    const corvel::PresetLocation readOnly { folder.getRoot().getFullPathName(), "", "Factory", false, false };
    // With this as the only location, the command has no place to import to and says so before it
    // opens a chooser.
    browser->setLocations (juce::Array<corvel::PresetLocation> (readOnly));
    browser->importPresets();
    ASSERT_TRUE (presettest::AlertRecorder::answer (1));

    // The overwrite question appears twice, once cancelled and once confirmed.
    EXPECT_EQ (alerts.alerts,
               juce::StringArray ({ "Overwrite Bank: Bank \"B\" already exists. Replace it with the imported bank?",
                                    "Overwrite Bank: Bank \"B\" already exists. Replace it with the imported bank?",
                                    "Preset Browser: Preset archive is empty",
                                    "Preset Browser: Bank \"Factory\" already exists and cannot be overwritten",
                                    "Preset Browser: No editable preset root" }));
    // Seven import commands were given, but the last was refused before its chooser opened.
    EXPECT_EQ (dialogs->requests.size(), 6u);
}

TEST_F (BankArchiveImport, DamagedArchivesNeverWriteOutsideTheRootNorLoseTheBank)
{
    folder.writePreset ("Bank/Keep.vlp", "Gain=\"0.33\"");
    ASSERT_TRUE (presettest::rescanToEnd (*browser));
    const auto keep = file ("Bank/Keep.vlp").loadFileAsString();

    // The seeds are valid zip files whose entries already try to get out: by "..", an absolute
    // path, backslashes, a link and "~". The damage below thus starts from archives that reach
    // deep into the import.
    const std::vector<juce::MemoryBlock> seeds = {
        presettest::makeRawZip ({ { "Bank/A.vlp", "<a/>" }, { "Bank/C/B.vlp", "<b/>" }, { "../../Evil.vlp", "e" } }),
        presettest::makeRawZip ({ { "/tmp/Evil.vlp", "e" }, { "Bank\\..\\..\\Evil.vlp", "e" }, { "X.vlp", "<x/>" } }),
        presettest::makeRawZip ({ { "Bank/L.vlp", "../../../Evil.vlp", true }, { "~/Evil.vlp", "e" } }),
    };

    // Everything in the home folder but the presets root and the archives.
    const auto home = folder.getRoot().getParentDirectory();
    const auto outsideRoot = [&]
    {
        // The slash in the comparison leaves out only what lies inside the two folders. Their own
        // names stay in the list, so the loss of either would be noticed too.
        juce::StringArray items;

        for (const auto& item : presettest::listTree (home))
            if (! item.startsWith (folder.getRoot().getFileName() + "/")
                && ! item.startsWith (archives.getFileName() + "/"))
                items.add (item);

        return items;
    };
    const auto outsideBefore = outsideRoot();

    // A fixed seed gives the same damage on every run, so the round number in a failure is enough
    // to repeat it.
    std::mt19937 random (20240917);
    const auto zip = archive ("Fuzzed.zip");

    // Three seeds and four kinds of damage make twelve pairs, so 300 rounds try each pair 25 times
    // with different random bytes.
    for (int round = 0; round < 300; ++round)
    {
        // A fresh copy each round, so that damage does not add up.
        auto bytes = seeds[(size_t) round % seeds.size()];
        auto* data = static_cast<juce::uint8*> (bytes.getData());

        switch (round % 4)
        {
            case 0: // a few bytes changed
                // The bound is drawn anew on each pass: at least one byte and at most eight are
                // hit, small numbers more often.
                for (int i = 0; i < 1 + (int) (random() % 8); ++i)
                    data[random() % bytes.getSize()] = (juce::uint8) random();
                break;
            case 1: // cut short
                // Resizing may move the block, so data must not be used after this.
                bytes.setSize (random() % bytes.getSize());
                break;
            case 2: // a run of bytes overwritten
            {
                const auto start = random() % bytes.getSize();
                // The run is clipped at the end: in a block of 100 bytes starting at 95 only 5 are
                // changed.
                for (auto i = start; i < juce::jmin (bytes.getSize(), start + 16); ++i)
                    data[i] = (juce::uint8) random();
                break;
            }
            default: // noise with a zip's end record
                // Spares the last 22 bytes, the end record, so that the reader accepts the file
                // and follows the record into noise. Adding to i rather than subtracting from the
                // size avoids an unsigned wrap if the block were shorter than that.
                for (size_t i = 0; i + 22 < bytes.getSize(); ++i)
                    data[i] = (juce::uint8) random();
                break;
        }

        ASSERT_TRUE (zip.replaceWithData (bytes.getData(), bytes.getSize()));
        const auto planned = plan (zip);
        // A plan that is not valid counts as a failed import, so the checks below apply to it as
        // well.
        const auto result = BankArchives::isImportPlanValid (planned)
                                ? bankArchives().installArchive (zip, planned, true)
                                : juce::Result::fail ("no plan");

        // Checked in every round, whether the import succeeded or not, and before the next round
        // can blur the cause.
        ASSERT_EQ (outsideRoot(), outsideBefore) << "round " << round;
        ASSERT_TRUE (stagingLeftovers().isEmpty()) << "round " << round;

        // A successful import over Bank rightly replaces it, so the kept preset is written again
        // for the next round. After a failure, or an import into another bank, it must still have
        // its old text.
        if (result.wasOk() && planned.bank == "Bank")
            folder.writePreset ("Bank/Keep.vlp", "Gain=\"0.33\"");
        else
            ASSERT_EQ (file ("Bank/Keep.vlp").loadFileAsString(), keep) << "round " << round;
    }
}
