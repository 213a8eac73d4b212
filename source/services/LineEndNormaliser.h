#pragma once

#include <juce_core/juce_core.h>

namespace corvel
{
/**
    Writes text with CR LF line ends, a piece at a time: a line feed without a carriage
    return before it becomes "\r\n", an existing "\r\n" stays one pair, and a lone
    carriage return is copied. A "\r" at the end of one piece and a "\n" at the start of
    the next are one pair.
*/
class LineEndNormaliser
{
public:
    explicit LineEndNormaliser (juce::OutputStream& destination) noexcept
        : out (destination)
    {
    }

    /** Writes one piece; false as soon as the stream refuses a write. */
    bool write (const char* data, size_t numBytes);

    /** The whole of a text at once, for callers that hold it in memory. */
    static juce::MemoryBlock normalise (const void* data, size_t numBytes);

private:
    juce::OutputStream& out;
    bool previousWasCarriageReturn = false;

    JUCE_DECLARE_NON_COPYABLE (LineEndNormaliser)
};
} // namespace corvel
