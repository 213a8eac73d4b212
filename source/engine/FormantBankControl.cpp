#include "engine/FormantBankControl.h"

#include "engine/TangentTerms.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

namespace
{
using simd::Doubles;
using simd::Doubles4;
using simd::Floats;
using simd::Ints;

constexpr double pi = 3.141592653589793238;
constexpr Floats zeros {};
constexpr Floats ones { 1.0f, 1.0f, 1.0f, 1.0f };

/** Four float lanes as vectors of doubles D: two pairs, or one of four (AVX2). */
template <typename D>
struct DoubleLanes
{
    static constexpr int count = (int) (4 * sizeof (double) / sizeof (D));
    D v[count];

    [[gnu::always_inline]] explicit DoubleLanes (Floats f) noexcept
    {
        if constexpr (count == 2)
        {
            v[0] = simd::lowHalf (f);
            v[1] = simd::highHalf (f);
        }
        else
        {
            simd::toDoubles4 (f, v[0]);
        }
    }

    [[gnu::always_inline]] Floats toFloats() const noexcept
    {
        if constexpr (count == 2)
            return simd::toFloats (v[0], v[1]);
        else
            return __builtin_convertvector(v[0], Floats);
    }
};

template <typename D>
using MaskOf = decltype (D {} < D {});

template <typename D>
[[gnu::always_inline]] inline D select (MaskOf<D> mask, D whenSet, D otherwise) noexcept
{
    return mask ? whenSet : otherwise;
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

/** BandFilter::integratorGain in every lane of N vectors, computed in vectors of doubles D:
    one test of all their angles, and then their tangents, so that the N chains of
    arithmetic overlap. */
template <typename D, size_t N>
[[gnu::always_inline]] inline std::array<Floats, N> integratorGains (const std::array<Floats, N>& frequency,
                                                                     const std::array<Floats, N>& period) noexcept
{
    const D halfPi = D {} + pi * 0.5, quarterPi = D {} + pi * 0.25;

    // Outside 0 .. pi / 2 the scalar code turns to std::tan: so does every lane here. (A
    // float's double lies below pi / 2 exactly when the float lies below the float next
    // above pi / 2.)
    const Floats zero {}, aboveHalfPi = zero + 1.57079637050628662109375f;
    std::array<Floats, N> angle, gains;
    auto inRange = ~Ints {};

    for (size_t n = 0; n < N; ++n)
    {
        auto scaled = DoubleLanes<D> (frequency[n]);

        for (auto& v : scaled.v)
            v = (2.0 * pi) * v;

        angle[n] = scaled.toFloats() * period[n] * 0.5f;
        inRange &= (angle[n] >= zero) & (angle[n] < aboveHalfPi);
    }

    if (! simd::all (inRange))
    {
        for (size_t n = 0; n < N; ++n)
            gains[n] = integratorGainsOneByOne (frequency[n], period[n]);

        return gains;
    }

    // Above pi / 4, tan (x) = 1 / tan (pi / 2 - x): the same terms, divided the other way.
    for (size_t n = 0; n < N; ++n)
    {
        auto x = DoubleLanes<D> (angle[n]);

        for (auto& v : x.v)
        {
            const auto reflect = v > quarterPi;
            const TangentTerms<D> terms (select (reflect, halfPi - v, v));
            v = select (reflect, terms.denominator, terms.numerator)
                / select (reflect, terms.numerator, terms.denominator);
        }

        gains[n] = x.toFloats();
    }

    return gains;
}

/** BandFilter::integratorGain in every lane, computed in vectors of doubles D. */
template <typename D>
[[gnu::always_inline]] inline Floats integratorGains (Floats frequency, Floats period) noexcept
{
    return integratorGains<D, 1> ({ frequency }, { period })[0];
}

/** The q of a resonance, as BandFilter computes it: 1 / (2 (1 - r)) in double precision. */
template <typename D>
[[gnu::always_inline]] inline Floats qForResonance (Floats r) noexcept
{
    auto q = DoubleLanes<D> (r);

    for (auto& v : q.v)
        v = 1.0 / (2.0 * (1.0 - v));

    return q.toFloats();
}

/** The kernel's record of a stage from its filters' coefficients, in formant lanes: the
    terms of the recursion as FormantBankKernel::StageControl::set forms them. */
[[gnu::always_inline]] inline void
fillRecord (FormantBankKernel::StageControl& record, Floats g, Floats damping, Floats gain, Floats level) noexcept
{
    simd::store (record.g, g);
    simd::store (record.feedback, 2.0f * damping + g);
    simd::store (record.denominator, 2.0f * damping * g + 1.0f + g * g);
    simd::store (record.gain, gain);
    simd::store (record.level, level);
}

/** BandFilter::setFrequency's jlimit (1, maximum, value) in every lane, both limits applied
    as the scalar code applies them, one after the other. */
[[gnu::always_inline]] inline Floats limitedFrequency (Floats value, Floats maxFrequency) noexcept
{
    const auto limited = simd::select (value < ones, ones, simd::select (maxFrequency < value, maxFrequency, value));
    return simd::select (limited >= ones, simd::select (maxFrequency < limited, maxFrequency, limited), ones);
}

/** Lane 3 repeats formant 3, so that it only ever holds values the filters can have, and
    advances as formant 3 does. */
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

    if (! simd::any (changed))
        return;

    const auto immediate = changed & (steps < one);
    const auto newStep = (value - current) / __builtin_convertvector(steps, Floats);

    // A new target in every lane of ramps that have steps, as while an LFO runs.
    if (simd::all (changed) && ! simd::any (immediate))
    {
        target = value;
        countdown = steps;
        step = newStep;
        return;
    }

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
    if (simd::all (lanes))
    {
        current = target = value;
        countdown = Ints { -1, -1, -1, -1 };
        return;
    }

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

    // A step in every lane that ends in none, as while an LFO runs.
    const auto next = countdown - one;

    if (simd::all (advancing) && ! simd::any (next < one))
    {
        countdown = next;
        current = current + step;
        return current;
    }

    countdown = simd::select (advancing, next, countdown);
    const auto ending = advancing & (countdown < one);
    current = simd::select (ending, target, simd::select (advancing, current + step, current));
    return simd::select (advancing & ~ending, current, target);
}

//==============================================================================
void FormantBankControl::load (const Sources& sources) noexcept
{
    stateChanged();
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
            lanes.coefficientFrequency[lane] = filter.coefficientFrequency;
            lanes.period[lane] = filter.period;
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
            filter.dampingQ = lanes.q[lane]; // damping is always that of q
        }
    }
}

Floats FormantBankControl::resonanceLanes (float resonance) noexcept
{
    // BandFilter::setResonance's limits, once for all filters.
    const auto r = resonance > 0.0f ? std::min (resonance, 1.0f) : 0.0f;
    return Floats { r, r, r, r };
}

void FormantBankControl::setFrequencyTargets (const float (&hz)[numFormants]) noexcept
{
    stateChanged();
    for (int stage = 0; stage < getNumComputedStages(); ++stage)
        stages[stage].frequencyRamp.setTargetValue (formantLanes (hz));
}

void FormantBankControl::setResonance (float resonance) noexcept
{
    stateChanged();
    for (int stage = 0; stage < getNumComputedStages(); ++stage)
        stages[stage].resonanceRamp.setTargetValue (resonanceLanes (resonance));
}

void FormantBankControl::setGainTarget (int formant, float gain) noexcept
{
    stateChanged();
    for (int stage = 0; stage < getNumComputedStages(); ++stage)
        stages[stage].gainRamp.setTargetValue (formant, gain);
}

void FormantBankControl::setRampSteps (int32_t steps) noexcept
{
    stateChanged();
    const Ints lanes { steps, steps, steps, steps };

    for (int stage = 0; stage < getNumComputedStages(); ++stage)
    {
        stages[stage].frequencyRamp.steps = lanes;
        stages[stage].gainRamp.steps = lanes;
    }
}

const FormantBankKernel::SampleControl&
FormantBankControl::getRestingControl (const float (&levels)[numFormants]) const noexcept
{
    // Computed again only after the state or the levels changed.
    if (! (restingValid && std::equal (std::begin (levels), std::end (levels), std::begin (restingLevels))))
    {
        for (int stage = 0; stage < numStages; ++stage)
        {
            const auto& lanes = getStage (stage);
            fillRecord (restingControl[(size_t) stage],
                        lanes.g,
                        lanes.damping,
                        lanes.gainRamp.target,
                        formantLanes (levels));
        }

        std::copy (std::begin (levels), std::end (levels), std::begin (restingLevels));
        restingValid = true;
    }

    return restingControl;
}

void FormantBankControl::stateChanged() noexcept
{
    busyFormants = -1;
    restingValid = false;
}

//==============================================================================
struct FormantBankControl::Paths
{
    /** The records of samples [from, to) of a stage: g from the frequency, q from the
        resonance where it is computed afresh, damping from q. The work goes in phases over
        the run, each a short loop whose samples do not wait on one another: first which
        samples need g, q or damping anew, then those values (the costly part: a tangent and
        two divisions), then each sample's coefficients, then the records. (g and damping
        are functions of the frequency and of q alone: computing them for every lane where
        one lane changed gives the other lanes the values they hold.) */
    template <typename D>
    [[gnu::always_inline]] static void computeCoefficients (StageLanes& lanes,
                                                            const Pending* pending,
                                                            FormantBankKernel::SampleControl* records,
                                                            int stage,
                                                            int from,
                                                            int to,
                                                            const Pending* twin) noexcept
    {
        // The samples whose g is computed again (as BandFilter::updateCoefficients does:
        // where the frequency changed) and those whose q is.
        int newG[chunkSize], newQ[chunkSize];
        auto numNewG = 0, numNewQ = 0;
        auto coefficientFrequency = lanes.coefficientFrequency;

        for (int i = from; i < to; ++i)
        {
            if (simd::any (pending[i].frequency != coefficientFrequency))
            {
                newG[numNewG++] = i;
                coefficientFrequency = pending[i].frequency;
            }

            if (simd::any (pending[i].newQ))
                newQ[numNewQ++] = i;
        }

        // Each sample's g, q and damping, indexed by sample: first where they are computed
        // afresh.
        Floats g[chunkSize], q[chunkSize], damping[chunkSize];

        for (int k = 0; k < numNewG; ++k)
            g[newG[k]] = integratorGains<D> (pending[newG[k]].frequency, lanes.period);

        // Where every lane of each of these samples takes a new q from one resonance (as
        // Emphasis sets them), q and damping are worked out for four samples at a time and
        // spread over the lanes: the same arithmetic on the same numbers.
        auto oneResonance = true;

        for (int k = 0; k < numNewQ; ++k)
        {
            const auto& p = pending[newQ[k]];
            oneResonance = oneResonance && simd::all (p.newQ) && simd::all (p.resonance == p.resonance[0]);
        }

        if (oneResonance)
        {
            for (int k = 0; k < numNewQ; k += 4)
            {
                Floats r {};

                for (int j = 0; j < 4 && k + j < numNewQ; ++j)
                    r[j] = pending[newQ[k + j]].resonance[0];

                const auto fourQs = qForResonance<D> (r);
                const auto fourDampings = ones / (fourQs + fourQs);

                for (int j = 0; j < 4 && k + j < numNewQ; ++j)
                {
                    const auto i = newQ[k + j];
                    q[i] = Floats { fourQs[j], fourQs[j], fourQs[j], fourQs[j] };
                    damping[i] = Floats { fourDampings[j], fourDampings[j], fourDampings[j], fourDampings[j] };
                }
            }
        }
        else
        {
            for (int k = 0; k < numNewQ; ++k)
                q[newQ[k]] = qForResonance<D> (pending[newQ[k]].resonance);

            // q keeps its value in the lanes that do not compute it afresh.
            auto previous = lanes.q;

            for (int k = 0; k < numNewQ; ++k)
                q[newQ[k]] = previous = simd::select (pending[newQ[k]].newQ, q[newQ[k]], previous);

            for (int k = 0; k < numNewQ; ++k)
                damping[newQ[k]] = ones / (q[newQ[k]] + q[newQ[k]]);
        }

        // The other samples carry on the values before them (not needed while every sample
        // computes them afresh, as while an LFO runs).
        const auto count = to - from;

        if (numNewG < count)
            carryOn (g, lanes.g, newG, numNewG, from, to);

        if (numNewQ < count)
        {
            carryOn (q, lanes.q, newQ, numNewQ, from, to);
            carryOn (damping, lanes.damping, newQ, numNewQ, from, to);
        }

        for (int i = from; i < to; ++i)
        {
            fillRecord (records[i][(size_t) stage], g[i], damping[i], pending[i].gain, pending[i].level);

            // A twin stage takes the same coefficients, with a level of its own.
            if (twin != nullptr)
                fillRecord (records[i][1], g[i], damping[i], pending[i].gain, twin[i].level);
        }

        if (count > 0)
        {
            lanes.g = g[to - 1];
            lanes.q = q[to - 1];
            lanes.damping = damping[to - 1];
        }

        lanes.coefficientFrequency = coefficientFrequency;
    }

    /** Fills values[from, to) where no value was computed afresh (the samples listed in
        computed, in order) with the value before: the last one computed, or before. */
    [[gnu::always_inline]] static void
    carryOn (Floats* values, Floats before, const int* computed, int numComputed, int from, int to) noexcept
    {
        for (int i = from, k = 0; i < to; ++i)
        {
            if (k < numComputed && computed[k] == i)
                before = values[computed[k++]];
            else
                values[i] = before;
        }
    }

    /** How the records of a run of samples are written. */
    enum class Records
    {
        apart, // each stage its own
        twins, // stage 1 with stage 0's coefficients and a level of its own
        shared // stage 0's only, which stands for both
    };

    /** The records of samples [from, to). */
    template <typename D>
    [[gnu::always_inline]] static void finish (StageLanes (&stages)[numStages],
                                               const Pending (&pending)[numStages][chunkSize],
                                               FormantBankKernel::SampleControl* records,
                                               Records written,
                                               int from,
                                               int to) noexcept
    {
        if (written == Records::apart)
        {
            for (int stage = 0; stage < numStages; ++stage)
                computeCoefficients<D> (stages[stage], pending[stage], records, stage, from, to, nullptr);
        }
        else
        {
            computeCoefficients<D> (stages[0],
                                    pending[0],
                                    records,
                                    0,
                                    from,
                                    to,
                                    written == Records::twins ? pending[1] : nullptr);
        }
    }

    /** How a ramp goes through a run of samples, in all its lanes alike. */
    enum class Course
    {
        idle, // at rest from start to end: no target is set in the run
        moving, // moving from start to end: its countdown, and the one a target set in the
                // run starts, outlast the run
        mixed // anything else
    };

    static Course courseOf (const RampLanes& ramp, int numSamples, bool setsTargets) noexcept
    {
        const auto length = Ints {} + numSamples;

        if (simd::all (ramp.countdown > length) && (! setsTargets || simd::all (ramp.steps > length)))
            return Course::moving;

        if (! setsTargets && ! simd::any (ramp.isMoving()))
            return Course::idle;

        return Course::mixed;
    }

    /** RampLanes::setTargetValue on a ramp whose steps outlast the run (so no lane takes
        its value at once). */
    [[gnu::always_inline]] static void setTargetOfMovingRamp (RampLanes& ramp, Floats value, Floats steps) noexcept
    {
        const auto changed = value != ramp.target;
        const auto newStep = (value - ramp.current) / steps;
        ramp.target = simd::select (changed, value, ramp.target);
        ramp.countdown = simd::select (changed, ramp.steps, ramp.countdown);
        ramp.step = simd::select (changed, newStep, ramp.step);
    }

    /** RampLanes::getNextValue in every lane of a ramp that moves on through the step. */
    [[gnu::always_inline]] static Floats stepMovingRamp (RampLanes& ramp) noexcept
    {
        ramp.countdown = ramp.countdown - 1;
        ramp.current = ramp.current + ramp.step;
        return ramp.current;
    }

    /** The steps of a steady run (advanceSteadily) in stage 0, the frequency and resonance
        ramps each moving or idle throughout. */
    template <bool frequencyMoves, bool resonanceMoves, bool forSteadyCoefficients>
    [[gnu::always_inline]] static void stepSteadily (StageLanes& lanes,
                                                     const SampleInput* inputs,
                                                     int numSamples,
                                                     bool gainMoves,
                                                     Pending* pending) noexcept
    {
        auto frequencyRamp = lanes.frequencyRamp, resonanceRamp = lanes.resonanceRamp, gainRamp = lanes.gainRamp;
        auto delivered = lanes.delivered, frequency = lanes.frequency, gain = lanes.gain;
        const auto maxFrequency = lanes.maxFrequency, level = inputs[0].levels[0];
        const auto frequencySteps = __builtin_convertvector(frequencyRamp.steps, Floats);
        const auto resonanceSteps = __builtin_convertvector(resonanceRamp.steps, Floats);
        const auto setsFrequencies = inputs[0].setsFrequencyTargets, setsResonance = inputs[0].setsResonance;

        // The filters' own frequency and gain ramps are idle: a step of theirs gives their
        // target (the frequency's is set to what the formant ramp delivers).
        if constexpr (resonanceMoves)
        {
            gain = lanes.filterGainRamp.target;

            if constexpr (! frequencyMoves)
                frequency = lanes.filterFrequencyRamp.target;
        }

        for (int i = 0; i < numSamples; ++i)
        {
            const auto& input = inputs[i];

            if constexpr (resonanceMoves)
                if (setsResonance)
                    setTargetOfMovingRamp (resonanceRamp, resonanceLanes (input.resonance), resonanceSteps);

            if constexpr (frequencyMoves)
            {
                if (setsFrequencies)
                    setTargetOfMovingRamp (frequencyRamp, input.frequencyTargets, frequencySteps);

                delivered = stepMovingRamp (frequencyRamp);
                frequency = limitedFrequency (delivered, maxFrequency);
            }

            const auto formantGain = gainMoves ? stepMovingRamp (gainRamp) : gainRamp.target;
            const auto resonance = resonanceMoves ? stepMovingRamp (resonanceRamp) : resonanceRamp.target;

            if constexpr (forSteadyCoefficients)
            {
                // Only what computeSteadyCoefficients reads.
                if constexpr (frequencyMoves)
                    pending[i].frequency = frequency;

                if constexpr (resonanceMoves)
                    pending[i].resonance = resonance;

                if (gainMoves)
                    pending[i].gain = formantGain;
            }
            else
            {
                pending[i] = { frequency, resonance, formantGain, level, resonanceMoves ? ~Ints {} : Ints {} };
            }
        }

        if constexpr (forSteadyCoefficients && ! frequencyMoves)
            pending[0].frequency = frequency;

        lanes.frequencyRamp = frequencyRamp;
        lanes.resonanceRamp = resonanceRamp;
        lanes.gainRamp = gainRamp;
        lanes.delivered = delivered;
        lanes.frequency = frequency;
        lanes.gain = gain;
        lanes.gainApplied = gain;

        if constexpr (frequencyMoves)
            lanes.filterFrequencyRamp.setCurrentAndTargetValue (frequency, ~Ints {});
    }

    /**
        computeCoefficients for a steady run (advanceSteadily) of stage 0, whose records
        stand for both stages, without the tests of which samples need g or q anew. It reads
        what stepSteadily wrote for it: each sample's frequency where it moves (the first's
        otherwise), resonance where it moves, and gain where it moves (the gain ramp's target
        otherwise); the level is the run's.
        - frequencyMoves: every sample has a frequency of its own, and g is computed for
          each. (g is a function of the frequency alone, lane by lane: where a frequency
          happens to be the one g was computed for, this gives the g the filter holds, and
          the lanes may be computed in any grouping.) Otherwise the
          frequency stands still, and g is computed at most once, at the first sample.
        - resonanceMoves: the resonance ramp is alike in every lane, so every sample takes a
          new q from one resonance: q and damping are worked out for four samples at a time
          and spread over the lanes. Otherwise the resonance stands still, and so do q and
          damping.
    */
    template <typename D, bool frequencyMoves, bool resonanceMoves>
    [[gnu::always_inline]] static void computeSteadyCoefficients (StageLanes& lanes,
                                                                  Pending* pending,
                                                                  FormantBankKernel::SampleControl* records,
                                                                  int numSamples,
                                                                  bool gainMoves,
                                                                  Floats level) noexcept
    {
        const auto last = numSamples - 1;

        if (! frequencyMoves && simd::any (pending[0].frequency != lanes.coefficientFrequency))
        {
            lanes.g = integratorGains<D> (pending[0].frequency, lanes.period);
            lanes.coefficientFrequency = pending[0].frequency;
        }

        // Each sample's damping, one value for all lanes (chunkSize is a multiple of 4).
        static_assert (chunkSize % 4 == 0);
        float dampings[resonanceMoves ? chunkSize : 1];

        if constexpr (resonanceMoves)
        {
            float qs[chunkSize];

            for (int i = 0; i < numSamples; i += 4)
            {
                Floats r {};

                for (int j = 0; j < 4 && i + j < numSamples; ++j)
                    r[j] = pending[i + j].resonance[0];

                const auto fourQs = qForResonance<D> (r);
                simd::store (qs + i, fourQs);
                simd::store (dampings + i, ones / (fourQs + fourQs));
            }

            lanes.q = zeros + qs[last];
            lanes.damping = zeros + dampings[last];
        }

        // Each sample's g where the frequency moves: four samples' three formants at a time,
        // in three vectors (lane 3 of a sample's frequencies only repeats formant 3).
        Floats gs[frequencyMoves ? chunkSize : 1];

        if constexpr (frequencyMoves)
        {
            const auto& period = lanes.period;
            const std::array<Floats, 3> periods { __builtin_shufflevector (period, period, 0, 1, 2, 0),
                                                  __builtin_shufflevector (period, period, 1, 2, 0, 1),
                                                  __builtin_shufflevector (period, period, 2, 0, 1, 2) };

            // (Past the end of the run, up to the next four, the last sample again.)
            for (int i = numSamples; i % 4 != 0; ++i)
                pending[i].frequency = pending[last].frequency;

            for (int i = 0; i < numSamples; i += 4)
            {
                const auto f0 = pending[i].frequency, f1 = pending[i + 1].frequency, f2 = pending[i + 2].frequency,
                           f3 = pending[i + 3].frequency;
                const auto [a, b, c] = integratorGains<D, 3> ({ __builtin_shufflevector (f0, f1, 0, 1, 2, 4),
                                                                __builtin_shufflevector (f1, f2, 1, 2, 4, 5),
                                                                __builtin_shufflevector (f2, f3, 2, 4, 5, 6) },
                                                              periods);
                gs[i] = __builtin_shufflevector (a, a, 0, 1, 2, 2);
                gs[i + 1] = __builtin_shufflevector (a, b, 3, 4, 5, 5);
                gs[i + 2] = __builtin_shufflevector (b, c, 2, 3, 4, 4);
                gs[i + 3] = __builtin_shufflevector (c, c, 1, 2, 3, 3);
            }

            lanes.g = gs[last];
        }

        const auto fill = [&] (auto gainsMove)
        {
            const auto restingGain = lanes.gainRamp.target;

            for (int i = 0; i < numSamples; ++i)
            {
                const auto damping = resonanceMoves ? zeros + dampings[i] : lanes.damping;
                fillRecord (records[i][0],
                            frequencyMoves ? gs[i] : lanes.g,
                            damping,
                            gainsMove ? pending[i].gain : restingGain,
                            level);
            }
        };

        if (gainMoves)
            fill (std::true_type {});
        else
            fill (std::false_type {});

        if constexpr (frequencyMoves)
            lanes.coefficientFrequency = pending[last].frequency;
    }

    /**
        A run of twin stages as the LFOs drive them, taken without the tests of what moves
        where that StageLanes::Moving::advance makes on every sample (the results are the
        same, bit for bit): the run's inputs are alike (advanceChunk), with levels above 0 in
        every lane and the same in both stages; the frequency,
        resonance and gain ramps each go one Course, other than mixed, in all lanes; the
        filters' own frequency and gain ramps are idle, and an idle frequency ramp has
        delivered its target. Fills the records (stage 0's, shared) and returns true; for
        any other run it changes nothing and returns false.
    */
    template <typename D>
    [[gnu::always_inline]] static bool advanceSteadily (FormantBankControl& control,
                                                        const SampleInput* inputs,
                                                        FormantBankKernel::SampleControl* records,
                                                        int numSamples,
                                                        Pending (&pending)[numStages][chunkSize]) noexcept
    {
        if (numSamples < 1)
            return false;

        const auto& levels = inputs[0].levels;
        const auto setsFrequencies = inputs[0].setsFrequencyTargets, setsResonance = inputs[0].setsResonance;

        if (! simd::all ((levels[0] > zeros) & ((Ints) levels[0] == (Ints) levels[1])))
            return false;

        auto& lanes = control.stages[0];
        const auto frequencyCourse = courseOf (lanes.frequencyRamp, numSamples, setsFrequencies);
        auto resonanceCourse = courseOf (lanes.resonanceRamp, numSamples, setsResonance);

        // An idle resonance ramp stays idle while every resonance set is its target (as
        // while Emphasis stands at a limit).
        if (resonanceCourse == Course::mixed && ! simd::any (lanes.resonanceRamp.isMoving()))
        {
            auto unchanged = ~Ints {};

            for (int i = 0; i < numSamples; ++i)
                unchanged &= resonanceLanes (inputs[i].resonance) == lanes.resonanceRamp.target;

            if (simd::all (unchanged))
                resonanceCourse = Course::idle;
        }

        const auto gainCourse = courseOf (lanes.gainRamp, numSamples, false);

        if (frequencyCourse == Course::mixed || resonanceCourse == Course::mixed || gainCourse == Course::mixed
            || (frequencyCourse == Course::idle && resonanceCourse == Course::idle)
            || simd::any (lanes.filterFrequencyRamp.isMoving() | lanes.filterGainRamp.isMoving())
            || (frequencyCourse == Course::idle && simd::any (lanes.frequencyRamp.target != lanes.delivered)))
            return false;

        const auto gainMoves = gainCourse == Course::moving;

        // A moving resonance ramp whose lanes are alike, bit for bit, stays so (Emphasis sets
        // them all alike): each sample's q then comes from one resonance.
        const auto& resonanceRamp = lanes.resonanceRamp;
        const auto alike = [] (auto v) { return simd::all (v == v[0]); };
        const auto oneResonance = resonanceCourse == Course::moving && alike ((Ints) resonanceRamp.current)
                                  && alike ((Ints) resonanceRamp.target) && alike ((Ints) resonanceRamp.step)
                                  && alike (resonanceRamp.countdown) && alike (resonanceRamp.steps);

        const auto level = levels[0];

        if (frequencyCourse == Course::idle)
        {
            if (oneResonance)
            {
                stepSteadily<false, true, true> (lanes, inputs, numSamples, gainMoves, pending[0]);
                computeSteadyCoefficients<D, false, true> (lanes, pending[0], records, numSamples, gainMoves, level);
            }
            else
            {
                stepSteadily<false, true, false> (lanes, inputs, numSamples, gainMoves, pending[0]);
                finish<D> (control.stages, pending, records, Records::shared, 0, numSamples);
            }
        }
        else if (resonanceCourse == Course::idle)
        {
            stepSteadily<true, false, true> (lanes, inputs, numSamples, gainMoves, pending[0]);
            computeSteadyCoefficients<D, true, false> (lanes, pending[0], records, numSamples, gainMoves, level);
        }
        else if (oneResonance)
        {
            stepSteadily<true, true, true> (lanes, inputs, numSamples, gainMoves, pending[0]);
            computeSteadyCoefficients<D, true, true> (lanes, pending[0], records, numSamples, gainMoves, level);
        }
        else
        {
            stepSteadily<true, true, false> (lanes, inputs, numSamples, gainMoves, pending[0]);
            finish<D> (control.stages, pending, records, Records::shared, 0, numSamples);
        }

        return true;
    }

    template <typename D>
    [[gnu::always_inline]] static bool advanceChunk (FormantBankControl& control,
                                                     const SampleInput* inputs,
                                                     FormantBankKernel::SampleControl* records,
                                                     int numSamples,
                                                     bool inputsAlike) noexcept
    {
        // Where a sample's levels and flags are read.
        const auto shapeOf = [inputs, inputsAlike] (int i) -> const SampleInput&
        { return inputs[inputsAlike ? 0 : i]; };

        auto& stages = control.stages;
        Pending pending[numStages][chunkSize];

        // The records of the samples from 'finished' on, once their ramps have stepped.
        auto finished = 0;

        auto i = 0;

        // Whether every sample so far gives both stages the same levels, bit for bit.
        auto sameLevels = ~Ints {};

        if (control.stagesAlike)
        {
            if (inputsAlike && advanceSteadily<D> (control, inputs, records, numSamples, pending))
                return true;

            // Twins stay twins as long as each filter of stage 1 advances exactly when its
            // stage-0 twin does. Only stage 0 is computed meanwhile, the parts of it that move
            // copied into locals.
            auto& lanes = stages[0];
            auto frequencyRamp = lanes.frequencyRamp, gainRamp = lanes.gainRamp;
            auto filterFrequencyRamp = lanes.filterFrequencyRamp, resonanceRamp = lanes.resonanceRamp;
            auto filterGainRamp = lanes.filterGainRamp;
            auto delivered = lanes.delivered, frequency = lanes.frequency, gain = lanes.gain;
            auto gainApplied = lanes.gainApplied;
            StageLanes::Moving moving { frequencyRamp, gainRamp,       filterFrequencyRamp,
                                        resonanceRamp, filterGainRamp, delivered,
                                        frequency,     gain,           gainApplied };

            for (; i < numSamples; ++i)
            {
                const auto& input = inputs[i];
                const auto& shape = shapeOf (i);
                const auto first = shape.levels[0], second = shape.levels[1];

                if (simd::any ((first > zeros) ^ (second > zeros)))
                    break;

                sameLevels &= (Ints) first == (Ints) second;

                if (shape.setsResonance)
                    resonanceRamp.setTargetValue (resonanceLanes (input.resonance));

                if (shape.setsFrequencyTargets)
                    frequencyRamp.setTargetValue (input.frequencyTargets);

                pending[0][i] = moving.advance (first, lanes.maxFrequency);
                pending[1][i].level = second;
            }

            lanes.frequencyRamp = frequencyRamp;
            lanes.gainRamp = gainRamp;
            lanes.filterFrequencyRamp = filterFrequencyRamp;
            lanes.resonanceRamp = resonanceRamp;
            lanes.filterGainRamp = filterGainRamp;
            lanes.delivered = delivered;
            lanes.frequency = frequency;
            lanes.gain = gain;
            lanes.gainApplied = gainApplied;

            if (i == numSamples)
            {
                // Twins throughout: with the same levels too, stage 1's records would be
                // stage 0's.
                const auto shared = simd::all (sameLevels);
                finish<D> (stages, pending, records, shared ? Records::shared : Records::twins, 0, numSamples);
                return shared;
            }

            // The samples so far are finished as twins; from here on each stage is computed.
            finish<D> (stages, pending, records, Records::twins, 0, i);
            finished = i;
            stages[1] = stages[0];
            control.stagesAlike = false;
        }

        for (; i < numSamples; ++i)
        {
            const auto& input = inputs[i];
            const auto& shape = shapeOf (i);

            for (int stage = 0; stage < numStages; ++stage)
            {
                auto& lanes = stages[stage];

                if (shape.setsResonance)
                    lanes.resonanceRamp.setTargetValue (resonanceLanes (input.resonance));

                if (shape.setsFrequencyTargets)
                    lanes.frequencyRamp.setTargetValue (input.frequencyTargets);

                pending[stage][i] = lanes.advance (shape.levels[stage]);
            }
        }

        finish<D> (stages, pending, records, Records::apart, finished, numSamples);
        return false;
    }

#if defined(__x86_64__) || defined(__i386__)
    [[gnu::target ("avx2"), gnu::flatten]] static bool advanceChunkWithAvx2 (FormantBankControl& control,
                                                                             const SampleInput* inputs,
                                                                             FormantBankKernel::SampleControl* records,
                                                                             int numSamples,
                                                                             bool inputsAlike) noexcept
    {
        return advanceChunk<Doubles4> (control, inputs, records, numSamples, inputsAlike);
    }
#endif
};

bool FormantBankControl::advanceChunk (const SampleInput* inputs,
                                       FormantBankKernel::SampleControl* records,
                                       int numSamples,
                                       bool inputsAlike) noexcept
{
    stateChanged();
    numSamples = std::min (numSamples, chunkSize);

#if defined(__x86_64__) || defined(__i386__)
    if (instructionSet == simd::InstructionSet::avx2)
        return Paths::advanceChunkWithAvx2 (*this, inputs, records, numSamples, inputsAlike);
#endif

    return Paths::advanceChunk<Doubles> (*this, inputs, records, numSamples, inputsAlike);
}

void FormantBankControl::setInstructionSet (simd::InstructionSet set) noexcept
{
    if (simd::isSupported (set))
        instructionSet = set;
}

int FormantBankControl::getBusyFormants() const noexcept
{
    // Computed again only after the state changed.
    if (busyFormants >= 0)
        return busyFormants;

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

    busyFormants = bits;
    return bits;
}

//==============================================================================
FormantBankControl::Pending FormantBankControl::StageLanes::advance (Floats level) noexcept
{
    Moving moving { *this };
    return moving.advance (level, maxFrequency);
}

FormantBankControl::Pending FormantBankControl::StageLanes::Moving::advance (Floats level, Floats maxFrequency) noexcept
{
    const auto on = level > zeros;

    // The formant frequency ramp delivers to BandFilter::setFrequency (jlimit (1, maximum,
    // value)); both limits are applied as the scalar code applies them, one after the other.
    const auto delivering = on & (frequencyRamp.isMoving() | (frequencyRamp.target != delivered));
    delivered = simd::select (delivering, frequencyRamp.getNextValue (delivering), delivered);
    const auto hz = limitedFrequency (delivered, maxFrequency);
    filterFrequencyRamp.setCurrentAndTargetValue (hz, delivering);
    frequency = simd::select (delivering, hz, frequency);

    const auto formantGain = gainRamp.getNextValue (on);

    // BandFilter::advanceRamps: the filter's ramps step where any of them moves; the
    // frequency and gain of a ramp at rest are its target.
    const auto stepping = on & (filterFrequencyRamp.isMoving() | resonanceRamp.isMoving() | filterGainRamp.isMoving());
    frequency = simd::select (stepping, filterFrequencyRamp.getNextValue (stepping), frequency);
    const auto resonance = resonanceRamp.getNextValue (stepping);
    gain = simd::select (stepping, filterGainRamp.getNextValue (stepping), gain);

    // setFrequency and advanceRamps each end with BandFilter::updateCoefficients, which
    // takes the gain; its g and damping follow from what this returns.
    gainApplied = simd::select (delivering | stepping, gain, gainApplied);

    return { frequency, resonance, formantGain, level, stepping };
}
