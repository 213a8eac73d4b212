#pragma once

#include "presets/PresetFileDialogs.h"

namespace corvel
{
/**
    The framework's own file chooser (the system's dialog where there is one) and reveal.
    One chooser at a time: a new one answers the one still open as cancelled first, and so
    does the end of this object.
*/
class NativePresetFileDialogs : public PresetFileDialogs
{
public:
    NativePresetFileDialogs() = default;

    /** A chooser still open when its owner goes answers as cancelled, so that its caller
        can clean up. */
    ~NativePresetFileDialogs() override;

    void chooseFile (const FileChooserRequest& request, ChosenCallback chosen) override;
    void revealFile (const juce::File& file) override;

private:
    void finish (const juce::File& result);

    std::unique_ptr<juce::FileChooser> chooser;
    ChosenCallback pending;

    JUCE_DECLARE_NON_COPYABLE (NativePresetFileDialogs)
};
} // namespace corvel
