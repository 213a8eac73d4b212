// The editor's consistent copy of the engine state.

#include "support/StateTestSupport.h"

#include <gtest/gtest.h>

using namespace StateTestSupport;
namespace P = ParameterIndex;

namespace
{
// The result is copied out before the local lock is released, so the whole snapshot is taken under
// the callback lock. The tests then compare a copy that later changes to the processor don't
// touch.
EditorSnapshot snapshotOf (TessaraAudioProcessor& processor)
{
    const juce::ScopedLock sl (processor.getCallbackLock());
    return processor.getEditorSnapshot();
}

const juce::StringArray defaultNames { "ah", "e", "ee", "u", "o", "i", "ae", "aw", "a", "er" };
} // namespace

TEST (EditorSnapshot, StartsFromTheRecordDefaults)
{
    const EditorSnapshot s;
    EXPECT_EQ (s.voiceType, 0);
    // A bare record is not the same as a fresh processor's snapshot: the vowel count is 5 here and
    // 6 there, and the LFO mode 10 here and 12 there.
    EXPECT_EQ (s.vowelCount, 5);
    EXPECT_EQ (s.vowelLfoMode, 10);
    EXPECT_EQ (s.vowelMap, (std::array<int, 10> {}));
    EXPECT_TRUE (s.vowelNames.isEmpty());
    EXPECT_TRUE (s.presetName.isEmpty());
}

TEST (EditorSnapshot, FreshProcessorShowsTheDefaults)
{
    TessaraAudioProcessor processor;
    const auto s = snapshotOf (processor);

    EXPECT_EQ (s.voiceType, 0);
    EXPECT_EQ (s.vowelCount, 6); // "Vowel Amount" 0.5
    EXPECT_EQ (s.vowelIndex, 2); // "Vowel" 0.5 of six vowels
    EXPECT_EQ (s.driftShapeId, 3);
    EXPECT_EQ (s.driftWaveIndex, 2);
    EXPECT_EQ (s.emphasisShapeId, 3);
    EXPECT_EQ (s.vowelLfoMode, 12); // "clockwise loop"
    EXPECT_EQ (s.vowelWaveIndex, 2);
    EXPECT_EQ (s.vowelMap, (std::array<int, 10> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    EXPECT_EQ (s.vowelNames, defaultNames);
    EXPECT_EQ (s.customVowelNames, defaultNames);
    EXPECT_EQ (s.presetName, "(Init)");

    // The custom formants start as a copy of the first built-in voice's table.
    const auto& male = TessaraAudioProcessor::getBuiltInFormants()[0];

    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ (s.customFormants[i], male[i]);
}

TEST (EditorSnapshot, FollowsTheEngineAndClampsTheVowelMap)
{
    TessaraAudioProcessor processor;
    // The map has only five entries, two of them out of range. 12 is clamped to 9 and -3 to 0, and
    // slots 5 to 9, which the text leaves out, keep their own index.
    const auto state = makeState ({ { "LFOSyncRateVersion", "2" },
                                    { "VowelMap", "12|-3|9|0|5" },
                                    { "VowelNames", "A|B|C|D|E|F|G|H|I|J" },
                                    { "VowelF1", "1|2|3|4|5|6|7|8|9|10" },
                                    { "Genre", "1" },
                                    { "VowelAmount", "1" },
                                    { "Vowel", "1" },
                                    { "VowelLFOWave", "0.8" },
                                    { "DriftLFOWave", "1" } });
    ASSERT_TRUE (processor.applyStateXml (state.get(), false));
    processor.setCurrentPresetName ("Somewhere");

    const auto s = snapshotOf (processor);
    EXPECT_EQ (s.vowelMap, (std::array<int, 10> { 9, 0, 9, 0, 5, 5, 6, 7, 8, 9 }));
    EXPECT_EQ (s.voiceType, 3);
    EXPECT_EQ (s.vowelCount, 10);
    EXPECT_EQ (s.vowelIndex, 9);
    EXPECT_EQ (s.vowelLfoMode, 4);
    EXPECT_EQ (s.vowelWaveIndex, 4);
    EXPECT_EQ (s.driftShapeId, 4);
    EXPECT_EQ (s.driftWaveIndex, 5);
    // VowelF1 replaces only the first formant of each vowel, here the fifth entry, 5. The other
    // two, 640 and 2550, stay as they were by default.
    EXPECT_EQ (s.customFormants[4], (std::array<int, 3> { 5, 640, 2550 }));
    EXPECT_EQ (s.presetName, "Somewhere");

    // The Custom voice shows its own names; another voice shows its list.
    EXPECT_EQ (s.vowelNames.joinIntoString (""), "ABCDEFGHIJ");
    EXPECT_EQ (s.customVowelNames.joinIntoString (""), "ABCDEFGHIJ");

    processor.getParameterAt (P::genre).setValueNotifyingHost (0.3f);
    EXPECT_EQ (snapshotOf (processor).vowelNames, defaultNames);
    EXPECT_EQ (snapshotOf (processor).customVowelNames.joinIntoString (""), "ABCDEFGHIJ");

    // The Custom voice is not the selected one at this point; an edit to it must still show in the
    // custom names and formants.
    processor.setCustomVowel (0, "Zz", { 800, 1100, 2400 });
    EXPECT_EQ (snapshotOf (processor).customVowelNames[0], "Zz");
    EXPECT_EQ (snapshotOf (processor).customFormants[0], (std::array<int, 3> { 800, 1100, 2400 }));
}
