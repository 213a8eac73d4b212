#pragma once

#include "presets/PresetBrowserEvents.h"
#include "presets/PresetFileOperations.h"
#include "presets/PresetLists.h"
#include "services/GlobalSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvel
{
/** The bank an archive becomes when it is imported. */
struct ArchiveImportPlan
{
    juce::String bank; // name of the bank the archive becomes
    juce::String targetFolder; // full path of that bank's folder, directly inside the presets root
    juce::String topFolder; // the one top-level folder holding every preset of the archive, or empty
};

/**
    Whole banks in and out of the library as zip archives of ".vlp" files.

    Export writes the presets of the selected bank (or the favourites) into an archive in
    the temporary folder, one entry per preset under the bank's name, and then hands it to
    the place the user chooses. Import decides which bank an archive becomes, extracts its
    presets into a hidden staging folder beside the bank and only then swaps it in; a bank
    it replaces is kept aside until the swap has worked and is put back when it has not.

    Archives are outside input: entry paths are cleaned so that nothing is written outside
    the staging folder, links are skipped, an archive holding a preset far larger than any
    real one is refused, and every entry's byte count is checked. Every archive and preset
    written is checked to its last byte on disk, so a disk that fills up fails the export
    or import and leaves the older archive or bank as it was. Message thread only.
*/
class BankArchives
{
public:
    BankArchives (PresetLibrary& library,
                  const PresetLists& lists,
                  PresetFileOperations& operations,
                  PresetBrowserEvents& events,
                  GlobalSettings& settings);

    //==============================================================================
    /** The "Export presets" command: writes the selected bank's archive and asks where to put it. */
    void exportPresets();

    /** The export chooser's answer: delivers the temporary archive there (an empty file:
        cancelled) and removes the temporary archive, also once archives is gone. */
    static void finishExport (juce::WeakReference<BankArchives> archives,
                              const juce::File& chosen,
                              const juce::File& temporaryArchive);

    /** The "Import presets" command: asks for an archive to import into the presets root. */
    void importPresets();

    /** The import chooser's answer: plans the import, asks before replacing a bank and installs. */
    void checkImport (const juce::File& archive, const juce::File& root);

    //==============================================================================
    /** Writes the presets at paths into a new archive at target, replacing target at the end. */
    juce::Result writeArchive (const juce::StringArray& paths, const juce::File& target);

    /** Copies a finished archive to the place chosen for it, replacing what is there at the end. */
    static juce::Result deliverArchive (const juce::File& from, const juce::File& to);

    /** The bank an archive becomes inside root; an empty plan when it holds no preset. */
    static ArchiveImportPlan planImport (const juce::File& root, const juce::File& archive);

    /** Installs the archive as the plan's bank, then selects that bank and rescans. A bank
        that exists is replaced only when replace is true; its favourites are dropped. */
    juce::Result installArchive (const juce::File& archive, const ArchiveImportPlan& plan, bool replace);

    /** The file work of installArchive: extracts into a staging folder and swaps it in,
        keeping a bank it replaces until the swap has worked. installed is the number of
        presets written. On failure nothing is left of the staging folder and the old bank
        is where it was. */
    static juce::Result installBank (const juce::File& archive,
                                     const ArchiveImportPlan& plan,
                                     const juce::File& root,
                                     bool replace,
                                     int& installed);

    //==============================================================================
    /** productName + " " + the selected bank + " Presets.zip", as a legal file name. */
    juce::String getDefaultArchiveName() const;

    /** The path inside the archive of one preset of the selected bank, beginning with the
        bank's name (or "Favorites"). */
    juce::String getArchiveEntryName (const juce::String& path) const;

    /** The path of a favourite below "Favorites/": its path below its bank. */
    juce::String getFavouritesEntryPath (const juce::String& path) const;

    /** The folder that holds a bank's presets, or empty. */
    juce::String getBankFolder (const juce::String& bank) const;

    /** The folder the toolbar imports into: the first editable location that is not a bank. */
    juce::File getImportRoot() const;

    /** The path of file below folder with forward slashes, else its file name. */
    static juce::String getPathBelow (const juce::String& file, const juce::String& folder);

    /** An entry name with forward slashes and no empty parts; empty when any part is "."
        or "..". */
    static juce::String sanitiseArchivePath (const juce::String& name);

    /** The path an entry's preset has inside its bank (the top folder dropped), or empty
        when the entry is no preset: a link, a folder, another kind of file, or a path
        that leaves its folder. */
    static juce::String getPresetEntryPath (const juce::ZipFile::ZipEntry& entry, const juce::String& topFolder);

    /** The hidden sibling ".corvel-" + file name + suffix, numbered when it exists. */
    static juce::File makeStagingFile (const juce::File& file, const juce::String& suffix);

    /** A bank name taken from an archive: a legal folder name, and "Imported Presets" in
        place of one that is empty, made of dots, a name of the browser's own rows or a
        staging name. */
    static juce::String makeImportBankName (const juce::String& candidate);

    static bool isImportPlanValid (const ArchiveImportPlan& plan)
    {
        return plan.bank.isNotEmpty() && plan.targetFolder.isNotEmpty();
    }

    /** What the export and import commands ask the file chooser for. */
    FileChooserRequest makeExportRequest (const juce::File& temporaryArchive) const;
    FileChooserRequest createImportChooser() const;

    static constexpr int compressionLevel = 9;
    static constexpr int streamBufferSize = 32768;
    static inline const juce::String importedBankName { "Imported Presets" };

private:
    PresetLibrary& library;
    const PresetLists& lists;
    PresetFileOperations& operations;
    PresetBrowserEvents& events;
    GlobalSettings& settings;

    JUCE_DECLARE_WEAK_REFERENCEABLE (BankArchives)
    JUCE_DECLARE_NON_COPYABLE (BankArchives)
};
} // namespace corvel
