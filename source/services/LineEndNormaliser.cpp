#include "services/LineEndNormaliser.h"

namespace corvel
{
namespace
{
bool writeRun (juce::OutputStream& out, const char* data, size_t numBytes)
{
    return numBytes == 0 || out.write (data, numBytes);
}
} // namespace

bool LineEndNormaliser::write (const char* data, size_t numBytes)
{
    size_t runStart = 0;

    for (size_t i = 0; i < numBytes; ++i)
    {
        const auto c = data[i];

        if (c == '\n' && ! previousWasCarriageReturn)
        {
            // Copy the run up to this line feed, then a carriage return; the line feed
            // itself starts the next run.
            if (! writeRun (out, data + runStart, i - runStart) || ! out.writeByte ('\r'))
                return false;

            runStart = i;
        }

        previousWasCarriageReturn = (c == '\r');
    }

    return writeRun (out, data + runStart, numBytes - runStart);
}

juce::MemoryBlock LineEndNormaliser::normalise (const void* data, size_t numBytes)
{
    juce::MemoryOutputStream result;
    LineEndNormaliser (result).write (static_cast<const char*> (data), numBytes);
    return result.getMemoryBlock();
}
} // namespace corvel
