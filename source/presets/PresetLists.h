#pragma once

#include "presets/PresetLibrary.h"

namespace corvel
{
/**
    The lists the browser shows, derived from the live library: the BANKS rows and the
    CATEGORIES rows with their counts, and the presets that pass the bank, category and
    search filters in display order. They are rebuilt, never patched.
*/
class PresetLists
{
public:
    enum SortColumn
    {
        nameColumn = 0,
        ratingColumn,
        tagsColumn,
        authorColumn
    };

    /** Rebuilds the bank rows and repairs the selected bank. */
    void rebuildBankRows (const PresetLibrary& library, const juce::String& currentPresetPath);

    /** Rebuilds the category rows, the filtered presets and the selected row: the row of
        the selected preset when it is listed, else the row of the current preset. */
    void rebuildCategoryRowsAndFilter (const PresetLibrary& library, const juce::String& currentPresetPath);

    /** Empties the rows and the filtered presets (the selections stay). */
    void clear();

    const juce::Array<PresetListRow>& getBankRows() const noexcept { return bankRows; }
    const juce::Array<PresetListRow>& getCategoryRows() const noexcept { return categoryRows; }
    const juce::Array<int>& getFilteredIndices() const noexcept { return filteredIndices; }

    int findBankRow (const juce::String& name) const;
    int findCategoryRow (const juce::String& name) const;

    /** The first filtered position whose entry has this path, or -1. */
    int findFilteredRow (const PresetLibrary& library, const juce::String& path) const;

    const juce::String& getSelectedBank() const noexcept { return selectedBank; }
    const juce::String& getSelectedCategory() const noexcept { return selectedCategory; }
    const juce::String& getSearchText() const noexcept { return searchText; }
    int getSortColumn() const noexcept { return sortColumn; }
    bool isSortAscending() const noexcept { return sortAscending; }
    int getSelectedRow() const noexcept { return selectedRow; }
    const juce::String& getSelectedPath() const noexcept { return selectedPath; }

    void setSelectedBank (const juce::String& bank) { selectedBank = bank; }
    void setSelectedCategory (const juce::String& category) { selectedCategory = category; }
    void setSearchText (const juce::String& text) { searchText = text; }
    void setSort (int column, bool ascending) noexcept;
    void setSelectedRow (int row) noexcept { selectedRow = row; }

    /** The preset the user selected in the table without loading it (empty: none, the
        selection follows the current preset). */
    void setSelectedPath (const juce::String& path) { selectedPath = path; }

    /** True when entry is listed under the bank row named bank. */
    static bool belongsToBank (const PresetEntry& entry, const juce::String& bank);

    /** The display order of two presets: negative when a comes first. */
    static int comparePresets (const PresetEntry& a, const PresetEntry& b, int column, bool ascending);

    /** True when the entry's name, bank, category, tags or author contains text, ignoring case. */
    static bool matchesSearch (const PresetEntry& entry, const juce::String& text);

private:
    juce::Array<PresetListRow> bankRows, categoryRows;
    juce::Array<int> filteredIndices;
    juce::String selectedBank, selectedCategory, searchText, selectedPath;
    int sortColumn = nameColumn;
    bool sortAscending = true;
    int selectedRow = -1;
};
} // namespace corvel
