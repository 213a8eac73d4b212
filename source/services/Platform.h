#pragma once

#include <juce_core/juce_core.h>

/**
    The few operating-system services the plug-in needs beyond JUCE, the Linux way:
    the shared documents folder that holds the data root, link resolution for data
    folders, and the desktop trash.
*/
namespace Platform
{
/** The folder that holds the maker's data root: $XDG_DATA_HOME, else ~/.local/share. */
juce::File getSharedDocumentsFolder();

/** True when the path is a symbolic link (the equivalent of a reparse point). */
bool isLink (const juce::File& f);

/** The final target of a link, or the file itself. */
juce::File resolveLink (const juce::File& f);

/** The user's documents folder, as JUCE gives it. */
juce::File getUserDocumentsFolder();

/**
    Moves a file or folder to the freedesktop.org trash ($XDG_DATA_HOME/Trash), writing
    its ".trashinfo" record; a name already in the trash gets a numbered suffix. A trash
    on another file system gets a complete copy of a file before the file is removed (a
    folder is not moved there). Returns an error when nothing was moved.
*/
juce::Result moveToTrash (const juce::File& f);

/** The trash folder used by moveToTrash (its "files" and "info" folders lie below it). */
juce::File getTrashFolder();
} // namespace Platform
