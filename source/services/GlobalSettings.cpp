/*
 * Builds the data folders' paths, creating missing folders on the way, and keeps two settings
 * files as XML attributes in memory. Getters and setters load a file on first use and then work on
 * the copy in memory; nothing reaches the disk before a save. Each file has a working element and
 * a snapshot of its last known state, and save() merges the difference between them into what the
 * file holds by then.
 */
#include "services/GlobalSettings.h"

#include "services/OutsideText.h"
#include "services/Platform.h"
#include "services/ProductInfo.h"
#include "services/ScopedFileLock.h"
#include "services/XmlFile.h"

#include <cmath>

// Spaces are removed because these names become parts of folder names, file names and the
// product's root tag.
GlobalSettings::GlobalSettings()
    : productName (juce::String (ProductInfo::productName).removeCharacters (" "))
    , makerName (juce::String (ProductInfo::makerName).removeCharacters (" "))
{
}

juce::File GlobalSettings::resolveFolder (const juce::File& f)
{
    // The link is resolved first, so that a missing folder is created at the link's target and not
    // at the link's own path.
    auto folder = Platform::resolveLink (f);

    if (folder.getFullPathName().isEmpty() || ! folder.exists())
        folder.createDirectory();

    return folder;
}

// The piece is appended as plain text, so it must begin with its own slash: "/Temp" gives a folder
// inside the parent, "Temp" would give a sibling with a longer name.
juce::File GlobalSettings::subFolder (const juce::File& parent, const char* piece) const
{
    return resolveFolder (juce::File (parent.getFullPathName() + piece));
}

// Asking for this path also creates the folder when it is missing, and so do the getters built on
// it.
juce::File GlobalSettings::getRootFolder() const
{
    return resolveFolder (juce::File (Platform::getSharedDocumentsFolder().getFullPathName() + "/" + makerName));
}

juce::File GlobalSettings::getSettingsFolder() const
{
    return subFolder (getRootFolder(), "/Settings");
}

juce::File GlobalSettings::getTempFolder() const
{
    return subFolder (getRootFolder(), "/Temp");
}

juce::File GlobalSettings::getNewsCacheFile() const
{
    return subFolder (getTempFolder(), "/News").getChildFile (productName + ".vln");
}

juce::File GlobalSettings::getPresetsFolder() const
{
    return resolveFolder (juce::File (getRootFolder().getFullPathName() + ProductInfo::presetsPathPiece + productName));
}

juce::File GlobalSettings::getMakerSettingsFile() const
{
    return getSettingsFolder().getChildFile (makerFileName);
}

juce::File GlobalSettings::getProductSettingsFile() const
{
    return getSettingsFolder().getChildFile (productName + ".vls");
}

// Child elements and text are not copied, so a settings file keeps only what is stored as
// attributes on its root.
std::unique_ptr<juce::XmlElement> GlobalSettings::sortXmlAttributes (const juce::XmlElement& element)
{
    juce::StringArray names;

    for (int i = 0; i < element.getNumAttributes(); ++i)
        names.add (element.getAttributeName (i));

    names.sort (true);

    auto sorted = std::make_unique<juce::XmlElement> (element.getTagName());

    // Attributes keep the order in which they are added, so adding them by sorted name gives a
    // stable order in the file.
    for (const auto& name : names)
        sorted->setAttribute (name, element.getStringAttribute (name));

    return sorted;
}

std::unique_ptr<juce::XmlElement> GlobalSettings::loadFile (const juce::File& file, const juce::String& rootTag)
{
    if (! file.existsAsFile())
        file.create();

    auto element = OutsideText::parseXmlFile (file);

    // Without a parsed element, settings start empty under the given root tag, so callers never
    // have to handle null.
    if (element == nullptr)
        element = std::make_unique<juce::XmlElement> (rootTag);

    return sortXmlAttributes (*element);
}

// Replaces the element: references from an earlier load become invalid and unsaved changes are
// dropped. The snapshot is a separate copy, so later changes to the element do not alter it.
juce::XmlElement& GlobalSettings::load (Settings& settings, const juce::File& file, const juce::String& rootTag)
{
    settings.element = loadFile (file, rootTag);
    settings.asLoaded = std::make_unique<juce::XmlElement> (*settings.element);
    return *settings.element;
}

bool GlobalSettings::save (Settings& settings, const juce::File& file, const juce::String& rootTag)
{
    // Nothing was loaded, so nothing can have changed; loading gives the merge below two equal
    // sides.
    if (settings.element == nullptr)
        load (settings, file, rootTag);

    auto& element = *settings.element;
    const auto& asLoaded = *settings.asLoaded;

    // Taken before the file is read again and held until the function returns. Reading first would
    // let another instance save in between, and its change would be overwritten.
    const ScopedFileLock lock (file);
    auto onDisk = loadFile (file, rootTag);

    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        const auto& name = element.getAttributeName (i);
        const auto& value = element.getAttributeValue (i);

        // Say a=1 and b=2 were loaded, a was set to 3 here, and another instance has saved b=5.
        // Only a differs from the snapshot, so the file gets a=3 and keeps b=5.
        if (! asLoaded.hasAttribute (name) || asLoaded.getStringAttribute (name) != value)
            onDisk->setAttribute (name, value);
    }

    // Removes only attributes that were loaded and are now gone. One that another instance added
    // is not in the snapshot, so it stays.
    for (int i = 0; i < asLoaded.getNumAttributes(); ++i)
        if (! element.hasAttribute (asLoaded.getAttributeName (i)))
            onDisk->removeAttribute (asLoaded.getAttributeName (i));

    // On failure the element and snapshot are left alone, so the next save finds the same changes
    // again.
    if (! XmlFile::write (*onDisk, file))
        return false;

    // The element now holds what the file holds, changes of other instances included; it
    // stays the same object, as callers may keep a reference to it.
    element.setTagName (onDisk->getTagName());
    element.removeAllAttributes();

    for (int i = 0; i < onDisk->getNumAttributes(); ++i)
        element.setAttribute (onDisk->getAttributeName (i), onDisk->getAttributeValue (i));

    // The snapshot must match the file just written, or the next save would take merged values for
    // changes made here.
    settings.asLoaded = std::move (onDisk);
    return true;
}

juce::XmlElement& GlobalSettings::loadMakerSettings()
{
    return load (makerSettings, getMakerSettingsFile(), makerRootTag);
}

juce::XmlElement& GlobalSettings::loadProductSettings()
{
    return load (productSettings, getProductSettingsFile(), getProductRootTag());
}

// Loads on first use only; later calls return the same element, unsaved changes included.
juce::XmlElement& GlobalSettings::maker()
{
    return makerSettings.element != nullptr ? *makerSettings.element : loadMakerSettings();
}

juce::XmlElement& GlobalSettings::product()
{
    return productSettings.element != nullptr ? *productSettings.element : loadProductSettings();
}

bool GlobalSettings::getMakerBool (const juce::String& key, bool defaultValue)
{
    return maker().getBoolAttribute (key, defaultValue);
}

void GlobalSettings::setMakerBool (const juce::String& key, bool value)
{
    // Stored as 1 or 0, which getBoolAttribute() reads back, and kept in memory until
    // saveMakerSettings().
    maker().setAttribute (key, value ? 1 : 0);
}

double GlobalSettings::getProductDouble (const juce::String& key, double defaultValue)
{
    auto& element = product();

    if (! element.hasAttribute (key))
        return defaultValue;

    // A value that is not a finite number ("nan", "inf") counts as missing.
    const auto value = element.getDoubleAttribute (key, defaultValue);
    return std::isfinite (value) ? value : defaultValue;
}

void GlobalSettings::setProductDouble (const juce::String& key, double value)
{
    product().setAttribute (key, value);
}

bool GlobalSettings::getProductBool (const juce::String& key, bool defaultValue)
{
    return product().getBoolAttribute (key, defaultValue);
}

void GlobalSettings::setProductBool (const juce::String& key, bool value)
{
    product().setAttribute (key, value ? 1 : 0);
}

void GlobalSettings::saveMakerSettings()
{
    save (makerSettings, getMakerSettingsFile(), makerRootTag);
}

bool GlobalSettings::saveProductSettings()
{
    return save (productSettings, getProductSettingsFile(), getProductRootTag());
}
