#include "services/PluginNotifications.h"

namespace corvel
{
PluginNotifications::PluginNotifications (const juce::String& name) : productName (name)
{
}

PluginNotifications::~PluginNotifications() = default;

void PluginNotifications::checkForNotifications()
{
}
} // namespace corvel
