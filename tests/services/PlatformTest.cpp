// The Linux forms of the operating-system services: data home and the desktop trash.
// Every test runs in its own process with a fresh HOME and XDG_DATA_HOME.

#include "services/Platform.h"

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
