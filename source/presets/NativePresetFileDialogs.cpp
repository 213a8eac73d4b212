#include "presets/NativePresetFileDialogs.h"

namespace corvel
{
NativePresetFileDialogs::~NativePresetFileDialogs()
{
    // The framework's chooser never calls back once it is gone.
    chooser.reset();
    finish ({});
}

void NativePresetFileDialogs::chooseFile (const FileChooserRequest& request, ChosenCallback chosen)
{
    // The chooser replaced never calls back: its caller hears "cancelled" instead, so that
    // it can clean up (say, remove its temporary archive).
    chooser.reset();
    finish ({});

    pending = std::move (chosen);
    chooser = std::make_unique<juce::FileChooser> (request.title,
                                                   request.initialFile,
                                                   request.filters,
                                                   true,
                                                   false,
                                                   request.parent);

    chooser->launchAsync (request.flags, [this] (const juce::FileChooser& finished) { finish (finished.getResult()); });
}

void NativePresetFileDialogs::finish (const juce::File& result)
{
    if (auto callback = std::move (pending))
    {
        pending = nullptr;
        callback (result);
    }
}

void NativePresetFileDialogs::revealFile (const juce::File& file)
{
    file.revealToUser();
}
} // namespace corvel
