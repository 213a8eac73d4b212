/*
 * Answers HTTP requests from one background thread in a way fixed at construction. The constructor
 * binds a port and starts the thread; run then takes one client at a time and passes it to serve,
 * which reads the request head, replies according to the mode and mostly waits for the client to
 * hang up. Waits on sockets are short polls, so a stop request is noticed quickly. The recorded
 * request lines are shared with the test's thread under a lock, and two events report progress to
 * it. The unanswered mode runs no thread and uses a raw listening socket instead.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <csignal>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Longest wait on a socket before a loop checks again whether the thread should stop.
constexpr int pollMs = 10;
}

LocalHttpServer::LocalHttpServer (Mode m, const juce::String& text)
    : juce::Thread ("LocalHttpServer")
    , mode (m)
    , body (text)
{
    // A client that hangs up must not end the test run with SIGPIPE.
    std::signal (SIGPIPE, SIG_IGN);

    if (mode == Mode::unanswered)
    {
        openFullListener();
        return;
    }

    // Port 0 lets the system choose a free one, which is read back afterwards. If binding fails,
    // port keeps its initial -1.
    if (listener.createListener (0, "127.0.0.1"))
        port = listener.getBoundPort();

    startThread();
}

LocalHttpServer::~LocalHttpServer()
{
    // The thread uses the listener, so it is stopped before the listener closes.
    stopThread (5000);
    listener.close();

    for (const auto fd : queueFillers)
        ::close (fd);

    if (fullListener >= 0)
        ::close (fullListener);
}

void LocalHttpServer::openFullListener()
{
    // A listener that never accepts, with a backlog of one: once a connection or two
    // wait in its queue, the system drops every further connection request unanswered.
    fullListener = ::socket (AF_INET, SOCK_STREAM, 0);

    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    socklen_t length = sizeof (address);

    // Binding to port 0 makes the system choose; getsockname then writes the chosen port into
    // address, which is also the destination of the connects below. On failure port stays -1.
    if (fullListener < 0 || ::bind (fullListener, reinterpret_cast<sockaddr*> (&address), length) != 0
        || ::listen (fullListener, 0) != 0
        || ::getsockname (fullListener, reinterpret_cast<sockaddr*> (&address), &length) != 0)
        return;

    port = ntohs (address.sin_port);

    for (int i = 0; i < 3; ++i)
    {
        // Non-blocking, because a connect that the full queue leaves unanswered would otherwise
        // hang the constructor.
        const auto fd = ::socket (AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect (fd, reinterpret_cast<sockaddr*> (&address), length);
        // Kept open until the destructor, so the queue stays full for the server's lifetime.
        queueFillers.push_back (fd);
    }

    // Gives the connection attempts time to settle in the queue before a test's client tries its
    // own.
    juce::Thread::sleep (50);
}

juce::String LocalHttpServer::getBaseAddress() const
{
    return "http://127.0.0.1:" + juce::String (port) + "/";
}

juce::StringArray LocalHttpServer::getRequestLines() const
{
    // The server thread may be adding a line, so the copy is made under the lock.
    const juce::ScopedLock sl (lock);
    return requestLines;
}

void LocalHttpServer::run()
{
    while (! threadShouldExit())
    {
        // 1 means a client is waiting; 0 is a time-out and -1 an error, and both lead back to the
        // stop check.
        if (listener.waitUntilReady (true, pollMs) != 1)
            continue;

        if (std::unique_ptr<juce::StreamingSocket> client { listener.waitForNextConnection() })
        {
            serve (*client);
            client->close();
            // Set whenever serve returns, so also after the server hung up first, as in cutOff.
            // The event is manual-reset and stays set from the first client on.
            clientLeft.signal();
        }
    }
}

// True only if every byte went out; a partial write counts as failure, and empty text succeeds
// without a write.
bool LocalHttpServer::sendText (juce::StreamingSocket& client, const juce::String& text)
{
    const auto utf8 = text.toStdString();
    return utf8.empty() || client.write (utf8.data(), (int) utf8.size()) == (int) utf8.size();
}

// Collects bytes until the blank line that ends the request head, then records the first line.
// Returns false on a socket error, an early hang-up or a stop request.
bool LocalHttpServer::readRequest (juce::StreamingSocket& client)
{
    juce::MemoryBlock received;
    int headerEnd = -1;

    while (headerEnd < 0 && ! threadShouldExit())
    {
        const auto ready = client.waitUntilReady (true, pollMs);

        if (ready < 0)
            return false;

        if (ready == 0)
            continue;

        char buffer[1024];
        const auto numRead = client.read (buffer, (int) sizeof (buffer), false);

        if (numRead <= 0)
            return false;

        received.append (buffer, (size_t) numRead);
        // Searches everything received so far, because the four-byte marker may be split between
        // two reads.
        headerEnd = received.toString().indexOf ("\r\n\r\n");
    }

    if (headerEnd < 0)
        return false;

    const auto head = received.toString().substring (0, headerEnd);
    const juce::ScopedLock sl (lock);
    // Added before the signal, so a test woken by waitForRequest finds the line.
    requestLines.add (head.upToFirstOccurrenceOf ("\r\n", false, false));
    requestArrived.signal();
    return true;
}

void LocalHttpServer::waitUntilClientLeaves (juce::StreamingSocket& client)
{
    while (! threadShouldExit())
    {
        const auto ready = client.waitUntilReady (true, pollMs);

        if (ready < 0)
            return;

        char buffer[256];

        // Bytes that still arrive are read and dropped; a ready socket that yields none has been
        // closed.
        if (ready == 1 && client.read (buffer, (int) sizeof (buffer), false) <= 0)
            return;
    }
}

void LocalHttpServer::serve (juce::StreamingSocket& client)
{
    if (! readRequest (client))
        return;

    // Content-Length counts bytes, not characters: an "é" is one character but two bytes in UTF-8.
    const auto bodyLength = (int) body.getNumBytesAsUTF8();
    const auto header = [] (const juce::String& status, int contentLength)
    {
        return "HTTP/1.1 " + status + "\r\nContent-Type: text/xml\r\nContent-Length: " + juce::String (contentLength)
               + "\r\nConnection: close\r\n\r\n";
    };

    switch (mode)
    {
        case Mode::document:
            sendText (client, header ("200 OK", bodyLength) + body);
            break;

        case Mode::notFound:
            sendText (client, header ("404 Not Found", bodyLength) + body);
            break;

        case Mode::cutOff:
            // A 10-byte body is announced as 20. Returning at once lets run close the connection,
            // so the client sees the document end early.
            sendText (client, header ("200 OK", bodyLength * 2) + body);
            return;

        case Mode::silent:
            waitUntilClientLeaves (client);
            return;

        case Mode::unanswered:
            return;

        case Mode::trickle:
            // At one byte every 20 ms, this length would take more than five hours to deliver.
            if (! sendText (client, header ("200 OK", 1000000)))
                return;

            while (! threadShouldExit())
            {
                // The wait doubles as the pause between bytes. Only a time-out, 0, goes on;
                // anything the client sends, a hang-up or an error ends the reply.
                if (client.waitUntilReady (true, 20) != 0 || ! sendText (client, "<"))
                    return;
            }
            return;
    }

    // Reached after a complete reply. Letting the client close first means clientLeft reports its
    // own departure.
    waitUntilClientLeaves (client);
}
