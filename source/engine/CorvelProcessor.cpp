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

    if (shouldBypass)
    {
        wetFadeOut.restart();
        dryFadeIn.restart();
    }
    else
    {
        wetFadeIn.restart();
        dryFadeOut.restart();
    }
}

void CorvelProcessor::setParameterLocks (const juce::StringArray& names)
{
    parameterLocks = names;
    parameterLockText = names.joinIntoString ("|");
}
