#pragma once

// Shared helpers of the state, preset and snapshot tests.

#include "engine/TessaraAudioProcessor.h"

#include <initializer_list>
#include <utility>

namespace StateTestSupport
{
/** Sets every parameter to a value that is no default: parameter i gets (i + 1) / 41,
    the switches (Soft Clip, Bypass) the opposite of their default. */
inline void setDistinctValues (TessaraAudioProcessor& processor)
{
    for (int i = 0; i < ParameterIndex::count; ++i)
    {
        auto& p = processor.getParameterAt (i);
        const auto isSwitch = i == ParameterIndex::softClip || i == ParameterIndex::bypass;
        p.setValueNotifyingHost (isSwitch ? 1.0f - p.getDefaultValue() : static_cast<float> (i + 1) / 41.0f);
    }
}

/** Everything a state load may change, as one text to compare before and after. */
inline juce::String describeState (TessaraAudioProcessor& processor)
{
    juce::String text = processor.createStateXml()->toString();
    text << "\nPreset=" << processor.getCurrentPresetName() << "\nCounter=" << processor.getSaveCounter()
         << "\nLocks=" << processor.getParameterLockText();

    const juce::ScopedLock sl (processor.getCallbackLock());
    const auto snapshot = processor.getEditorSnapshot();
    text << "\nNames=" << snapshot.customVowelNames.joinIntoString (",");
    return text;
}

/** A state element with the given attributes. */
inline std::unique_ptr<juce::XmlElement>
makeState (std::initializer_list<std::pair<const char*, const char*>> attributes, const char* tag = "Tessara_SETTINGS")
{
    auto e = std::make_unique<juce::XmlElement> (tag);

    for (const auto& [name, value] : attributes)
        e->setAttribute (name, value);

    return e;
}

/** A host chunk in the framework's binary XML wrapper around the given text. */
inline juce::MemoryBlock chunkForText (const juce::String& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getNumBytesAsUTF8() + 1);
    out << text;
    out.writeByte (0);
    return out.getMemoryBlock();
}

/** A processor whose clipboard is a string of the test's own. */
struct FakeClipboard
{
    juce::String text;

    void install (TessaraAudioProcessor& processor)
    {
        auto io = TessaraAudioProcessor::StateIo::system();
        io.copyText = [this] (const juce::String& t) { text = t; };
        io.pasteText = [this] { return text; };
        processor.setStateIo (std::move (io));
    }
};
} // namespace StateTestSupport
