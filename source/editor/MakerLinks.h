#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** The maker's web addresses that the editor opens, and how it opens them. */
namespace MakerLinks
{
/** The web site, as the maker menu shows it and as it is opened. */
inline constexpr const char* websiteText = "www.velmora.com";
inline constexpr const char* website = "https://www.velmora.com";

inline constexpr const char* discord = "https://discord.gg/velmora";
inline constexpr const char* instagram = "https://www.instagram.com/velmora";
inline constexpr const char* bluesky = "https://bsky.app/profile/velmora.com";
inline constexpr const char* facebook = "https://www.facebook.com/velmora";
inline constexpr const char* youtube = "https://www.youtube.com/@velmora";

/** Opens one address; the editor's default hands it to the system's web browser. */
using Opener = std::function<void (const juce::String& address)>;

inline void openInDefaultBrowser (const juce::String& address)
{
    juce::URL (address).launchInDefaultBrowser();
}
} // namespace MakerLinks
