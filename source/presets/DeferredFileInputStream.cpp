/*
 * Every stream call goes through open(). Its first call reads the file into data and builds a
 * memory stream over it, and later calls reuse that stream or the remembered failure, so the file
 * is read at most once.
 */
#include "presets/DeferredFileInputStream.h"

#include "services/FileAccess.h"

namespace corvel
{
DeferredFileInputStream::DeferredFileInputStream (juce::File fileToRead)
    : file (std::move (fileToRead))
{
}

juce::MemoryInputStream* DeferredFileInputStream::open()
{
    if (! stream.has_value() && ! failed)
    {
        // The stream is built without a copy of its own, so data must stay unchanged for as long
        // as the stream exists.
        if (FileAccess::readFile (file, data) == FileAccess::ReadResult::ok)
            stream.emplace (data, false);
        else
            failed = true;
    }

    return stream.has_value() ? &*stream : nullptr;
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
    return in != nullptr ? in->read (destBuffer, maxBytesToRead) : -1;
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
