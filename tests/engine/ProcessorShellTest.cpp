/*
 * Checks what a host sees of the processor apart from its sound: identity, programs, channel
 * layouts, the settings read at construction and the factory function. The settings tests write
 * their files first and create the processor afterwards, because its constructor is where they are
 * read. Tests that change the processor or the settings create their own objects for it.
 */
#include "engine/TessaraAudioProcessor.h"
#include "services/GlobalSettings.h"
#include "services/ProductInfo.h"

#include <gtest/gtest.h>

TEST (ProcessorShell, IdentityAndPrograms)
{
    TessaraAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "Tessara");
    // Has to agree with the table of names and defaults in the parameter tests, which holds one
    // row for each of the 39.
    EXPECT_EQ (processor.getParameters().size(), 39);
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());

    EXPECT_EQ (processor.getNumPrograms(), 1);
    // There is a single program, so choosing another index is ignored and any index gives the same
    // name. JUCE advises against reporting zero programs, since some hosts cope badly with that.
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getProgramName (5), "Default");

    // The host's bypass switch drives the plug-in's own "Bypass" parameter.
    ASSERT_NE (processor.getBypassParameter(), nullptr);
    EXPECT_EQ (processor.getBypassParameter()->getName (100), "Bypass");
    EXPECT_EQ (processor.getCurrentPresetName(), "(Init)");
}

TEST (ProcessorShell, AcceptsOnlyMonoAndStereoLayouts)
{
    struct Case
    {
        int ins, outs;
        bool supported;
    };

    // Mono may be widened to stereo, but stereo is not folded down to mono, and both an input and
    // an output are required.
    const Case cases[] = { { 1, 1, true },  { 1, 2, true },  { 2, 2, true },  { 2, 1, false },
                           { 0, 2, false }, { 2, 0, false }, { 0, 0, false }, { 6, 6, false } };

    TessaraAudioProcessor processor;

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;

        // With no channels the bus is left out altogether. JUCE's check compares the number of
        // buses before it asks the processor about their channels.
        if (c.ins > 0)
            layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (c.ins));

        if (c.outs > 0)
            layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (c.outs));

        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.supported) << c.ins << " in, " << c.outs << " out";
    }
}

TEST (ProcessorShell, ReadsAndClampsGlobalSettings)
{
    struct Case
    {
        const char* windowSize;
        const char* brightness;
        double expectedScale;
        float expectedBrightness;
    };

    // The window scale is kept within 0.5 to 2.0 and the brightness within -0.5 to 0.5: 3.7
    // becomes 2.0 and -0.8 becomes -0.5. The attributes are texts, so "nan" and "inf" can reach
    // the parser; they fall back to 1.0 and 0.0 instead of going to a limit.
    const Case cases[] = {
        { "3.7", "-0.8", 2.0, -0.5f },
        { "0.1", "0.25", 0.5, 0.25f },
        { "1.5", "1", 1.5, 0.5f },
        { "nan", "inf", 1.0, 0.0f }, // not a finite number: the default applies
    };

    for (const auto& c : cases)
    {
        GlobalSettings settings;
        auto& product = settings.loadProductSettings();
        product.setAttribute (ProductInfo::Keys::windowSize, c.windowSize);
        product.setAttribute (ProductInfo::Keys::brightness, c.brightness);
        // Has to succeed before the processor is created, since the constructor reads the saved
        // file and not this object.
        ASSERT_TRUE (settings.saveProductSettings());

        TessaraAudioProcessor processor;
        EXPECT_DOUBLE_EQ (processor.getDesignScale(), c.expectedScale) << c.windowSize;
        EXPECT_FLOAT_EQ (processor.getBrightness(), c.expectedBrightness) << c.brightness;
    }
}

TEST (ProcessorShell, ReadsMakerWideFlags)
{
    {
        GlobalSettings settings;
        // The existing settings are loaded first, then one flag is changed and the result saved.
        settings.loadMakerSettings();
        settings.setMakerBool (ProductInfo::Keys::swapMouseButtons, true);
        settings.saveMakerSettings();
    }

    TessaraAudioProcessor processor;
    EXPECT_TRUE (processor.getSwapMouseButtons());
    // The flags that were not written keep their defaults, which differ: this one is off and the
    // dot tail is on.
    EXPECT_FALSE (processor.getAccelerateGui());
    EXPECT_TRUE (processor.getShowDotTail());
}

TEST (ProcessorShell, FactoryCreatesIndependentInstances)
{
    // createPluginFilter hands over a raw pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<juce::AudioProcessor> first (createPluginFilter());
    std::unique_ptr<juce::AudioProcessor> second (createPluginFilter());

    ASSERT_NE (dynamic_cast<TessaraAudioProcessor*> (first.get()), nullptr);
    // Changes one instance only. If the two shared parameters, the second would no longer show its
    // default of 0.5.
    first->getParameters()[ParameterIndex::mix]->setValue (0.9f);
    EXPECT_FLOAT_EQ (second->getParameters()[ParameterIndex::mix]->getValue(), 0.5f);
}
