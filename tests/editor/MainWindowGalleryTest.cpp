// Pictures of the whole editor at its three typical scales, written to <build>/gallery/.

#include "editor/TessaraPluginWindow.h"
#include "editor/TessaraProcessorEditor.h"
#include "engine/TessaraAudioProcessor.h"
#include "support/Gallery.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

TEST (MainWindowGallery, WholeEditorAtHalfNormalAndDoubleScale)
{
    for (auto scale : { 0.5, 1.0, 2.0 })
    {
        TessaraAudioProcessor processor;
        processor.setDesignScale (scale);
        TessaraProcessorEditor editor (processor);
        uitest::pump (50);

        ASSERT_EQ (editor.getWidth(), (int) (1100 * scale));
        const auto file = Gallery::saveImage (Gallery::paintComponent (editor, 1.0f),
                                              "main_window_" + juce::String (scale, 1).replace (".", "_"));
        EXPECT_TRUE (file.existsAsFile());
    }
}
