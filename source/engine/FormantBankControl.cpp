#include "engine/FormantBankControl.h"

#include "engine/TangentTerms.h"

#include <algorithm>
#include <cstring>

namespace
{
using simd::Doubles;
using simd::Floats;
using simd::Ints;
using Longs = decltype (Doubles {} < Doubles {}); // the masks of double comparisons

constexpr double pi = 3.141592653589793238;
constexpr Floats zeros {};
constexpr Floats ones { 1.0f, 1.0f, 1.0f, 1.0f };

Doubles select (Longs mask, Doubles whenSet, Doubles otherwise) noexcept
{
    return (Doubles) (((Longs) whenSet & mask) | ((Longs) otherwise & ~mask));
}

/** BandFilter::integratorGain lane by lane, for angles outside 0 .. pi / 2 (kept out of
    line: it never runs at a real sample rate). */
[[gnu::noinline]] Floats integratorGainsOneByOne (Floats frequency, Floats period) noexcept
{
    Floats gains;

    for (int lane = 0; lane < 4; ++lane)
        gains[lane] = BandFilter::integratorGain (frequency[lane], period[lane]);

    return gains;
}

/** BandFilter::integratorGain in every lane. */
Floats integratorGains (Floats frequency, Floats period) noexcept
{
    const Doubles halfPi { pi * 0.5, pi * 0.5 }, quarterPi { pi * 0.25, pi * 0.25 }, zero {};
    const auto angle = simd::toFloats ((2.0 * pi) * simd::lowHalf (frequency), (2.0 * pi) * simd::highHalf (frequency))
                       * period * 0.5f;
    const Doubles x[2] { simd::lowHalf (angle), simd::highHalf (angle) };

    // Outside 0 .. pi / 2 the scalar code turns to std::tan: so does every lane here.
    const auto inside = [&] (Doubles v) { return (v >= zero) & (v < halfPi); };
    const auto allInside = inside (x[0]) & inside (x[1]);

    if ((allInside[0] & allInside[1]) == 0)
        return integratorGainsOneByOne (frequency, period);

    // Above pi / 4, tan (x) = 1 / tan (pi / 2 - x): the same terms, divided the other way.
    Doubles gains[2];

    for (int half = 0; half < 2; ++half)
    {
        const auto reflect = x[half] > quarterPi;
        const TangentTerms<Doubles> terms (select (reflect, halfPi - x[half], x[half]));
        gains[half] =
            select (reflect, terms.denominator, terms.numerator) / select (reflect, terms.numerator, terms.denominator);
    }

    return simd::toFloats (gains[0], gains[1]);
}

/** The q of a resonance, as BandFilter computes it: 1 / (2 (1 - r)) in double precision. */
Floats qForResonance (Floats r) noexcept
{
    return simd::toFloats (1.0 / (2.0 * (1.0 - simd::lowHalf (r))), 1.0 / (2.0 * (1.0 - simd::highHalf (r))));
}

/** Lane 3 repeats formant 3, so that it only ever holds values the filters can have. */
constexpr int formantOfLane (int lane) noexcept
{
    return lane < FormantBankControl::numFormants ? lane : FormantBankControl::numFormants - 1;
}
} // namespace

//==============================================================================
void FormantBankControl::RampLanes::load (int lane, const LinearSmoother& ramp) noexcept
{
    current[lane] = ramp.current;
    target[lane] = ramp.target;
    step[lane] = ramp.step;
    countdown[lane] = ramp.countdown;
    steps[lane] = ramp.steps;
}

void FormantBankControl::RampLanes::store (int lane, LinearSmoother& ramp) const noexcept
{
    ramp.current = current[lane];
    ramp.target = target[lane];
    ramp.step = step[lane];
    ramp.countdown = countdown[lane];
    ramp.steps = steps[lane];
}

Ints FormantBankControl::RampLanes::isMoving() const noexcept
{
    return countdown > Ints {};
}

void FormantBankControl::RampLanes::setTargetValue (Floats value) noexcept
{
    // LinearSmoother::setTargetValue: nothing happens where the value is the target; a ramp
    // without steps takes its value at once.
    const Ints one { 1, 1, 1, 1 };
    const auto changed = value != target;
    const auto immediate = changed & (steps < one);
    const auto newStep = (value - current) / __builtin_convertvector(steps, Floats);

    target = simd::select (changed, value, target);
    countdown = simd::select (changed, steps, countdown);
    current = simd::select (immediate, value, current);
    step = simd::select (changed & ~immediate, newStep, step);
}

void FormantBankControl::RampLanes::setTargetValue (int formant, float value) noexcept
{
    // The other lanes are given their own target, which changes nothing.
    auto values = target;

    for (int lane = 0; lane < 4; ++lane)
        if (formantOfLane (lane) == formant)
            values[lane] = value;

    setTargetValue (values);
}

void FormantBankControl::RampLanes::setCurrentAndTargetValue (Floats value, Ints lanes) noexcept
{
    current = simd::select (lanes, value, current);
    target = simd::select (lanes, value, target);
    countdown = simd::select (lanes, Ints { -1, -1, -1, -1 }, countdown);
}

Floats FormantBankControl::RampLanes::getNextValue (Ints lanes) noexcept
{
    // LinearSmoother::getNextValue: an idle ramp gives its target; the last step of a ramp
    // lands exactly on the target.
    const Ints one { 1, 1, 1, 1 };
    const auto advancing = lanes & (countdown >= one);

    if (! simd::any (advancing))
        return target;

    countdown = simd::select (advancing, countdown - one, countdown);
    const auto ending = advancing & (countdown < one);
    current = simd::select (ending, target, simd::select (advancing, current + step, current));
    return simd::select (advancing & ~ending, current, target);
}

//==============================================================================
void FormantBankControl::load (const Sources& sources) noexcept
{
    for (int stage = 0; stage < numStages; ++stage)
    {
        auto& lanes = stages[stage];

        for (int lane = 0; lane < 4; ++lane)
        {
            const auto i = (size_t) (formantOfLane (lane) * 2 + stage);
            const auto& filter = sources.filters[i];

            lanes.frequencyRamp.load (lane, sources.frequencyRamps[i]);
            lanes.gainRamp.load (lane, sources.gainRamps[i]);
            lanes.delivered[lane] = sources.deliveredFrequencies[i];

            lanes.filterFrequencyRamp.load (lane, filter.frequencyRamp);
            lanes.resonanceRamp.load (lane, filter.resonanceRamp);
            lanes.filterGainRamp.load (lane, filter.gainRamp);
            lanes.frequency[lane] = filter.frequency;
            lanes.q[lane] = filter.q;
            lanes.gain[lane] = filter.gain;
            lanes.g[lane] = filter.g;
            lanes.damping[lane] = filter.damping;
            lanes.gainApplied[lane] = filter.gainApplied;
            lanes.maxFrequency[lane] = filter.maxFrequency;
            lanes.period[lane] = filter.period;
            lanes.coefficientFrequency[lane] = filter.coefficientFrequency;
            lanes.dampingQ[lane] = filter.dampingQ;
            lanes.notBandPass[lane] = filter.mode == BandFilter::bandPass ? 0 : -1;
        }
    }

    // (StageLanes holds nothing but vectors: no padding, so the bytes compare the numbers.)
    stagesAlike = std::memcmp (&stages[0], &stages[1], sizeof (StageLanes)) == 0;
}

void FormantBankControl::store (const Sources& sources) const noexcept
{
    for (int stage = 0; stage < numStages; ++stage)
    {
        const auto& lanes = getStage (stage);

        for (int lane = 0; lane < numFormants; ++lane)
        {
            const auto i = (size_t) (lane * 2 + stage);
            auto& filter = sources.filters[i];

            lanes.frequencyRamp.store (lane, sources.frequencyRamps[i]);
            lanes.gainRamp.store (lane, sources.gainRamps[i]);
            sources.deliveredFrequencies[i] = lanes.delivered[lane];

            lanes.filterFrequencyRamp.store (lane, filter.frequencyRamp);
            lanes.resonanceRamp.store (lane, filter.resonanceRamp);
            lanes.filterGainRamp.store (lane, filter.gainRamp);
            filter.frequency = lanes.frequency[lane];
            filter.q = lanes.q[lane];
            filter.gain = lanes.gain[lane];
            filter.g = lanes.g[lane];
            filter.damping = lanes.damping[lane];
            filter.gainApplied = lanes.gainApplied[lane];
            filter.coefficientFrequency = lanes.coefficientFrequency[lane];
            filter.dampingQ = lanes.dampingQ[lane];
        }
    }
}

void FormantBankControl::setFrequencyTargets (const float (&hz)[numFormants]) noexcept
{
    const Floats targets { hz[0], hz[1], hz[2], hz[2] };

    for (int stage = 0; stage < getNumComputedStages(); ++stage)
        stages[stage].frequencyRamp.setTargetValue (targets);
}

void FormantBankControl::setResonance (float resonance) noexcept
{
    // BandFilter::setResonance's limits, once for all filters.
    const auto r = resonance > 0.0f ? std::min (resonance, 1.0f) : 0.0f;

    for (int stage = 0; stage < getNumComputedStages(); ++stage)
        stages[stage].resonanceRamp.setTargetValue (Floats { r, r, r, r });
}

void FormantBankControl::setGainTarget (int formant, float gain) noexcept
{
    for (int stage = 0; stage < getNumComputedStages(); ++stage)
        stages[stage].gainRamp.setTargetValue (formant, gain);
}

void FormantBankControl::setRampSteps (int32_t steps) noexcept
{
    const Ints lanes { steps, steps, steps, steps };

    for (int stage = 0; stage < getNumComputedStages(); ++stage)
    {
        stages[stage].frequencyRamp.steps = lanes;
        stages[stage].gainRamp.steps = lanes;
    }
}

void FormantBankControl::fillRestingControl (const float (&levels)[numFormants],
                                             FormantBankKernel::SampleControl& control) const noexcept
{
    for (int stage = 0; stage < numStages; ++stage)
    {
        const auto& lanes = getStage (stage);

        for (int formant = 0; formant < numFormants; ++formant)
            control[(size_t) stage].set (formant,
                                         lanes.g[formant],
                                         lanes.gainRamp.target[formant],
                                         lanes.damping[formant],
                                         levels[formant]);
    }
}

void FormantBankControl::advance (const float (&levels)[numStages][numFormants],
                                  FormantBankKernel::SampleControl& control) noexcept
{
    const Floats first { levels[0][0], levels[0][1], levels[0][2], 0.0f };
    const Floats second { levels[1][0], levels[1][1], levels[1][2], 0.0f };

    if (stagesAlike)
    {
        // Twins stay twins as long as each filter of stage 1 advances exactly when its
        // stage-0 twin does.
        if (! simd::any ((first > zeros) ^ (second > zeros)))
        {
            stages[0].advance (first, control[0]);
            control[1] = control[0];
            simd::store (control[1].level, second);
            return;
        }

        stages[1] = stages[0];
        stagesAlike = false;
    }

    stages[0].advance (first, control[0]);
    stages[1].advance (second, control[1]);
}

int FormantBankControl::getBusyFormants() const noexcept
{
    Ints busy {};

    for (int stage = 0; stage < getNumComputedStages(); ++stage)
    {
        const auto& s = stages[stage];
        busy |= s.frequencyRamp.isMoving() | (s.frequencyRamp.target != s.delivered) | s.gainRamp.isMoving()
                | s.filterFrequencyRamp.isMoving() | s.resonanceRamp.isMoving() | s.filterGainRamp.isMoving()
                | s.notBandPass;
    }

    auto bits = 0;

    for (int formant = 0; formant < numFormants; ++formant)
        if (busy[formant] != 0)
            bits |= 1 << formant;

    return bits;
}

//==============================================================================
void FormantBankControl::StageLanes::advance (Floats level, FormantBankKernel::StageControl& control) noexcept
{
    const auto on = level > zeros;

    // The formant frequency ramp delivers to BandFilter::setFrequency (jlimit (1, maximum,
    // value)); both limits are applied as the scalar code applies them, one after the other.
    const auto delivering = on & (frequencyRamp.isMoving() | (frequencyRamp.target != delivered));
    delivered = simd::select (delivering, frequencyRamp.getNextValue (delivering), delivered);
    const auto limited =
        simd::select (delivered < ones, ones, simd::select (maxFrequency < delivered, maxFrequency, delivered));
    const auto hz = simd::select (limited >= ones, simd::select (maxFrequency < limited, maxFrequency, limited), ones);
    filterFrequencyRamp.setCurrentAndTargetValue (hz, delivering);
    frequency = simd::select (delivering, hz, frequency);

    const auto formantGain = gainRamp.getNextValue (on);

    // BandFilter::advanceRamps: the filter's ramps step where any of them moves; the
    // frequency and gain of a ramp at rest are its target.
    const auto stepping = on & (filterFrequencyRamp.isMoving() | resonanceRamp.isMoving() | filterGainRamp.isMoving());
    frequency = simd::select (stepping, filterFrequencyRamp.getNextValue (stepping), frequency);
    q = simd::select (stepping, qForResonance (resonanceRamp.getNextValue (stepping)), q);
    gain = simd::select (stepping, filterGainRamp.getNextValue (stepping), gain);

    // setFrequency and advanceRamps each end with updateCoefficients. For a filter that did
    // both, one update at the end gives the same: the second update finds the frequency of
    // the first, and it replaces the first's gain and damping with those of the new q.
    updateCoefficients (delivering | stepping);

    simd::store (control.g, g);
    simd::store (control.gain, formantGain);
    simd::store (control.damping, damping);
    simd::store (control.level, level);
}

void FormantBankControl::StageLanes::updateCoefficients (Ints lanes) noexcept
{
    // BandFilter::updateCoefficients: g only where the frequency changed, damping only where q did.
    const auto newFrequency = lanes & (frequency != coefficientFrequency);

    if (simd::any (newFrequency))
    {
        g = simd::select (newFrequency, integratorGains (frequency, period), g);
        coefficientFrequency = simd::select (newFrequency, frequency, coefficientFrequency);
    }

    gainApplied = simd::select (lanes, gain, gainApplied);

    const auto newQ = lanes & (q != dampingQ);
    damping = simd::select (newQ, ones / (q + q), damping);
    dampingQ = simd::select (newQ, q, dampingQ);
}
