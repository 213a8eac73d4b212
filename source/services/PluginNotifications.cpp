/*
 * Tells the user of newer versions: a background thread downloads a small XML document, and only
 * one that passes every check in download replaces the cache file. Notices are not built from the
 * download itself; parseNotifications reads the cache file back, so a fresh cache and a finished
 * download take the same path. One lock covers the batches and the last error, a second only the
 * pointer to the running request, through which the destructor ends a download before it waits for
 * the thread.
 */
#include "services/PluginNotifications.h"

#include "services/FileAccess.h"
#include "services/LineEndNormaliser.h"
#include "services/NoticeFeedRequest.h"
#include "services/NotificationTexts.h"
#include "services/OutsideText.h"
#include "services/ProductInfo.h"
#include "services/XmlFile.h"

namespace corvel
{
namespace
{
// One address for the whole process, with its own lock because one thread may set it while another
// builds a service.
struct DefaultFeedAddress
{
    juce::CriticalSection lock;
    juce::String address { NotificationTexts::feedBaseAddress };
};

DefaultFeedAddress& defaultFeedAddress()
{
    static DefaultFeedAddress instance;
    return instance;
}

/** A file's text when it is no larger than a notice document may be; empty otherwise. */
juce::String readSmallTextFile (const juce::File& file)
{
    juce::MemoryBlock data;

    if (FileAccess::readFile (file, data, (juce::int64) PluginNotifications::maxDocumentBytes)
        != FileAccess::ReadResult::ok)
        return {};

    return OutsideText::decode (data.getData(), data.getSize());
}
} // namespace

//==============================================================================
PluginNotifications::PluginNotifications (const juce::String& id)
    : PluginNotifications (id, getDefaultFeedAddress())
{
}

PluginNotifications::PluginNotifications (const juce::String& id, const juce::String& baseAddress)
    : juce::Thread ("VelmoraPN")
    , productId (id)
    , feedBaseAddress (baseAddress)
{
    postNotifications ({});
}

PluginNotifications::~PluginNotifications()
{
    // The exit signal must come before the cancel: download tests it under requestLock before it
    // publishes its request, so either it sees the signal and never starts, or cancelDownload
    // finds the request. The wait has no time-out because run uses this object's members until it
    // returns.
    signalThreadShouldExit();
    notify();
    cancelDownload();
    waitForThreadToExit (-1);
}

juce::String PluginNotifications::getDefaultFeedAddress()
{
    auto& shared = defaultFeedAddress();
    const juce::ScopedLock sl (shared.lock);
    return shared.address;
}

void PluginNotifications::setDefaultFeedAddress (const juce::String& baseAddress)
{
    auto& shared = defaultFeedAddress();
    const juce::ScopedLock sl (shared.lock);
    shared.address = baseAddress;
}

//==============================================================================
void PluginNotifications::checkForNotifications()
{
    // A check during a download is dropped; this also keeps cacheFile, which has no lock, from
    // changing while run uses it.
    if (isThreadRunning())
        return;

    postNotifications ({});
    settings.loadMakerSettings();
    settings.loadProductSettings();

    if (! settings.getMakerBool (ProductInfo::Keys::notificationsOn, true))
        return;

    cacheFile = settings.getNewsCacheFile();

    if (cacheFile.existsAsFile())
    {
        const auto ageMs = juce::Time::currentTimeMillis() - cacheFile.getLastModificationTime().toMilliseconds();

        // An age of exactly 36.0 hours still counts as fresh, and so does a file dated in the
        // future, whose age is negative. An older cache is not parsed now, but stays in place
        // until a download replaces it.
        if ((double) ageMs * 0.001 / 3600.0 <= maxCacheAgeHours)
            parseNotifications();
    }
    else
    {
        cacheFile.create();
    }

    startThread();
}

void PluginNotifications::run()
{
    setLastError ({});

    juce::MemoryBlock body;
    const auto result = download (body);

    if (threadShouldExit())
        return;

    if (result.failed())
    {
        setLastError (result.getErrorMessage());
        return;
    }

    // A failed write does not end the run: parseNotifications then works from whatever the cache
    // file still holds.
    if (! writeCache (body))
        setLastError (NotificationTexts::cacheWriteText);

    parseNotifications();
}

juce::Result PluginNotifications::download (juce::MemoryBlock& body)
{
    NoticeFeedRequest request (getFeedAddress(), maxDocumentBytes);

    {
        const juce::ScopedLock sl (requestLock);

        if (threadShouldExit())
            return juce::Result::fail (NotificationTexts::failureText);

        // Published under the lock, but performed outside it, since cancelDownload needs the same
        // lock to interrupt perform.
        activeRequest = &request;
    }

    const auto result = request.perform();

    {
        // The request lives on this stack frame, so the pointer must be gone before the function
        // returns; otherwise cancelDownload could call a destroyed object.
        const juce::ScopedLock sl (requestLock);
        activeRequest = nullptr;
    }

    if (threadShouldExit())
        return juce::Result::fail (NotificationTexts::failureText);

    if (result.failed())
        return result;

    if (const auto status = request.getStatusCode(); status != 200)
        return juce::Result::fail (NotificationTexts::badStatusText + juce::String (status) + ".");

    const auto& received = request.getBody();
    const auto text = OutsideText::decode (received.getData(), received.getSize());

    if (text.contains ("error"))
        return juce::Result::fail (text);

    // Checked before the cache is touched, so an answer such as an HTML page cannot push out a
    // good document.
    if (parseNoticeDocument (text) == nullptr)
        return juce::Result::fail (NotificationTexts::notANoticeText);

    body = request.getBody();
    return juce::Result::ok();
}

void PluginNotifications::cancelDownload()
{
    const juce::ScopedLock sl (requestLock);

    if (activeRequest != nullptr)
        activeRequest->cancel();
}

bool PluginNotifications::writeCache (const juce::MemoryBlock& body) const
{
    const auto text = LineEndNormaliser::normalise (body.getData(), body.getSize());
    return XmlFile::writeBytes (text.getData(), text.getSize(), cacheFile);
}

//==============================================================================
std::unique_ptr<juce::XmlElement> PluginNotifications::parseNoticeDocument (const juce::String& text)
{
    auto root = OutsideText::parseXml (text);

    if (root == nullptr || ! root->getTagName().equalsIgnoreCase (NotificationTexts::noticeTag))
        return {};

    return root;
}

PluginNotifications::Batch
PluginNotifications::readNotices (const juce::String& text, const juce::String& seenId, int& unread)
{
    Batch notices;
    unread = 0;

    if (const auto root = parseNoticeDocument (text))
    {
        const auto version = root->getStringAttribute (NotificationTexts::versionAttribute);
        const auto id = root->getStringAttribute (NotificationTexts::idAttribute);

        if (isNewerVersion (version, NotificationTexts::currentVersion))
        {
            notices.add (makeUpdateNotice (version, id));

            if (id.contains (NotificationTexts::unreadWord) && ! id.equalsIgnoreCase (seenId))
                unread = 1;
        }
    }

    return notices;
}

PluginNotifications::Notification PluginNotifications::makeUpdateNotice (const juce::String& version,
                                                                         const juce::String& noticeId)
{
    // The fields follow the order of Notification. The link is made of constants alone; the
    // document supplies only the version and the id.
    return { NotificationTexts::updateTitlePrefix + version,
             NotificationTexts::updateText,
             juce::String ("https://") + NotificationTexts::accountHost + NotificationTexts::accountPathAndQuery,
             noticeId };
}

void PluginNotifications::parseNotifications()
{
    int unread = 0;
    auto notices = readNotices (readSmallTextFile (cacheFile), lastSeenId, unread);

    if (threadShouldExit())
        return;

    // Stored before the batch is posted, so whoever finds the new batch does not still find the
    // count of the previous one.
    unreadCount.store (unread);
    postNotifications (std::move (notices));
}

void PluginNotifications::postNotifications (Batch batch)
{
    auto posted = std::make_unique<Batch> (std::move (batch));
    const juce::ScopedLock sl (lock);
    // The array owns each batch on the heap, so latestBatch stays valid when the array grows.
    latestBatch = batches.add (std::move (posted));
}

PluginNotifications::Batch PluginNotifications::getLatestNotifications() const
{
    const juce::ScopedLock sl (lock);
    return latestBatch != nullptr ? *latestBatch : Batch();
}

juce::String PluginNotifications::getLastError() const
{
    const juce::ScopedLock sl (lock);
    return lastError;
}

void PluginNotifications::setLastError (const juce::String& error)
{
    const juce::ScopedLock sl (lock);
    lastError = error;
}

//==============================================================================
bool PluginNotifications::isNewerVersion (const juce::String& a, const juce::String& b)
{
    juce::StringArray partsA, partsB;
    partsA.addTokens (a, ".", {});
    partsB.addTokens (b, ".", {});

    while (partsA.size() < partsB.size())
        partsA.add ("0");

    while (partsB.size() < partsA.size())
        partsB.add ("0");

    // Parts compare as numbers, not text: for 1.10 against 1.9.2 the first becomes 1.10.0, the 1s
    // are equal, and 10 > 9 gives true. Equal versions give false, and an empty version compares
    // as zeros.
    for (int i = 0; i < partsA.size(); ++i)
    {
        const auto x = partsA[i].getLargeIntValue();
        const auto y = partsB[i].getLargeIntValue();

        if (x != y)
            return x > y;
    }

    return false;
}
} // namespace corvel
