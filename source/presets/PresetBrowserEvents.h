#pragma once

#include "presets/PresetFileDialogs.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace corvel
{
/**
    What the preset file operations and the bank archives report of the changes they make,
    and what they need of the user: errors and status texts to show, a file to choose, a
    question to answer. The browser's controller implements it, so that neither knows the
    browser. The one thing they ask is which preset is current, to tell when they moved or
    removed it. Message thread only.
*/
class PresetBrowserEvents
{
public:
    virtual ~PresetBrowserEvents() = default;

    /** The path of the preset marked as current (empty: none). */
    virtual const juce::String& getCurrentPresetPath() const = 0;

    /** The current preset's file now lies at newPath. */
    virtual void currentPresetMoved (const juce::String& newPath) = 0;

    /** The current preset's file is gone. */
    virtual void currentPresetRemoved() = 0;

    /** A preset file got a new path (renamed or moved). */
    virtual void presetFileMoved (const juce::String& oldPath, const juce::String& newPath) = 0;

    /** Preset files or folders changed on disk: the library is scanned again now. */
    virtual void presetFoldersChanged() = 0;

    /** Live entries changed in place (a rename): the lists are rebuilt from them. */
    virtual void entriesChanged() = 0;

    /** An imported archive became the bank of that name: the next scan is a full one, and
        the bank is selected now and again once the scan has found it. */
    virtual void bankImported (const juce::String& bank) = 0;

    /** Tells the user of a failure. */
    virtual void showError (const juce::String& text) = 0;

    /** A short note of what was done, for the status line. */
    virtual void showStatus (const juce::String& text) = 0;

    /** Asks the user for a file; chosen gets it later, or an empty file when cancelled. */
    virtual void chooseFile (const FileChooserRequest& request, PresetFileDialogs::ChosenCallback chosen) = 0;

    /** Asks the user a question; onConfirm runs later, and only when the user agrees. */
    virtual void confirm (const juce::String& title, const juce::String& text, std::function<void()> onConfirm) = 0;
};
} // namespace corvel
