// Feeds outside input to every reader of state text. The first byte picks the reader:
// 0 the host chunk (setStateInformation), 1 the clipboard paste, 2 a preset file
// (loadPresetFile); the rest is the input.
//
// Beyond crashes, hangs and sanitizer reports, it traps when processing is left
// suspended, a parameter leaves 0..1, the engine's output is not finite, refused
// input changed the state, or an applied state does not read back to itself.

#include "engine/StateXml.h"
#include "engine/TessaraAudioProcessor.h"
#include "services/GlobalSettings.h"
#include "services/ProductInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
constexpr int blockSize = 64;

struct Harness
{
    Harness()
    {
        // A data home of its own, and no notice download from the fuzzer.
        char pattern[] = "/tmp/tessara-fuzz-XXXXXX";
        const juce::File home (juce::String (::mkdtemp (pattern)));
        const auto dataHome = home.getChildFile (".local/share");
        dataHome.createDirectory();
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);

        GlobalSettings settings;
        settings.loadMakerSettings();
        settings.setMakerBool (ProductInfo::Keys::notificationsOn, false);
        settings.saveMakerSettings();

        processor = std::make_unique<TessaraAudioProcessor>();
        processor->prepareToPlay (44100.0, blockSize);

        auto io = TessaraAudioProcessor::StateIo::system();
        io.copyText = [this] (const juce::String& text) { clipboard = text; };
        io.pasteText = [this] { return clipboard; };
        processor->setStateIo (std::move (io));

        presetFile = settings.getPresetsFolder().getChildFile ("Fuzz/Input.vlp");
        presetFile.getParentDirectory().createDirectory();
    }

    juce::ScopedJuceInitialiser_GUI gui;
    std::unique_ptr<TessaraAudioProcessor> processor;
    juce::String clipboard;
    juce::File presetFile;
    juce::AudioBuffer<float> buffer { 2, blockSize };
};

void check (bool condition)
{
    if (! condition)
        __builtin_trap();
}

juce::String describe (TessaraAudioProcessor& p)
{
    return p.createStateXml()->toString() + p.getCurrentPresetName() + juce::String (p.getSaveCounter())
           + p.getParameterLockText();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Kept for the whole run; never destroyed, so no shutdown order to get wrong.
    static auto* harness = new Harness();

    if (size == 0)
        return 0;

    auto& processor = *harness->processor;
    const auto reader = data[0] % 3;
    const auto* input = data + 1;
    const auto inputSize = size - 1;
    const auto before = describe (processor);

    bool applied = false;

    switch (reader)
    {
        case 0:
        {
            const auto element = StateXml::fromBinary (input, inputSize);
            applied = element != nullptr && element->getTagName() == processor.getStateTag();
            processor.setStateInformation (input, (int) inputSize);
            break;
        }

        case 1:
            // The clipboard hands over whatever bytes another program put there.
            harness->clipboard = juce::String::fromUTF8 (reinterpret_cast<const char*> (input), (int) inputSize);
            applied = processor.pasteStateFromClipboard();
            break;

        default:
            harness->presetFile.replaceWithData (input, inputSize);
            applied = processor.loadPresetFile (harness->presetFile.getFullPathName());
            break;
    }

    check (! processor.isSuspended());

    for (int i = 0; i < ParameterIndex::count; ++i)
    {
        const auto v = processor.getParameterValue (i);
        check (v >= 0.0f && v <= 1.0f);
    }

    // Whatever the state, the engine runs on it and its output stays finite.
    auto& buffer = harness->buffer;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (ch, i, (i % 7 == 0) ? 0.5f : -0.1f);

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            check (std::isfinite (buffer.getSample (ch, i)));

    if (! applied)
    {
        check (describe (processor) == before);
        return 0;
    }

    // What was applied is a state that the plug-in writes and reads back unchanged.
    const auto written = processor.createStateXml();
    check (processor.applyStateXml (written.get(), false));
    check (processor.createStateXml()->toString() == written->toString());
    return 0;
}
