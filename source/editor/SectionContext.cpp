/*
 * Gives the sections their parameters and images, and refreshes the shared engine snapshot under
 * the processor's callback lock, either waiting for the lock or giving up at once.
 */
#include "editor/SectionContext.h"

#include "engine/TessaraAudioProcessor.h"

#include <BinaryData.h>

SectionContext::SectionContext (TessaraAudioProcessor& p, juce::Component& w, juce::ActionListener& l)
    : processor (p)
    , window (w)
    , lockListener (l)
{
}

void SectionContext::loadImages()
{
    const auto load = [] (const void* data, int size) { return juce::ImageCache::getFromMemory (data, size); };

    knobStripA = load (BinaryData::knob_strip_a_png, BinaryData::knob_strip_a_pngSize);
    knobStripB = load (BinaryData::knob_strip_b_png, BinaryData::knob_strip_b_pngSize);
    powerOffImage = load (BinaryData::power_off_png, BinaryData::power_off_pngSize);
    powerOnImage = load (BinaryData::power_on_png, BinaryData::power_on_pngSize);
}

juce::AudioProcessorParameter& SectionContext::parameter (int index) const
{
    return processor.getParameterAt (index);
}

void SectionContext::takeSnapshot()
{
    const juce::ScopedLock sl (processor.getCallbackLock());
    snapshot = processor.getEditorSnapshot();
}

bool SectionContext::tryTakeSnapshot()
{
    const juce::ScopedTryLock sl (processor.getCallbackLock());

    // The old snapshot stays the basis of the next comparison, so a change missed here still shows
    // up in a later call that gets the lock.
    if (! sl.isLocked())
        return false;

    auto fresh = processor.getEditorSnapshot();
    // Compared before the move below replaces the old snapshot. Differences in other fields are
    // stored as well but do not make the result true.
    const auto changed = fresh.voiceType != snapshot.voiceType || fresh.vowelCount != snapshot.vowelCount
                         || fresh.vowelNames != snapshot.vowelNames || fresh.vowelMap != snapshot.vowelMap;
    snapshot = std::move (fresh);
    return changed;
}
