// Pictures of the whole editor at its three typical scales, written to <build>/gallery/.

#include "editor/TessaraPluginWindow.h"
#include "editor/TessaraProcessorEditor.h"
#include "engine/ParameterIndex.h"
#include "engine/TessaraAudioProcessor.h"
#include "support/Gallery.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

// Paints whole editors into images and saves them for viewing, so the checks cover the editor
// width and the written files, not the look. Each test puts its state into the processor first,
// builds an editor on it and pumps before painting. One test steps through the design scales; the
// other fills a single window with locks and changed values and pictures it before and after the
// edit button's handler runs.
TEST (MainWindowGallery, WholeEditorAtHalfNormalAndDoubleScale)
{
    for (auto scale : { 0.5, 1.0, 2.0 })
    {
        TessaraAudioProcessor processor;
        processor.setDesignScale (scale);
        TessaraProcessorEditor editor (processor);
        uitest::pump (50);

        ASSERT_EQ (editor.getWidth(), (int) (1100 * scale));
        // The dot becomes an underscore, so 0.5 is saved as main_window_0_5. The paint scale stays
        // at 1.0 because the design scale has already sized the editor.
        const auto file = Gallery::saveImage (Gallery::paintComponent (editor, 1.0f),
                                              "main_window_" + juce::String (scale, 1).replace (".", "_"));
        EXPECT_TRUE (file.existsAsFile());
    }
}

TEST (MainWindowGallery, BusyWindowAndTheCustomVowelEditor)
{
    namespace P = ParameterIndex;
    TessaraAudioProcessor processor;
    processor.setParameterLocks ({ "Gain", "Soft Clip" });

    const std::pair<int, float> values[] { { P::formant2Power, 0.0f },    { P::formant1Gain, 0.85f },
                                           { P::driftLfoPower, 1.0f },    { P::driftLfoAmount, 0.6f },
                                           { P::emphasisLfoPower, 1.0f }, { P::emphasisLfoSync, 1.0f },
                                           { P::vowelAmount, 0.625f },    { P::driftAmount, 0.3f },
                                           { P::emphasis, 0.7f },         { P::genre, 0.4f } };

    for (const auto& [index, value] : values)
        processor.getParameterAt (index).setValueNotifyingHost (value);

    TessaraProcessorEditor editor (processor);
    auto& window = *editor.getWindow();
    window.refresh();
    uitest::pump (50);
    EXPECT_TRUE (Gallery::saveImage (Gallery::paintComponent (editor, 1.0f), "main_window_busy").existsAsFile());

    window.getEditButton().onClick();
    uitest::pump (50);
    EXPECT_TRUE (
        Gallery::saveImage (Gallery::paintComponent (editor, 1.0f), "main_window_custom_vowels").existsAsFile());
}
