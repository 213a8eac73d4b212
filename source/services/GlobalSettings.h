#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/**
    The data folders and the two global settings files: the maker-wide "Velmora.vls"
    and the per-product "Tessara.vls". Each owner holds its own instance with its own
    lazily loaded copy of both files; a writer reloads, sets and saves.

    Other instances, in this process or another, may save the same file between this
    instance's load and its save. A save therefore takes the file's lock, reads the file
    again and applies to it only what this instance changed since it loaded, so that no
    instance's change is lost to another's unrelated one.
*/
class GlobalSettings
{
public:
    GlobalSettings();

    juce::File getRootFolder() const;
    juce::File getSettingsFolder() const;
    juce::File getTempFolder() const;
    juce::File getNewsCacheFile() const;
    juce::File getPresetsFolder() const;

    juce::File getMakerSettingsFile() const;
    juce::File getProductSettingsFile() const;

    juce::XmlElement& loadMakerSettings();
    juce::XmlElement& loadProductSettings();

    bool getMakerBool (const juce::String& key, bool defaultValue);
    void setMakerBool (const juce::String& key, bool value);

    double getProductDouble (const juce::String& key, double defaultValue);
    void setProductDouble (const juce::String& key, double value);
    bool getProductBool (const juce::String& key, bool defaultValue);
    void setProductBool (const juce::String& key, bool value);

    void saveMakerSettings();
    bool saveProductSettings();

    const juce::String& getProductName() const noexcept { return productName; }
    const juce::String& getMakerName() const noexcept { return makerName; }

    /** A folder to use for a path: a link is followed to its target, a missing folder is created. */
    static juce::File resolveFolder (const juce::File& f);

    /** A copy of the element's tag and attributes, the attributes sorted by name ignoring case. */
    static std::unique_ptr<juce::XmlElement> sortXmlAttributes (const juce::XmlElement& element);

    static inline const juce::String makerFileName { "Velmora.vls" };
    static inline const juce::String makerRootTag { "VELMORA_GLOBAL_SETTINGS" };

private:
    /** One settings file: the element the owner reads and changes, and the attributes it
        had when it was last loaded or saved, against which a save finds the changes. */
    struct Settings
    {
        std::unique_ptr<juce::XmlElement> element, asLoaded;
    };

    static std::unique_ptr<juce::XmlElement> loadFile (const juce::File& file, const juce::String& rootTag);
    static juce::XmlElement& load (Settings& settings, const juce::File& file, const juce::String& rootTag);
    static bool save (Settings& settings, const juce::File& file, const juce::String& rootTag);
    juce::File subFolder (const juce::File& parent, const char* piece) const;

    juce::XmlElement& maker();
    juce::XmlElement& product();
    juce::String getProductRootTag() const { return productName + "_GLOBAL_SETTINGS"; }

    juce::String productName, makerName;
    Settings productSettings, makerSettings;

    JUCE_DECLARE_NON_COPYABLE (GlobalSettings)
};
