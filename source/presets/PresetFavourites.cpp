#include "presets/PresetFavourites.h"

#include "services/OutsideText.h"
#include "services/XmlFile.h"

namespace corvel
{
PresetFavourites::PresetFavourites (juce::File favouritesFile)
    : file (std::move (favouritesFile))
{
}

void PresetFavourites::addFavouriteKey (juce::StringArray& list, const juce::String& key)
{
    if (key.isNotEmpty() && ! list.contains (key))
        list.add (key);
}

void PresetFavourites::loadFavourites()
{
    keys.clear();

    if (const auto root = OutsideText::parseXmlFile (file))
        keys = readKeys (*root);
}

juce::StringArray PresetFavourites::readKeys (const juce::XmlElement& root)
{
    juce::StringArray result;

    for (const auto* child : root.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (presetTag))
            addFavouriteKey (result, child->getStringAttribute (pathAttribute));

    return result;
}

juce::Result PresetFavourites::saveFavourites() const
{
    juce::XmlElement root (rootTag);

    for (const auto& key : keys)
        root.createNewChildElement (presetTag)->setAttribute (pathAttribute, key);

    if (! XmlFile::write (root, file))
        return juce::Result::fail (writeError + " (" + file.getFullPathName() + ")");

    return juce::Result::ok();
}

juce::Result PresetFavourites::update (const std::function<void (juce::StringArray&)>& change)
{
    loadFavourites();
    const auto onDisk = keys;

    change (keys);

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
        [&] (juce::StringArray& list)
        {
            if (shouldBeFavourite)
                addFavouriteKey (list, key);
            else
                list.removeString (key);
        });
}
} // namespace corvel
