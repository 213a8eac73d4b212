// Saving and restoring Tessara through a VST3 host, as a DAW does with its projects.

#include "host/HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

std::unique_ptr<juce::AudioPluginInstance> loadPrepared()
{
    auto plugin = HostedPlugin::load (sampleRate, blockSize);

    if (plugin != nullptr)
        plugin->prepareToPlay (sampleRate, blockSize);

    return plugin;
}

/** Runs one block of a test signal and returns the output's peak level. */
float processBlock (juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> buffer (2, blockSize);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (ch, i, 0.5f * std::sin ((float) i * 0.07f * (float) (ch + 1)));

    juce::MidiBuffer midi;
    plugin.processBlock (buffer, midi);
    return buffer.getMagnitude (0, blockSize);
}

juce::MemoryBlock saveState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}

/** The plug-in's own state element inside a host's saved state. */
std::unique_ptr<juce::XmlElement> pluginStateElement (const juce::MemoryBlock& hostState)
{
    const auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());

    if (head == nullptr || head->getChildByName ("IComponent") == nullptr)
        return nullptr;

    juce::MemoryBlock component;

    if (! component.fromBase64Encoding (head->getChildByName ("IComponent")->getAllSubText()))
        return nullptr;

    return juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
}

float distinctValue (int index)
{
    return index == 38 ? 0.0f : static_cast<float> (index + 1) / 41.0f; // "Soft Clip" off
}
} // namespace

TEST (HostStateTest, StateSavedFromOneInstanceRestoresIntoAnother)
{
    auto source = loadPrepared();
    ASSERT_NE (source, nullptr);

    const auto& sourceParameters = source->getParameters();
    ASSERT_EQ (sourceParameters.size(), 39);

    for (int i = 0; i < sourceParameters.size(); ++i)
        if (i != 34) // leave "Bypass" off, so that the audio check below hears the effect
            sourceParameters[i]->setValueNotifyingHost (distinctValue (i));

    processBlock (*source);
    const auto state = saveState (*source);

    const auto saved = pluginStateElement (state);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getTagName(), "Tessara_SETTINGS");
    EXPECT_EQ (saved->getStringAttribute ("Preset"), "(Init)");
    EXPECT_GE (saved->getIntAttribute ("Parameter"), 1); // counts every save the host asks for
    EXPECT_NEAR (saved->getDoubleAttribute ("Mix"), distinctValue (33), 1.0e-6);

    auto target = loadPrepared();
    ASSERT_NE (target, nullptr);
    target->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_GT (processBlock (*target), 0.0f);

    const auto& targetParameters = target->getParameters();

    for (int i = 0; i < targetParameters.size(); ++i)
        EXPECT_NEAR (targetParameters[i]->getValue(), sourceParameters[i]->getValue(), 1.0e-6f)
            << targetParameters[i]->getName (100);

    // The restored instance carries the same state on; its save counter counts on
    // from the restored value, past what a fresh instance's first save shows.
    const auto again = pluginStateElement (saveState (*target));
    ASSERT_NE (again, nullptr);
    EXPECT_GT (again->getIntAttribute ("Parameter"), saved->getIntAttribute ("Parameter"));

    for (int i = 0; i < saved->getNumAttributes(); ++i)
        if (saved->getAttributeName (i) != "Parameter")
            EXPECT_EQ (again->getAttributeValue (i), saved->getAttributeValue (i)) << saved->getAttributeName (i);
}

TEST (HostStateTest, ForeignStateChangesNothingAndKeepsTheAudioRunning)
{
    auto plugin = loadPrepared();
    ASSERT_NE (plugin, nullptr);

    auto* mix = plugin->getParameters()[33];
    mix->setValueNotifyingHost (0.25f);
    processBlock (*plugin);

    // A host state whose component data is no state element of ours.
    juce::XmlElement foreign ("VST3PluginState");
    juce::MemoryBlock junk;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("Other_SETTINGS"), junk);
    foreign.createNewChildElement ("IComponent")->addTextElement (junk.toBase64Encoding());
    juce::MemoryBlock foreignState;
    juce::AudioProcessor::copyXmlToBinary (foreign, foreignState);

    const char randomBytes[] = "\x56\x43\x32\x21\x40\x00\x00\x00 not a state at all";

    for (const auto& block : { foreignState, juce::MemoryBlock (randomBytes, sizeof (randomBytes)) })
    {
        plugin->setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_GT (processBlock (*plugin), 0.0f); // processing is not left suspended
        EXPECT_NEAR (mix->getValue(), 0.25f, 1.0e-6f);
    }
}
