// A host's first look at Tessara: identity, parameters and bus layouts through VST3.

#include "host/HostedPlugin.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/format_types/VST3_SDK/pluginterfaces/base/ipluginbase.h>

#include <dlfcn.h>

// Checks what a VST3 host learns about the plug-in without playing audio: the scan of the bundle,
// the module's factory, the parameter list, the bus layouts and the editor. The tests share no
// fixture; each scans, opens or loads the plug-in again for itself. The factory test calls the
// library's exported functions directly, while the others go through JUCE's hosting classes.
// Instances come from HostedPlugin::load(), which returns null when the scan finds nothing, hence
// the null checks before use.
TEST (HostTest, ScanFindsOneEffectWithItsIdentity)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, HostedPlugin::getBundle().getFullPathName());

    ASSERT_EQ (found.size(), 1) << HostedPlugin::getBundle().getFullPathName();
    const auto& d = *found.getFirst();

    EXPECT_EQ (d.name, "Tessara");
    EXPECT_EQ (d.manufacturerName, "Velmora");
    EXPECT_EQ (d.version, TESSARA_PROJECT_VERSION);
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_FALSE (d.isInstrument);
    EXPECT_TRUE (d.category.contains ("Fx"));
    EXPECT_TRUE (d.category.contains ("Filter"));
    EXPECT_TRUE (d.category.contains ("Modulation"));
    EXPECT_EQ (d.numInputChannels, 2);
    EXPECT_EQ (d.numOutputChannels, 2);
}

TEST (HostTest, FactoryGivesTheMakersAddresses)
{
    // As a host reads the module before it lists its classes.
    const auto library = HostedPlugin::getBundle().getChildFile ("Contents/x86_64-linux/Tessara.so");
    // RTLD_NOW resolves undefined functions at load, so a missing one fails here with a dlerror()
    // text and not in a later call. RTLD_LOCAL keeps the library's symbols out of the lookup for
    // libraries loaded afterwards.
    auto* handle = ::dlopen (library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (handle, nullptr) << ::dlerror();

    using ModuleEntry = bool (*) (void*);
    using ModuleExit = bool (*)();
    using GetFactory = Steinberg::IPluginFactory* (*) ();
    const auto entry = reinterpret_cast<ModuleEntry> (::dlsym (handle, "ModuleEntry"));
    const auto exit = reinterpret_cast<ModuleExit> (::dlsym (handle, "ModuleExit"));
    const auto getFactory = reinterpret_cast<GetFactory> (::dlsym (handle, "GetPluginFactory"));
    ASSERT_TRUE (entry != nullptr && exit != nullptr && getFactory != nullptr);
    // The module is entered before its factory is asked for, and on Linux the entry function takes
    // the dlopen() handle. The way out is the reverse: release the factory, call the exit
    // function, then unload, since the first two run code inside the library.
    ASSERT_TRUE (entry (handle));

    auto* factory = getFactory();
    ASSERT_NE (factory, nullptr);
    Steinberg::PFactoryInfo info;
    EXPECT_EQ (factory->getFactoryInfo (&info), Steinberg::kResultOk);
    EXPECT_STREQ (info.vendor, "Velmora");
    EXPECT_STREQ (info.url, "https://www.velmora.com");
    EXPECT_STREQ (info.email, "support@velmora.com");
    factory->release();

    exit();
    ::dlclose (handle);
}

TEST (HostTest, ShowsThirtyNineParametersWithNamesAndDefaults)
{
    auto plugin = HostedPlugin::load();
    ASSERT_NE (plugin, nullptr);

    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_EQ (plugin->getName(), "Tessara");

    const auto& parameters = plugin->getParameters();
    ASSERT_EQ (parameters.size(), 39); // no extra host bypass: the plug-in's own "Bypass" serves

    struct Row
    {
        int index;
        const char* name;
        float defaultValue;
        const char* defaultText;
    };

    // Values are normalised to 0 to 1 and paired with the text shown for them: index 32 rests at
    // 0.5 and reads 0.0dB. The rows are a sample; the other names are only checked for being
    // distinct.
    const Row rows[] = {
        { 0, "Drift Amount", 0.5f, "50%" },
        { 1, "Drift Range", 0.5f, "500Hz" },
        { 9, "Emphasis", 1.0f, "100%" },
        { 10, "Formant 1 Gain", 0.675f, "0.0dB" },
        { 22, "Vowel", 0.5f, "2" },
        { 23, "Vowel Amount", 0.5f, "6" },
        { 27, "Vowel LFO Wave", 0.5f, "clockwise loop" },
        { 30, "Genre", 0.0f, "Male" },
        { 32, "Gain", 0.5f, "0.0dB" },
        { 34, "Bypass", 0.0f, "on" },
        { 35, "Stereo Width", 0.5f, "off" },
        { 38, "Soft Clip", 1.0f, "On" },
    };

    for (const auto& row : rows)
    {
        auto* p = parameters[row.index];
        SCOPED_TRACE (row.name);
        EXPECT_EQ (p->getName (100), row.name);
        EXPECT_NEAR (p->getDefaultValue(), row.defaultValue, 1.0e-6f);
        // A fresh instance has to sit at its defaults, so the current value is held to the same
        // number.
        EXPECT_NEAR (p->getValue(), row.defaultValue, 1.0e-6f);
        EXPECT_EQ (p->getCurrentValueAsText(), row.defaultText);
        EXPECT_TRUE (p->isAutomatable());
    }

    juce::StringArray names;

    for (auto* p : parameters)
        names.add (p->getName (100));

    EXPECT_EQ (names.size(), 39);
    // With false the comparison is case-sensitive, so only exact repeats are dropped; a count
    // still at 39 means no two names are equal.
    names.removeDuplicates (false);
    EXPECT_EQ (names.size(), 39);
}

TEST (HostTest, AcceptsMonoAndStereoLayoutsOnly)
{
    auto plugin = HostedPlugin::load();
    ASSERT_NE (plugin, nullptr);

    struct Case
    {
        juce::AudioChannelSet in, out;
        bool supported;
    };

    // Mono may widen to stereo, but stereo into mono is refused, and so is 5.1 even with matching
    // sides.
    const Case cases[] = {
        { juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono(), true },
        { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), true },
        { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true },
        { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(), false },
        { juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create5point1(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), c.supported)
            << c.in.getDescription() << " to " << c.out.getDescription();
    }
}

TEST (HostTest, OpensAnEditor)
{
    auto plugin = HostedPlugin::load();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());

    // The caller owns the editor; declared after the plug-in, it is destroyed first, while its
    // processor still exists.
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);

    // A fresh user opens the main window at its design size.
    EXPECT_EQ (editor->getWidth(), 1100);
    EXPECT_EQ (editor->getHeight(), 600);
}
