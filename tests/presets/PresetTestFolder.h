#pragma once

#include "presets/PresetBrowser.h"
#include "presets/PresetLibrary.h"

#include "support/UiTestSupport.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace juce
{
inline void PrintTo (const Array<corvel::PresetListRow>& rows, std::ostream* os)
{
    *os << "{";

    for (const auto& row : rows)
        *os << " { \"" << row.name << "\", " << row.count << " }";

    *os << " }";
}
} // namespace juce

namespace corvel
{
inline void PrintTo (const PresetListRow& row, std::ostream* os)
{
    *os << "{ \"" << row.name << "\", " << row.count << " }";
}
} // namespace corvel

namespace presettest
{
/** A fresh presets root with real folders and preset files, removed afterwards. */
class PresetTestFolder
{
public:
    PresetTestFolder()
        : root (juce::File::getSpecialLocation (juce::File::userHomeDirectory) // fresh for every test
                    .getNonexistentChildFile ("presets", {}, false))
    {
        root.createDirectory();
    }

    ~PresetTestFolder() { root.deleteRecursively(); }

    const juce::File& getRoot() const noexcept { return root; }
    juce::String path (const juce::String& relative) const { return root.getChildFile (relative).getFullPathName(); }

    /** Writes a minimal preset body, with extra attributes and child elements as given. */
    juce::File writePreset (const juce::String& relative,
                            const juce::String& rootAttributes = {},
                            const juce::String& children = {}) const
    {
        return writeText (relative,
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Tessara_SETTINGS Gain=\"0.5\" Mix=\"1\""
                              + (rootAttributes.isEmpty() ? juce::String() : " " + rootAttributes) + ">" + children
                              + "</Tessara_SETTINGS>\r\n");
    }

    juce::File writeText (const juce::String& relative, const juce::String& text) const
    {
        const auto file = root.getChildFile (relative);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithText (text, false, false, "\r\n"));
        return file;
    }

    juce::File makeFolder (const juce::String& relative) const
    {
        const auto folder = root.getChildFile (relative);
        folder.createDirectory();
        return folder;
    }

    /** A symbolic link at relative pointing to target. */
    void makeLink (const juce::String& relative, const juce::File& target) const
    {
        const auto link = root.getChildFile (relative);
        link.getParentDirectory().createDirectory();
        ASSERT_EQ (::symlink (target.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
    }

    /** Sets a file's last write time, to the millisecond. */
    static bool setModified (const juce::File& file, juce::int64 millisecondsSince1970)
    {
        timespec times[2];
        times[0].tv_sec = times[1].tv_sec = (time_t) (millisecondsSince1970 / 1000);
        times[0].tv_nsec = times[1].tv_nsec = (long) (millisecondsSince1970 % 1000) * 1000000;
        return ::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0) == 0;
    }

private:
    juce::File root;
};

inline juce::Array<corvel::PresetListRow> rows (std::initializer_list<corvel::PresetListRow> list)
{
    juce::Array<corvel::PresetListRow> result;

    for (const auto& row : list)
        result.add (row);

    return result;
}

/** Runs the message loop until done() holds or the time runs out. */
template <typename Predicate>
bool pumpUntil (Predicate done, int timeoutMs = 20000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }

    return true;
}

/** Applies the library's batches as they arrive until the last one, which it returns. */
inline corvel::PresetLibrary::BatchOutcome finishScan (corvel::PresetLibrary& library)
{
    const auto end = juce::Time::getMillisecondCounter() + 20000;

    for (;;)
    {
        const auto outcome = library.applyPendingBatch();

        if (outcome.finished || juce::Time::getMillisecondCounter() > end)
            return outcome;

        juce::Thread::sleep (1);
    }
}

/** Starts a scan of the library and applies its batches until the last one. */
inline corvel::PresetLibrary::BatchOutcome scanToEnd (corvel::PresetLibrary& library)
{
    library.startScan();
    return finishScan (library);
}

/** Rescans the browser and waits for the scan's last batch. */
inline bool rescanToEnd (corvel::PresetBrowser& browser)
{
    browser.rescan();
    return pumpUntil ([&] { return ! browser.getLibrary().isScanning(); });
}

/** The names of the browser's filtered presets, in display order. */
inline juce::StringArray filteredNames (const corvel::PresetBrowser& browser)
{
    juce::StringArray names;

    for (const auto index : browser.getLists().getFilteredIndices())
        names.add (browser.getLibrary().getEntries().getReference (index).name);

    return names;
}

/** Makes the preset at path a favourite through the browser. */
inline void makeFavourite (corvel::PresetBrowser& browser, const juce::String& path)
{
    const auto index = browser.getLibrary().indexOfPath (path);
    ASSERT_TRUE (browser.setPresetFavourite (index, true).wasOk()) << path;
}

/** The favourite keys as the browser's favourites file holds them. */
inline juce::StringArray favouritesOnDisk (const corvel::PresetBrowser& browser)
{
    corvel::PresetFavourites onDisk (browser.getFavouritesFile());
    onDisk.loadFavourites();
    return onDisk.getKeys();
}
} // namespace presettest
