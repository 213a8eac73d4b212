#pragma once

#include "presets/PresetFileDialogs.h"

namespace corvel
{
/** The framework's own file chooser (the system's dialog where there is one) and reveal. */
class NativePresetFileDialogs : public PresetFileDialogs
{
public:
    NativePresetFileDialogs() = default;

    void chooseFile (const FileChooserRequest& request, ChosenCallback chosen) override;
    void revealFile (const juce::File& file) override;

private:
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE (NativePresetFileDialogs)
};
} // namespace corvel
