#pragma once

#include <juce_core/juce_core.h>

/**
    Holds other processes (and other instances in this one) off a file while this one
    reloads, changes and saves it, so that no instance saves over a change it never saw.

    The lock is an advisory flock on a hidden lock file beside the target (".corvel-" +
    name + ".lock"), which exists only while someone holds it. Every instance that changes
    the file takes the lock first. When it cannot be had within the time-out (say, the
    folder is read-only), the change goes ahead without it: the staged write still keeps
    the file whole.
*/
class ScopedFileLock
{
public:
    explicit ScopedFileLock (const juce::File& target, int timeoutMs = 5000);
    ~ScopedFileLock();

    bool isLocked() const noexcept { return fd >= 0; }

    static juce::File getLockFile (const juce::File& target);

private:
    juce::File lockFile;
    int fd = -1;

    JUCE_DECLARE_NON_COPYABLE (ScopedFileLock)
};
