/*
 * Keeps the bypass crossfade, the usable audio format, the save count and the parameter locks. A
 * bypass request only picks the pair of ramps to run and their starting gains; the audio path
 * moves the fade along and marks its end.
 */
#include "engine/CorvelProcessor.h"

#include <limits>

CorvelProcessor::CorvelProcessor()
{
    // Gives the ramps a usable length before a real format is known.
    prepareCrossfade (44100.0, initialCrossfadeMs);
}

CorvelProcessor::~CorvelProcessor() = default;

void CorvelProcessor::prepareCrossfade (double sampleRate, double milliseconds) noexcept
{
    auto& c = crossfade;

    for (auto* ramp : { &c.wetFadeIn, &c.dryFadeIn, &c.wetFadeOut, &c.dryFadeOut })
        ramp->prepare (sampleRate, milliseconds);
}

void CorvelProcessor::setCurrentFormat (double newSampleRate, int newBlockSize) noexcept
{
    // A rate of zero, below zero or NaN fails the comparison and becomes 44100.
    currentSampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    currentBlockSize = newBlockSize >= 1 ? newBlockSize : 256;
}

int CorvelProcessor::countSave() noexcept
{
    saveCounter = saveCounter < std::numeric_limits<int>::max() ? saveCounter + 1 : saveCounter;
    return saveCounter;
}

void CorvelProcessor::setBypassed (bool shouldBypass)
{
    bypassed = shouldBypass;

    auto& c = crossfade;

    if (shouldBypass == c.bypassed)
        return;

    c.bypassed = shouldBypass;
    // Cleared on entering bypass too, because the new fade has yet to finish.
    c.fullyBypassed = false;

    // The new pair starts from the gains the old pair has reached: from a finished fade
    // that is 1 and 0 (a fresh crossfade); turning round mid-fade continues without a jump.
    if (shouldBypass)
    {
        c.wetFadeOut.reverseFrom (c.wetFadeIn.getEffectiveGain());
        c.dryFadeIn.reverseFrom (c.dryFadeOut.getEffectiveGain());
    }
    else
    {
        c.wetFadeIn.reverseFrom (c.wetFadeOut.getEffectiveGain());
        c.dryFadeOut.reverseFrom (c.dryFadeIn.getEffectiveGain());
    }
}

juce::StringArray CorvelProcessor::getParameterLocks() const
{
    const juce::ScopedLock sl (getCallbackLock());
    return parameterLocks;
}

juce::String CorvelProcessor::getParameterLockText() const
{
    const juce::ScopedLock sl (getCallbackLock());
    return parameterLockText;
}

void CorvelProcessor::setParameterLocks (const juce::StringArray& names)
{
    const juce::ScopedLock sl (getCallbackLock());
    // The list and its joined text change under one lock, so a reader that holds it finds them in
    // step.
    parameterLocks = names;
    parameterLockText = names.joinIntoString ("|");
}
