#include "engine/CorvelProcessor.h"

CorvelProcessor::CorvelProcessor()
{
    prepareCrossfade (44100.0, initialCrossfadeMs);
}

CorvelProcessor::~CorvelProcessor() = default;

void CorvelProcessor::prepareCrossfade (double sampleRate, double milliseconds) noexcept
{
    for (auto* ramp : { &wetFadeIn, &dryFadeIn, &wetFadeOut, &dryFadeOut })
        ramp->prepare (sampleRate, milliseconds);
}

void CorvelProcessor::setBypassed (bool shouldBypass)
{
    bypassed = shouldBypass;

    if (shouldBypass == crossfadeBypassed)
        return;

    crossfadeBypassed = shouldBypass;
    fullyBypassed = false;

    // The new pair starts from the gains the old pair has reached: from a finished fade
    // that is 1 and 0 (a fresh crossfade); turning round mid-fade continues without a jump.
    if (shouldBypass)
    {
        wetFadeOut.reverseFrom (wetFadeIn.getEffectiveGain());
        dryFadeIn.reverseFrom (dryFadeOut.getEffectiveGain());
    }
    else
    {
        wetFadeIn.reverseFrom (wetFadeOut.getEffectiveGain());
        dryFadeOut.reverseFrom (dryFadeIn.getEffectiveGain());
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
    parameterLocks = names;
    parameterLockText = names.joinIntoString ("|");
}
