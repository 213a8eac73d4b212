#pragma once

#include "services/GlobalSettings.h"

#include <juce_core/juce_core.h>

namespace corvel
{
/** The update-notice service: checks the maker's notice feed once per processor. */
class PluginNotifications
{
public:
    explicit PluginNotifications (const juce::String& productName);
    ~PluginNotifications();

    /** Parses a fresh cache at once and starts the one download, unless notifications are off. */
    void checkForNotifications();

private:
    juce::String productName;
    GlobalSettings settings;

    JUCE_DECLARE_NON_COPYABLE (PluginNotifications)
};
} // namespace corvel
