#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace corvel
{
/** What the browser asks a file chooser for. */
struct FileChooserRequest
{
    juce::String title;
    juce::File initialFile; // the file to propose, or the folder to start in
    juce::String filters; // wildcards such as "*.zip"; empty: any file
    int flags = 0; // juce::FileBrowserComponent flags
    juce::Component* parent = nullptr;
};

/**
    The preset browser's way to the desktop: the file choosers of bank export and import and
    showing a preset in the system's file browser. The browser owns one; tests hand it one
    that answers by itself.
*/
class PresetFileDialogs
{
public:
    virtual ~PresetFileDialogs() = default;

    /** Called on the message thread with the chosen file, or with an empty file when the
        user cancelled. */
    using ChosenCallback = std::function<void (const juce::File&)>;

    /** Shows a chooser and returns at once; a new chooser replaces one still open. */
    virtual void chooseFile (const FileChooserRequest& request, ChosenCallback chosen) = 0;

    /** Opens the file's folder in the system's file browser with the file selected. */
    virtual void revealFile (const juce::File& file) = 0;
};
} // namespace corvel
