#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace corvel
{
/**
    Reads a file that it loads only when it is first read from, so that an archive builder
    holding one stream per preset holds no file open and no preset in memory before its
    turn. Only a regular file of at most FileAccess::maxDocumentBytes is read, to its end;
    anything else (missing, unreadable, a named pipe, far too large) reports a read error
    (-1) instead of looking empty.
*/
class DeferredFileInputStream : public juce::InputStream
{
public:
    explicit DeferredFileInputStream (juce::File fileToRead);

    juce::int64 getTotalLength() override;
    bool isExhausted() override;
    int read (void* destBuffer, int maxBytesToRead) override;
    juce::int64 getPosition() override;
    bool setPosition (juce::int64 newPosition) override;

private:
    juce::MemoryInputStream* open();

    juce::File file;
    juce::MemoryBlock data;
    std::optional<juce::MemoryInputStream> stream;
    bool failed = false;

    JUCE_DECLARE_NON_COPYABLE (DeferredFileInputStream)
};
} // namespace corvel
