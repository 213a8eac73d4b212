#pragma once

// Loading the built Tessara.vst3 through JUCE's VST3 hosting, as a DAW would.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace HostedPlugin
{
/** The bundle folder: .../Tessara.vst3 (the library lies in Contents/x86_64-linux). */
inline juce::File getBundle()
{
    return juce::File (TESSARA_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
}

/** The plug-in's description, as a host's scan finds it; empty when the scan fails. */
inline std::unique_ptr<juce::PluginDescription> describe()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, getBundle().getFullPathName());

    if (found.isEmpty())
        return nullptr;

    return std::make_unique<juce::PluginDescription> (*found.getFirst());
}

/** A new instance of the plug-in, prepared for the given rate and block size. */
inline std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate = 48000.0, int blockSize = 512)
{
    auto description = describe();

    if (description == nullptr)
        return nullptr;

    juce::VST3PluginFormat format;
    juce::String error;
    return format.createInstanceFromDescription (*description, sampleRate, blockSize, error);
}
} // namespace HostedPlugin
