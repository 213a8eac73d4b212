#pragma once

#include "presets/PresetFileDialogs.h"

namespace corvel
{
/**
    The framework's own file chooser (the system's dialog where there is one) and reveal.
    One chooser at a time: a new one answers the one still open as cancelled first.
*/
class NativePresetFileDialogs : public PresetFileDialogs
{
public:
    NativePresetFileDialogs() = default;

    void chooseFile (const FileChooserRequest& request, ChosenCallback chosen) override;
    void revealFile (const juce::File& file) override;

private:
    void finish (const juce::File& result);

    std::unique_ptr<juce::FileChooser> chooser;
    ChosenCallback pending;

    JUCE_DECLARE_NON_COPYABLE (NativePresetFileDialogs)
};
} // namespace corvel
