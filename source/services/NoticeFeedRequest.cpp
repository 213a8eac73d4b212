/*
 * Fetches one response over HTTP or HTTPS with libcurl and collects the body in memory up to a
 * limit. perform() drives the transfer in short steps on the calling thread, while curl hands each
 * piece to receive(). cancel() sets a flag and wakes the wait; both the loop and receive() look at
 * that flag. Afterwards the flags and curl's result decide which failure text the caller gets.
 */
#include "services/NoticeFeedRequest.h"

#include "services/NotificationTexts.h"
#include "services/ProductInfo.h"

#include <curl/curl.h>

// The number holds one version part per byte: 0x07 is 7, 0x44 is 68 and 0x00 is the patch level.
static_assert (LIBCURL_VERSION_NUM >= 0x074400, "curl_multi_poll and curl_multi_wakeup need libcurl 7.68");

namespace corvel
{
namespace
{
/** The longest single wait on the network; cancel wakes it earlier. */
constexpr int pollStepMs = 100;

bool initialiseCurl()
{
    // A function-local static runs the global set-up once, even when several threads arrive
    // together, and later requests reuse its result.
    static const bool initialised = curl_global_init (CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return initialised;
}
} // namespace

NoticeFeedRequest::NoticeFeedRequest (const juce::String& url, size_t maxBytes)
    : address (url)
    , maxBodyBytes (maxBytes)
{
    // Without curl both handles stay null, and perform() reports that as a failure.
    if (! initialiseCurl())
        return;

    easy = curl_easy_init();
    multi = curl_multi_init();
}

NoticeFeedRequest::~NoticeFeedRequest()
{
    // The easy handle must leave the multi handle before either is cleaned up.
    if (multi != nullptr && easy != nullptr)
        curl_multi_remove_handle (multi, easy);

    if (easy != nullptr)
        curl_easy_cleanup (easy);

    if (multi != nullptr)
        curl_multi_cleanup (multi);
}

void NoticeFeedRequest::cancel()
{
    // Set before the wake-up, so that the woken loop finds it. curl_multi_wakeup() may be called
    // from another thread during a poll.
    cancelled = true;

    if (multi != nullptr)
        curl_multi_wakeup (multi);
}

size_t NoticeFeedRequest::receive (char* data, size_t size, size_t count, void* userData)
{
    auto& request = *static_cast<NoticeFeedRequest*> (userData);
    const auto numBytes = size * count;

    // Returning fewer bytes than were offered makes curl end the transfer with a write error.
    if (request.cancelled)
        return 0;

    // With a limit of 1000 and 900 bytes held, a piece of 100 still fits; one of 200 is refused
    // whole and the body stays at 900.
    if (request.body.getSize() + numBytes > request.maxBodyBytes)
    {
        request.tooLarge = true;
        return 0;
    }

    request.body.append (data, numBytes);
    return numBytes;
}

juce::Result NoticeFeedRequest::perform()
{
    const auto failure = juce::Result::fail (NotificationTexts::failureText);

    if (easy == nullptr || multi == nullptr)
        return failure;

    const auto userAgent = juce::String (ProductInfo::productName) + "/" + ProductInfo::version;

    // The chain stops at the first option curl refuses. The scheme limit is set for redirects as
    // well, so none can lead to another scheme such as file. receive() gets this object as its
    // user data, so the object must outlive the transfer.
    const auto configured =
        curl_easy_setopt (easy, CURLOPT_URL, address.toRawUTF8()) == CURLE_OK
        && curl_easy_setopt (easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK
        && curl_easy_setopt (easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK
        && curl_easy_setopt (easy, CURLOPT_POST, 1L) == CURLE_OK
        && curl_easy_setopt (easy, CURLOPT_POSTFIELDS, "") == CURLE_OK
        && curl_easy_setopt (easy, CURLOPT_POSTFIELDSIZE, 0L) == CURLE_OK
        && curl_easy_setopt (easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK
        && curl_easy_setopt (easy, CURLOPT_MAXREDIRS, (long) maxRedirects) == CURLE_OK
        && curl_easy_setopt (easy, CURLOPT_CONNECTTIMEOUT_MS, (long) connectionTimeoutMs) == CURLE_OK
        // A transfer that stalls below 100 bytes a second for the time-out ends too.
        && curl_easy_setopt (easy, CURLOPT_LOW_SPEED_LIMIT, 100L) == CURLE_OK
        && curl_easy_setopt (easy, CURLOPT_LOW_SPEED_TIME, (long) (connectionTimeoutMs / 1000)) == CURLE_OK
        && curl_easy_setopt (easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
        && curl_easy_setopt (easy, CURLOPT_USERAGENT, userAgent.toRawUTF8()) == CURLE_OK
        && curl_easy_setopt (easy, CURLOPT_WRITEFUNCTION, &NoticeFeedRequest::receive) == CURLE_OK
        && curl_easy_setopt (easy, CURLOPT_WRITEDATA, this) == CURLE_OK;

    if (! configured)
        return failure;

#if CURL_AT_LEAST_VERSION(7, 87, 0)
    // Cleaning up must not wait for a name lookup that hangs.
    curl_easy_setopt (easy, CURLOPT_QUICK_EXIT, 1L);
#endif

    if (curl_multi_add_handle (multi, easy) != CURLM_OK)
        return failure;

    for (;;)
    {
        if (cancelled)
            return failure;

        int running = 0;

        if (curl_multi_perform (multi, &running) != CURLM_OK)
            return failure;

        // No transfer is running any more, whether it succeeded or failed; the messages read below
        // tell which.
        if (running == 0)
            break;

        if (curl_multi_poll (multi, nullptr, 0, pollStepMs, nullptr) != CURLM_OK)
            return failure;
    }

    // Stands when curl leaves no completion message, so that case ends as a failure.
    auto result = CURLE_COULDNT_CONNECT;
    int numMessages = 0;

    while (auto* message = curl_multi_info_read (multi, &numMessages))
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
            result = message->data.result;

    long responseCode = 0;
    curl_easy_getinfo (easy, CURLINFO_RESPONSE_CODE, &responseCode);
    // Stays 0 when no response came. An HTTP error such as 404 is still a completed transfer for
    // curl, so perform() can succeed and the caller has to look at the status code.
    statusCode = (int) responseCode;

    // Cancelling and an oversized body both reach curl as the same write error, so the flags are
    // tested before its result. Cancelling comes first and wins when both are set.
    if (cancelled)
        return failure;

    if (tooLarge)
        return juce::Result::fail (NotificationTexts::tooLargeText);

    if (result == CURLE_PARTIAL_FILE)
        return juce::Result::fail (NotificationTexts::cutOffText);

    return result == CURLE_OK ? juce::Result::ok() : failure;
}
} // namespace corvel
