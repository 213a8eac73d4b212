#pragma once

#include <juce_core/juce_core.h>

namespace corvel
{
/**
    Reads a file that it opens only when it is first read from, so that an archive builder
    holding one stream per preset keeps a single file open at a time. A file that cannot be
    opened or read reports a read error (-1) instead of looking empty.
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
    juce::FileInputStream* open();

    juce::File file;
    std::unique_ptr<juce::FileInputStream> stream;
    bool failed = false;

    JUCE_DECLARE_NON_COPYABLE (DeferredFileInputStream)
};
} // namespace corvel
