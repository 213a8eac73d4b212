#include "engine/FormantModel.h"
#include "engine/ParameterIndex.h"
#include "engine/TessaraAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
namespace P = ParameterIndex;

/** exp of the mean of ln(max (F, 20)) over the ten vowels of a voice. */
float geometricMean (int voice, int formant)
{
    auto sum = 0.0;

    for (const auto& vowel : FormantModel::getBuiltInFormants()[(size_t) voice])
        sum += std::log (std::max (vowel[(size_t) formant], 20));

    return static_cast<float> (std::exp (sum / 10.0));
}

/** The model on its own, with Vowel Spread and Vowel Size given to each computation. */
struct FormantTables : ::testing::Test
{
    FormantModel model;
    float spread = 0.5f, size = 0.5f;

    std::array<float, 3> compute (int voice, int vowel)
    {
        std::array<float, 3> out {};
        model.computeVowelFormants (voice, vowel, spread, size, out.data());
        return out;
    }

    /** The current vowel's formants (no drift offset: range 0). */
    std::array<float, 3> current()
    {
        model.setDriftRange (0);
        model.updateVowelFormants (spread, size);
        float hz[3];
        model.getFormantFrequencyTargets (0.5f, hz);
        return { hz[0], hz[1], hz[2] };
    }
};

/** The model as the processor drives it from its parameters. */
struct FormantModelTest : ::testing::Test
{
    TessaraAudioProcessor processor;

    FormantModelTest() { processor.prepareToPlay (48000.0, 512); }

    void set (int index, float value) { processor.getParameterAt (index).setValue (value); }

    std::array<float, 3> compute (int voice, int vowel)
    {
        std::array<float, 3> out {};
        processor.computeVowelFormants (voice, vowel, out.data());
        return out;
    }

    /** The target of each formant's frequency ramps (both stages must agree). */
    std::array<float, 3> targets()
    {
        std::array<float, 3> t {};

        for (int f = 0; f < 3; ++f)
        {
            t[(size_t) f] = processor.getFormantFrequencyRamp (f * 2).getTargetValue();
            EXPECT_EQ (processor.getFormantFrequencyRamp (f * 2 + 1).getTargetValue(), t[(size_t) f]);
        }

        return t;
    }
};

constexpr float sizeFactor = 1.4983071f; // 2 ^ (7 / 12)
} // namespace

TEST_F (FormantTables, SpreadAndSizeOfAVowel)
{
    struct Case
    {
        float spread, size;
        int voice, vowel;
        std::array<float, 3> expected;
    };

    const auto g1 = geometricMean (0, 0), g2 = geometricMean (0, 1), g3 = geometricMean (0, 2);

    const Case cases[] = {
        { 0.5f, 0.5f, 0, 0, { 700.0f, 1200.0f, 2600.0f } },
        { 0.5f, 0.5f, 1, 2, { 400.0f, 2250.0f, 3300.0f } },
        { 0.5f, 0.5f, 2, 9, { 560.0f, 1820.0f, 2160.0f } },
        { 0.5f, 0.5f, 3, 4, { 350.0f, 640.0f, 2550.0f } }, // Custom starts as Male
        { 0.5f, 1.0f, 0, 0, { 700.0f * sizeFactor, 1200.0f * sizeFactor, 3895.6f } },
        { 0.5f, 0.0f, 0, 0, { 700.0f / sizeFactor, 1200.0f / sizeFactor, 2600.0f / sizeFactor } },
        { 0.0f, 0.5f, 0, 0, { g1, g2, g3 } }, // every vowel collapses onto the mean
        { 0.0f, 0.5f, 0, 7, { g1, g2, g3 } },
        { 1.0f, 0.5f, 0, 0, { 700.0f * 700.0f / g1, 1200.0f * 1200.0f / g2, 2600.0f * 2600.0f / g3 } },
        { 0.5f, 0.5f, -4, 99, { 400.0f, 1150.0f, 2500.0f } }, // clamped to Male "er"
    };

    for (const auto& c : cases)
    {
        spread = c.spread;
        size = c.size;
        const auto out = compute (c.voice, c.vowel);

        for (int n = 0; n < 3; ++n)
            EXPECT_NEAR (out[(size_t) n], c.expected[(size_t) n], c.expected[(size_t) n] * 2.0e-5f)
                << "voice " << c.voice << ", vowel " << c.vowel << ", spread " << c.spread << ", size " << c.size
                << ", F" << n + 1;
    }
}

TEST_F (FormantTables, ResultsStayWithinFortyHertzAndEighteenKilohertz)
{
    // A Custom formant of 5 Hz counts as 20 Hz in the mean; its own result is clamped to 40 Hz.
    model.setCustomVowel (0, "low", { 5, 100, 2600 });
    spread = 1.0f;
    size = 0.0f;
    EXPECT_EQ (compute (3, 0)[0], 40.0f);

    model.setCustomVowel (1, "high", { 500, 1500, 17000 });
    size = 1.0f;
    EXPECT_EQ (compute (3, 1)[2], 18000.0f);

    // The custom table took part in the mean: another vowel's F1 is pushed up.
    size = 0.5f;
    const auto logMean =
        (std::log (20.0f) + std::log (500.0f) + std::log (300.0f) + std::log (400.0f) + std::log (350.0f)
         + std::log (375.0f) + std::log (620.0f) + std::log (610.0f) + std::log (500.0f) + std::log (400.0f))
        / 10.0f;
    EXPECT_NEAR (compute (3, 2)[0], std::exp (2.0f * std::log (300.0f) - logMean), 0.05f);
}

TEST_F (FormantTables, AChangedCustomVoiceReachesTheVowelAlreadyCached)
{
    // Both caches hold the Custom voice's "ee" before each change.
    model.setVoiceType (FormantModel::customVoice);
    model.setVowelCount (10);
    model.setCurrentVowel (2);
    EXPECT_NEAR (current()[1], 1950.0f, 0.05f);

    model.setCustomVowel (2, "ee", { 300, 2100, 2750 });
    EXPECT_NEAR (current()[1], 2100.0f, 0.05f);

    auto formants = model.getFormantTable()[FormantModel::customVoice];
    formants[2] = { 320, 2200, 2900 };
    model.setCustomVoice (model.getVowelNames (FormantModel::customVoice), formants);
    EXPECT_NEAR (current()[2], 2900.0f, 0.05f);

    // A slot moved to another vowel, and the slot's vowel is what sounds.
    model.setVowelMapEntry (2, 0);
    EXPECT_NEAR (current()[0], 700.0f, 0.05f);
}

TEST_F (FormantModelTest, DriftOffsetByPolarity)
{
    struct Case
    {
        float polarity, drift, offset;
    };

    // Drift Range 0.1 gives 100 Hz.
    const Case cases[] = {
        { 1.0f, 0.0f, -100.0f }, { 1.0f, 1.0f, 100.0f },  { 1.0f, 0.5f, 0.0f }, // bipolar
        { 0.0f, 0.25f, 25.0f },  { 0.0f, 1.0f, 100.0f }, // positive
        { 0.5f, 0.25f, -25.0f }, { 0.5f, 1.0f, -100.0f }, // negative
    };

    set (P::vowel, 0.0f);
    set (P::driftRange, 0.1f);

    for (const auto& c : cases)
    {
        set (P::driftPolarity, c.polarity);
        set (P::driftAmount, c.drift);
        const auto t = targets();
        EXPECT_FLOAT_EQ (t[0], 700.0f + c.offset) << c.polarity << ", " << c.drift;
        EXPECT_FLOAT_EQ (t[1], 1200.0f + c.offset) << c.polarity << ", " << c.drift;
        EXPECT_FLOAT_EQ (t[2], 2600.0f + c.offset) << c.polarity << ", " << c.drift;
    }
}

TEST_F (FormantModelTest, TargetsFollowVowelVoiceAndMap)
{
    set (P::driftRange, 0.0f);
    set (P::vowelAmount, 1.0f); // ten vowels
    set (P::vowel, 2.0f / 9.0f);
    EXPECT_EQ (targets()[1], compute (0, 2)[1]);

    set (P::genre, 0.3f); // Female
    EXPECT_NEAR (targets()[1], 2250.0f, 0.05f);

    // A vowel-map slot holding 12 selects vowel 9.
    auto state = processor.createStateXml();
    state->setAttribute ("VowelMap", "0|1|12|3|4|5|6|7|8|9");
    ASSERT_TRUE (processor.applyStateXml (state.get(), false));
    set (P::vowel, 2.0f / 9.0f);
    EXPECT_NEAR (targets()[0], 450.0f, 0.05f); // Female "er"
}

TEST_F (FormantModelTest, EmphasisSetsTheResonanceOfAllSixFilters)
{
    struct Case
    {
        float emphasis, resonance;
    };

    const Case cases[] = { { 0.0f, 0.0f }, { 1.0f, 0.85f }, { 0.25f, 0.425f }, { 0.5f, 0.6010408f } };

    for (const auto& c : cases)
    {
        set (P::emphasis, c.emphasis);

        for (int i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ (processor.getBandFilter (i).getResonanceRamp().getTargetValue(), c.resonance)
                << c.emphasis;
    }
}
