/*
 * Turns the live library into the bank rows, the category rows and the sorted list of presets on
 * show. rebuildBankRows has to run first, because it may replace the selected bank, from which
 * rebuildCategoryRowsAndFilter works. The filtered list holds indices into the library's entries,
 * so once entries are added, removed or moved it must be rebuilt or cleared before its rows are
 * used. New selections, search texts and sort settings take effect at the next rebuild.
 */
#include "presets/PresetLists.h"

#include "services/ProductInfo.h"

#include <algorithm>
#include <map>

namespace corvel
{
namespace
{
// Keeps the order of first appearance. The comparison is exact, so "Bass" and "bass" become two
// names.
void addOnce (juce::StringArray& names, const juce::String& name)
{
    if (name.isNotEmpty() && ! names.contains (name))
        names.add (name);
}

/** Counts of each text, in one pass. */
class Tally
{
public:
    void add (const juce::String& name) { ++counts[name]; }

    int get (const juce::String& name) const
    {
        const auto found = counts.find (name);
        return found != counts.end() ? found->second : 0;
    }

private:
    std::map<juce::String, int> counts;
};
} // namespace

bool PresetLists::belongsToBank (const PresetEntry& entry, const juce::String& bank)
{
    if (bank == PresetNames::allPresets)
        return true;

    if (bank == PresetNames::favourites)
        return entry.isFavourite;

    return entry.bank == bank;
}

int PresetLists::comparePresets (const PresetEntry& a, const PresetEntry& b, int column, bool ascending)
{
    int order = 0;

    switch (column)
    {
        case ratingColumn:
            order = a.rating - b.rating;
            break;
        case tagsColumn:
            order = a.tags.compareNatural (b.tags);
            break;
        case authorColumn:
            order = a.author.compareNatural (b.author);
            break;
        // The name column ends up here: order stays 0 and the name comparison below decides.
        default:
            break;
    }

    if (order == 0)
        order = a.name.compareNatural (b.name);

    // The sign is turned after the tie-break, so a descending rating sort also lists presets of
    // equal rating by name from Z to A.
    return ascending ? order : -order;
}

bool PresetLists::matchesSearch (const PresetEntry& entry, const juce::String& text)
{
    return entry.name.containsIgnoreCase (text) || entry.bank.containsIgnoreCase (text)
           || entry.category.containsIgnoreCase (text) || entry.tags.containsIgnoreCase (text)
           || entry.author.containsIgnoreCase (text);
}

void PresetLists::setSort (int column, bool ascending) noexcept
{
    sortColumn = column;
    sortAscending = ascending;
}

void PresetLists::clear()
{
    bankRows.clear();
    categoryRows.clear();
    filteredIndices.clear();
}

int PresetLists::findBankRow (const juce::String& name) const
{
    for (int i = 0; i < bankRows.size(); ++i)
        if (bankRows.getReference (i).name == name)
            return i;

    return -1;
}

int PresetLists::findCategoryRow (const juce::String& name) const
{
    for (int i = 0; i < categoryRows.size(); ++i)
        if (categoryRows.getReference (i).name == name)
            return i;

    return -1;
}

int PresetLists::findFilteredRow (const PresetLibrary& library, const juce::String& path) const
{
    const auto& entries = library.getEntries();

    for (int row = 0; row < filteredIndices.size(); ++row)
        if (entries.getReference (filteredIndices.getUnchecked (row)).path == path)
            return row;

    return -1;
}

void PresetLists::rebuildBankRows (const PresetLibrary& library, const juce::String& currentPresetPath)
{
    const auto& entries = library.getEntries();
    // These two stay at positions 0 and 1, which is why the loop that adds the other rows starts
    // at 2. The names after them come from locations, then folders, then entries, and are not
    // sorted.
    juce::StringArray names { PresetNames::allPresets, PresetNames::favourites };

    for (const auto& location : library.getLocations().getLocations())
        if (location.isBank)
            addOnce (names, location.displayName);

    for (const auto& folder : library.getFolderEntries())
        addOnce (names, folder.bank);

    for (const auto& entry : entries)
        addOnce (names, entry.bank);

    // Every count follows belongsToBank, the filter's own rule, so a row counts exactly
    // the presets it shows.
    Tally perBank;
    int favouriteCount = 0;

    for (const auto& entry : entries)
    {
        perBank.add (entry.bank);
        favouriteCount += entry.isFavourite ? 1 : 0;
    }

    // Five presets, three in "Bass" and two in "Pads", with one favourite among them, give the
    // counts 5, 1, 3 and 2.
    bankRows.clearQuick();
    bankRows.add ({ PresetNames::allPresets, entries.size() });
    bankRows.add ({ PresetNames::favourites, favouriteCount });

    for (int i = 2; i < names.size(); ++i)
        bankRows.add ({ names[i], perBank.get (names[i]) });

    if (names.contains (selectedBank))
        return;

    if (currentPresetPath.isNotEmpty())
    {
        // placeEntry works from the path, so the bank is found even when the current preset is not
        // among the entries, for example during a scan.
        PresetEntry current;
        current.path = currentPresetPath;
        library.getLocations().placeEntry (current);

        if (names.contains (current.bank))
        {
            selectedBank = current.bank;
            return;
        }
    }

    selectedBank =
        names.contains (ProductInfo::factoryBank) ? juce::String (ProductInfo::factoryBank) : PresetNames::allPresets;
}

void PresetLists::rebuildCategoryRowsAndFilter (const PresetLibrary& library, const juce::String& currentPresetPath)
{
    const auto& entries = library.getEntries();
    juce::StringArray names;

    // Folders bring in categories that hold no presets. The favourites bank takes none of them:
    // there a category appears only when a favourite lies in it.
    for (const auto& folder : library.getFolderEntries())
        if (folder.isCategory && selectedBank != PresetNames::favourites
            && (selectedBank == PresetNames::allPresets || folder.bank == selectedBank))
            addOnce (names, folder.category);

    // With all presets selected, categories of the same name share one row across banks: "Lead"
    // with 2 presets in one bank and 3 in another counts 5.
    Tally perCategory;

    for (const auto& entry : entries)
    {
        if (belongsToBank (entry, selectedBank))
        {
            perCategory.add (entry.category);

            // placeEntry gives this category to a preset that lies in no category folder, so it
            // gets no row.
            if (entry.category != PresetNames::allPresets)
                addOnce (names, entry.category);
        }
    }

    std::stable_sort (names.begin(),
                      names.end(),
                      [] (const juce::String& a, const juce::String& b) { return a.compareNatural (b) < 0; });

    // If it were kept, a category that is no longer listed could filter out every preset with no
    // selected row to show why.
    if (selectedCategory.isNotEmpty() && ! names.contains (selectedCategory))
        selectedCategory.clear();

    categoryRows.clearQuick();

    for (const auto& name : names)
        categoryRows.add ({ name, perCategory.get (name) });

    filteredIndices.clearQuick();
    const auto search = searchText.trim();

    for (int i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries.getReference (i);

        // A search goes through the whole library and ignores the selected bank and category. Text
        // made only of spaces counts as no search.
        const auto passes = search.isEmpty() ? belongsToBank (entry, selectedBank)
                                                   && (selectedCategory.isEmpty() || entry.category == selectedCategory)
                                             : matchesSearch (entry, search);

        if (passes)
            filteredIndices.add (i);
    }

    std::stable_sort (
        filteredIndices.begin(),
        filteredIndices.end(),
        [&] (int a, int b)
        { return comparePresets (entries.getReference (a), entries.getReference (b), sortColumn, sortAscending) < 0; });

    // selectedPath is kept even when its preset is filtered out, so the selection returns once the
    // preset is listed again.
    selectedRow = selectedPath.isNotEmpty() ? findFilteredRow (library, selectedPath) : -1;

    if (selectedRow < 0)
        selectedRow = findFilteredRow (library, currentPresetPath);
}
} // namespace corvel
