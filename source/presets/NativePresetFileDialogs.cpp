#include "presets/NativePresetFileDialogs.h"

namespace corvel
{
void NativePresetFileDialogs::chooseFile (const FileChooserRequest& request, ChosenCallback chosen)
{
    chooser = std::make_unique<juce::FileChooser> (request.title,
                                                   request.initialFile,
                                                   request.filters,
                                                   true,
                                                   false,
                                                   request.parent);

    chooser->launchAsync (request.flags,
                          [chosen = std::move (chosen)] (const juce::FileChooser& finished)
                          {
                              if (chosen != nullptr)
                                  chosen (finished.getResult());
                          });
}

void NativePresetFileDialogs::revealFile (const juce::File& file)
{
    file.revealToUser();
}
} // namespace corvel
