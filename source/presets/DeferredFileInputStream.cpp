#include "presets/DeferredFileInputStream.h"

namespace corvel
{
DeferredFileInputStream::DeferredFileInputStream (juce::File fileToRead)
    : file (std::move (fileToRead))
{
}

juce::FileInputStream* DeferredFileInputStream::open()
{
    if (stream == nullptr && ! failed)
    {
        stream = std::make_unique<juce::FileInputStream> (file);

        if (stream->failedToOpen())
        {
            stream.reset();
            failed = true;
        }
    }

    return stream.get();
}

juce::int64 DeferredFileInputStream::getTotalLength()
{
    auto* in = open();
    return in != nullptr ? in->getTotalLength() : -1;
}

bool DeferredFileInputStream::isExhausted()
{
    // A file that cannot be read is not exhausted: its reader is to see the error.
    auto* in = open();
    return in != nullptr && in->isExhausted();
}

int DeferredFileInputStream::read (void* destBuffer, int maxBytesToRead)
{
    auto* in = open();

    if (in == nullptr)
        return -1;

    const auto num = in->read (destBuffer, maxBytesToRead);

    // A read error would otherwise look like an endless run of empty reads.
    if (num <= 0 && maxBytesToRead > 0 && ! in->isExhausted())
        return -1;

    return num;
}

juce::int64 DeferredFileInputStream::getPosition()
{
    auto* in = open();
    return in != nullptr ? in->getPosition() : 0;
}

bool DeferredFileInputStream::setPosition (juce::int64 newPosition)
{
    auto* in = open();
    return in != nullptr && in->setPosition (newPosition);
}
} // namespace corvel
