/*
 * Works out from a path which bank and category a preset or folder belongs to and which key it has
 * as a favourite. The path is matched to one location, cut to the part below that location's
 * folder and split into names, and the results are built from these. A path outside every location
 * is measured against the presets root instead.
 */
#include "presets/PresetLocations.h"

#include "presets/PresetPaths.h"
#include "services/ProductInfo.h"

namespace corvel
{
void PresetLocations::setPresetRoot (const juce::String& root)
{
    presetsRoot = root;
    // The whole list is replaced, so locations of the caller's own have to be set after the root.
    locations.clear();

    // A relative root is resolved against the working directory and an absolute one is used as it
    // is. An empty root leaves no location.
    if (root.isNotEmpty())
        locations.add ({ juce::File::getCurrentWorkingDirectory().getChildFile (root).getFullPathName(),
                         {},
                         ProductInfo::factoryBank,
                         false,
                         true });
}

void PresetLocations::setLocations (juce::Array<PresetLocation> newLocations)
{
    locations = std::move (newLocations);
}

int PresetLocations::findLocationIndex (const juce::String& path) const
{
    int best = -1;

    for (int i = 0; i < locations.size(); ++i)
    {
        const auto& location = locations.getReference (i);

        // Locations may be nested, and the longest matching path wins: when both "/P" and
        // "/P/User" hold the file, the second is chosen. Of two equally long paths the first
        // stays.
        if (PresetPaths::folderHolds (location.path, path)
            && (best < 0 || location.path.length() > locations.getReference (best).path.length()))
            best = i;
    }

    return best;
}

const PresetLocation* PresetLocations::findLocation (const juce::String& path) const
{
    const auto index = findLocationIndex (path);
    return index >= 0 ? &locations.getReference (index) : nullptr;
}

// With the root "/P", "/P/Bass/a.vlp" gives "Bass/a.vlp". The root itself, or a path outside it,
// gives only its last name.
juce::String PresetLocations::getRelativePath (const juce::String& path) const
{
    const auto* location = findLocation (path);
    const auto root = PresetPaths::normalise (location != nullptr ? location->path : presetsRoot);
    const auto normalised = PresetPaths::normalise (path);

    // An empty root holds nothing: without this every absolute path would lie below "/".
    if (root.isNotEmpty() && PresetPaths::beginsWith (normalised, root + "/"))
        return normalised.substring (root.length() + 1);

    return PresetPaths::getFileName (path);
}

juce::StringArray PresetLocations::getRelativeComponents (const juce::String& path) const
{
    juce::StringArray components;
    components.addTokens (getRelativePath (path), "/\\", {});
    components.removeEmptyStrings();
    return components;
}

void PresetLocations::placeEntry (PresetEntry& entry) const
{
    const auto* location = findLocation (entry.path);
    const auto components = getRelativeComponents (entry.path);
    // The file name is counted too. In a bank location "Lead/a.vlp" has n = 2 and category "Lead".
    // Elsewhere "Bass/a.vlp" only sets the bank, and "Bass/Deep/a.vlp" with n = 3 adds the
    // category "Deep"; folders further down are not looked at.
    const auto n = components.size();

    entry.editable = location == nullptr || location->editable;
    entry.bank = location != nullptr && location->defaultBank.isNotEmpty() ? location->defaultBank
                                                                           : juce::String (ProductInfo::factoryBank);
    entry.category = PresetNames::allPresets;

    if (location != nullptr && location->isBank)
    {
        entry.bank = location->displayName;

        if (n > 1)
            entry.category = components[0];
    }
    else
    {
        if (n > 1)
            entry.bank = components[0];

        if (n > 2)
            entry.category = components[1];
    }
}

bool PresetLocations::describeFolder (const juce::String& path, PresetFolderEntry& entry) const
{
    const auto components = getRelativeComponents (path);
    // The last name is the folder itself here, so two names make a category where placeEntry needs
    // three: "Bass" is a bank, "Bass/Deep" a category.
    const auto n = components.size();

    if (n == 0)
        return false;

    const auto* location = findLocation (path);

    entry = {};
    entry.path = path;
    entry.relativePath = PresetPaths::normalise (getRelativePath (path));
    entry.editable = location == nullptr || location->editable;

    if (location != nullptr && location->isBank)
    {
        entry.bank = location->displayName;
        entry.isCategory = true;
        entry.category = components[0];
        return entry.bank.isNotEmpty() && entry.category.isNotEmpty();
    }

    entry.bank = components[0];

    if (n > 1)
    {
        entry.isCategory = true;
        entry.category = components[1];
    }

    return entry.bank.isNotEmpty();
}

juce::String PresetLocations::getFavouriteKey (const juce::String& path) const
{
    const auto relative = getRelativePath (path);

    // Only a bare name is left, which other folders may hold as well, so the full path serves as
    // the key.
    if (relative.isEmpty() || relative == PresetPaths::getFileName (path))
        return path;

    if (locations.size() < 2)
        return relative;

    const auto* location = findLocation (path);

    if (location == nullptr)
        return relative;

    // The same relative path can occur in several locations, so the key names its location:
    // "Bass/a.vlp" in "/P/User" becomes "User/Bass/a.vlp", or starts with the display name for a
    // bank location.
    const auto prefix = location->isBank && location->displayName.isNotEmpty()
                            ? location->displayName
                            : PresetPaths::getFileName (PresetPaths::normalise (location->path));

    return prefix + "/" + relative;
}

juce::String PresetLocations::buildScanFingerprint() const
{
    juce::StringArray texts;

    // The order of the locations counts as well. Changes to the files inside them do not show in
    // this text.
    for (const auto& location : locations)
        texts.add (location.path + "|" + location.displayName + "|" + location.defaultBank + "|"
                   + (location.isBank ? "bank" : "folders") + "|" + (location.editable ? "editable" : "readonly"));

    return texts.joinIntoString (";");
}
} // namespace corvel
