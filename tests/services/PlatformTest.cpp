// The Linux forms of the operating-system services: data home and the desktop trash.
// Every test gets a fresh HOME and XDG_DATA_HOME of its own.

#include "services/Platform.h"
#include "support/FileTestSupport.h"
#include "support/ScopedTmpfs.h"

#include <gtest/gtest.h>

#include <clocale>

namespace
{
juce::String trashInfoOf (const juce::String& trashedName)
{
    return Platform::getTrashFolder().getChildFile ("info/" + trashedName + ".trashinfo").loadFileAsString();
}
} // namespace

TEST (Platform, TrashKeepsARecordFromWhichTheFileCanBeRestored)
{
    // Hosts often run in the user's locale, where "é" is a letter.
    ASSERT_NE (std::setlocale (LC_ALL, "C.UTF-8"), nullptr);

    const auto folder = Platform::getSharedDocumentsFolder().getChildFile (juce::String::fromUTF8 ("Pré sets"));
    const auto file = folder.getChildFile (juce::String::fromUTF8 ("Vowel #1 – ä.vlp"));
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText ("first"));

    ASSERT_TRUE (Platform::moveToTrash (file).wasOk());
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (Platform::getTrashFolder().getChildFile ("files/" + file.getFileName()).loadFileAsString(), "first");

    // The path is escaped byte by byte: every byte of a non-ASCII character, spaces and '#'.
    const auto info = trashInfoOf (file.getFileName());
    const auto expectedPath =
        folder.getParentDirectory().getFullPathName() + "/Pr%C3%A9%20sets/Vowel%20%231%20%E2%80%93%20%C3%A4.vlp";
    EXPECT_TRUE (info.startsWith ("[Trash Info]\nPath=" + expectedPath + "\nDeletionDate=")) << info;

    // The same name again gets a numbered name of its own; the first stays.
    ASSERT_TRUE (file.replaceWithText ("second"));
    ASSERT_TRUE (Platform::moveToTrash (file).wasOk());
    const auto numbered = juce::String::fromUTF8 ("Vowel #1 – ä.1.vlp");
    EXPECT_EQ (Platform::getTrashFolder().getChildFile ("files/" + numbered).loadFileAsString(), "second");
    EXPECT_TRUE (trashInfoOf (numbered).contains (expectedPath));
    EXPECT_EQ (Platform::getTrashFolder().getChildFile ("files/" + file.getFileName()).loadFileAsString(), "first");

    EXPECT_TRUE (Platform::moveToTrash (file).failed()); // nothing left to move
}

TEST (Platform, TrashOnAnotherFileSystemGetsACompleteCopyOrNothing)
{
    // The trash on a small disk of its own: a move there is a copy and a delete.
    ScopedTmpfs trashDisk (Platform::getTrashFolder(), 1024 * 1024);

    if (! trashDisk.isMounted())
        GTEST_SKIP() << trashDisk.getProblem().toStdString();

    const auto file = Platform::getSharedDocumentsFolder().getChildFile ("Presets/Big.vlp");
    const auto content = filetest::randomBytes (60110);
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithData (content.getData(), content.getSize()));
    ASSERT_TRUE (file.setLastModificationTime (juce::Time (2021, 5, 15, 10, 30)));

    ASSERT_TRUE (Platform::moveToTrash (file).wasOk());
    EXPECT_FALSE (file.exists());
    const auto trashed = Platform::getTrashFolder().getChildFile ("files/Big.vlp");
    EXPECT_EQ (filetest::fileBytes (trashed), content);
    EXPECT_EQ (trashed.getLastModificationTime(), juce::Time (2021, 5, 15, 10, 30));

    // With no room for the whole file, the file stays where it was and nothing of it is
    // left in the trash.
    ASSERT_TRUE (file.replaceWithData (content.getData(), content.getSize()));
    ASSERT_TRUE (trashDisk.fillUntilFree (20 * 1024));

    const auto result = Platform::moveToTrash (file);
    EXPECT_TRUE (result.failed());
    EXPECT_EQ (result.getErrorMessage(), "\"Big.vlp\" could not be moved to the trash");
    EXPECT_EQ (filetest::fileBytes (file), content);

    juce::StringArray inTrash;

    for (const auto& child : juce::RangedDirectoryIterator (Platform::getTrashFolder(), true))
        inTrash.add (child.getFile().getRelativePathFrom (Platform::getTrashFolder()));

    inTrash.sort (false);
    EXPECT_EQ (inTrash, juce::StringArray ({ "files/Big.vlp", "filler", "info/Big.vlp.trashinfo" }));
}
