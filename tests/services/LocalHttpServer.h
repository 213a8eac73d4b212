#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/**
    A small HTTP server for tests, on 127.0.0.1 at a port the system picks. It answers
    every request in one fixed way and records the request lines it got.
*/
class LocalHttpServer : private juce::Thread
{
public:
    enum class Mode
    {
        document, ///< 200 with the body
        notFound, ///< 404 with the body
        silent, ///< reads the request and never answers
        trickle, ///< 200 announcing a long body, then one byte of it every 20 ms
        cutOff, ///< 200 announcing twice the body's length, then the body and a hang-up
        unanswered ///< a full connection queue: a client's connect never completes
    };

    explicit LocalHttpServer (Mode mode, const juce::String& body = {});
    ~LocalHttpServer() override;

    int getPort() const noexcept { return port; }

    /** "http://127.0.0.1:<port>/" */
    juce::String getBaseAddress() const;

    juce::StringArray getRequestLines() const;

    /** Waits until a request has arrived; false after the time-out. */
    bool waitForRequest (int timeoutMs) { return requestArrived.wait (timeoutMs); }

    /** Waits until the client of the first request has closed its connection. */
    bool waitForClientToLeave (int timeoutMs) { return clientLeft.wait (timeoutMs); }

private:
    void openFullListener();
    void run() override;
    void serve (juce::StreamingSocket& client);
    bool readRequest (juce::StreamingSocket& client);
    void waitUntilClientLeaves (juce::StreamingSocket& client);
    static bool sendText (juce::StreamingSocket& client, const juce::String& text);

    const Mode mode;
    const juce::String body;
    juce::StreamingSocket listener;
    int port = -1;

    // The unanswered mode's own listener and the connections that fill its queue.
    int fullListener = -1;
    std::vector<int> queueFillers;

    mutable juce::CriticalSection lock;
    juce::StringArray requestLines;
    juce::WaitableEvent requestArrived { true }, clientLeft { true };
};
