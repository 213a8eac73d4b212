#pragma once

#include "services/GlobalSettings.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace corvel
{
class NoticeFeedRequest;

/**
    The update-notice service of one processor. checkForNotifications parses a fresh
    cached notice document at once and starts the thread "VelmoraPN", which posts one
    request to the maker's notice feed, keeps a good answer as the new cache and parses
    it. A version newer than this build's gives one update notice, handed to the user
    interface as a batch, and an unread count for the header's badge.

    Destroying the service cancels a download in progress and returns at once: nothing
    here waits on the network.
*/
class PluginNotifications : private juce::Thread
{
public:
    struct Notification
    {
        juce::String title, text, link, noticeId;
    };

    using Batch = juce::Array<Notification>;

    /** A service asking the feed at the process's default address. */
    explicit PluginNotifications (const juce::String& productId);

    /** A service asking the feed at the given base address (productId + ".vln" is appended). */
    PluginNotifications (const juce::String& productId, const juce::String& feedBaseAddress);

    ~PluginNotifications() override;

    /** Parses a fresh cache at once and starts the one download, unless notifications are off. */
    void checkForNotifications();

    /** Appends a batch, which becomes the latest; earlier batches are kept until the destructor. */
    void postNotifications (Batch batch);

    /** The notices of the latest batch (message thread). */
    Batch getLatestNotifications() const;

    int getUnreadCount() const noexcept { return unreadCount.load(); }
    void clearUnreadCount() noexcept { unreadCount.store (0); }

    /** Why the last download was not used; empty after a good one. Never shown to the user. */
    juce::String getLastError() const;

    const juce::String& getProductId() const noexcept { return productId; }
    const juce::String& getFeedBaseAddress() const noexcept { return feedBaseAddress; }

    /** The feed address of the download: base address + productId + ".vln". */
    juce::String getFeedAddress() const { return feedBaseAddress + productId + ".vln"; }

    using juce::Thread::getThreadName;
    using juce::Thread::isThreadRunning;
    using juce::Thread::waitForThreadToExit;

    /** True when a's dotted version is higher than b's; missing parts count as 0. */
    static bool isNewerVersion (const juce::String& a, const juce::String& b);

    /** The root element of a notice document, or null for any other text (see OutsideText::parseXml). */
    static std::unique_ptr<juce::XmlElement> parseNoticeDocument (const juce::String& text);

    /** The notices of a document's text, and through unread whether they count as unread. */
    static Batch readNotices (const juce::String& text, const juce::String& lastSeenId, int& unread);

    /** The update notice for an advertised version, with the maker's account page as its link. */
    static Notification makeUpdateNotice (const juce::String& version, const juce::String& noticeId);

    /** The base address every new service of this process asks; tests point it at a local server. */
    static juce::String getDefaultFeedAddress();
    static void setDefaultFeedAddress (const juce::String& baseAddress);

    /** The largest answer or cache file that is read. */
    static constexpr size_t maxDocumentBytes = 64 * 1024;

    /** A cache last written at most this long ago is parsed at once. */
    static constexpr double maxCacheAgeHours = 36.0;

private:
    void run() override;

    /** Posts the request and reads the whole answer; fails on anything but a complete 200. */
    juce::Result download (juce::MemoryBlock& body);

    /** Replaces the cache with the text, its line ends made CR LF; false when nothing was replaced. */
    bool writeCache (const juce::MemoryBlock& body) const;

    void parseNotifications();
    void setLastError (const juce::String& error);
    void cancelDownload();

    const juce::String productId, feedBaseAddress;
    juce::String lastError;
    const juce::String lastSeenId;
    std::atomic<int> unreadCount { 0 };
    GlobalSettings settings;
    juce::File cacheFile;

    juce::CriticalSection lock;
    juce::OwnedArray<Batch> batches;
    Batch* latestBatch = nullptr;

    juce::CriticalSection requestLock;
    NoticeFeedRequest* activeRequest = nullptr;

    JUCE_DECLARE_NON_COPYABLE (PluginNotifications)
};
} // namespace corvel
