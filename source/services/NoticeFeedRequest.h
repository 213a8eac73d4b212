#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace corvel
{
/**
    One POST to the notice feed, read into memory. It waits on the network in short
    steps, so that cancel (from any thread) ends it at once, whether it is resolving,
    connecting or reading; an answer larger than the limit ends it too.
*/
class NoticeFeedRequest
{
public:
    NoticeFeedRequest (const juce::String& address, size_t maxBodyBytes);
    ~NoticeFeedRequest();

    /**
        Sends the request (an empty form body; the address carries no parameters) and
        reads the answer. Ok when a whole answer arrived, whatever its status; failed
        when there was no answer, it was cut off or too large, or the request was cancelled.
    */
    juce::Result perform();

    /** Ends perform as soon as possible. Safe from any thread while perform runs. */
    void cancel();

    int getStatusCode() const noexcept { return statusCode; }
    const juce::MemoryBlock& getBody() const noexcept { return body; }

    static constexpr int connectionTimeoutMs = 5000;
    static constexpr int maxRedirects = 5;

private:
    static size_t receive (char* data, size_t size, size_t count, void* request);

    const juce::String address;
    const size_t maxBodyBytes;
    void* easy = nullptr;
    void* multi = nullptr;
    std::atomic<bool> cancelled { false };
    bool tooLarge = false;
    int statusCode = 0;
    juce::MemoryBlock body;

    JUCE_DECLARE_NON_COPYABLE (NoticeFeedRequest)
};
} // namespace corvel
