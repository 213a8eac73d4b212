/*
 * Keeps the favourite keys in memory and in an XML file that several writers share. A change runs
 * through update, which holds the file's lock while it loads the file, applies the change and
 * saves; setFavourite is one such change. loadFavourites and saveFavourites take no lock
 * themselves.
 */
#include "presets/PresetFavourites.h"

#include "services/OutsideText.h"
#include "services/ScopedFileLock.h"
#include "services/XmlFile.h"

namespace corvel
{
PresetFavourites::PresetFavourites (juce::File favouritesFile)
    : file (std::move (favouritesFile))
{
}

void PresetFavourites::loadFavourites()
{
    load();
}

bool PresetFavourites::load()
{
    // Emptied first, so text that does not parse leaves an empty list.
    keys = {};

    auto read = FileAccess::ReadResult::ok;
    const auto text = OutsideText::readFile (file, &read);

    if (const auto root = OutsideText::parseXml (text))
        keys = readKeys (*root);

    // A missing file counts as loaded, so that update can create it with the first favourite.
    return read == FileAccess::ReadResult::ok || read == FileAccess::ReadResult::missing;
}

FavouriteKeys PresetFavourites::readKeys (const juce::XmlElement& root)
{
    FavouriteKeys result;

    for (const auto* child : root.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (presetTag))
            result.add (child->getStringAttribute (pathAttribute));

    return result;
}

juce::Result PresetFavourites::failure() const
{
    return juce::Result::fail (writeError + " (" + file.getFullPathName() + ")");
}

juce::Result PresetFavourites::saveFavourites() const
{
    juce::XmlElement root (rootTag);
    const auto& list = keys.getKeys();

    // Put in front, last key first: appending walks the whole list of children each time.
    for (int i = list.size(); --i >= 0;)
    {
        // For the keys A, B, C the loop puts in C, then B, then A, and the file lists A, B, C;
        // root owns each child once it is added.
        auto child = std::make_unique<juce::XmlElement> (presetTag);
        child->setAttribute (pathAttribute, list[i]);
        root.prependChildElement (child.release());
    }

    return XmlFile::write (root, file) ? juce::Result::ok() : failure();
}

juce::Result PresetFavourites::update (const std::function<void (FavouriteKeys&)>& change)
{
    const ScopedFileLock lock (file);

    // What cannot be read (far too large, a pipe...) is not replaced by a list without it.
    if (! load())
        return failure();

    const auto onDisk = keys;
    change (keys);

    // A change that leaves the list as it was does not write the file.
    if (keys == onDisk)
        return juce::Result::ok();

    auto result = saveFavourites();

    if (result.failed())
        keys = onDisk;

    return result;
}

juce::Result PresetFavourites::setFavourite (const juce::String& key, bool shouldBeFavourite)
{
    return update (
        [&] (FavouriteKeys& list)
        {
            if (shouldBeFavourite)
                list.add (key);
            else
                list.remove (key);
        });
}
} // namespace corvel
