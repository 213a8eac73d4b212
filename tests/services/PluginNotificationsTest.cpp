/*
 * Tests the notice service from version comparison and document reading up to real downloads from
 * a local HTTP server. A check first uses a fresh cache file, then a background thread posts a
 * request, checks the answer, normalises its line ends and replaces the cache. The tests therefore
 * wait for that thread before they look at the results of a download. Failure cases compare the
 * cache byte for byte and look for leftover temporary files. The cache file and the saved settings
 * are shared by all service instances, so each test sets up the state it needs before it starts a
 * check.
 */
#include "LocalHttpServer.h"
#include "support/FileTestSupport.h"
#include "support/ScopedFileSizeLimit.h"

#include "engine/TessaraAudioProcessor.h"
#include "services/GlobalSettings.h"
#include "services/LineEndNormaliser.h"
#include "services/NotificationTexts.h"
#include "services/PluginNotifications.h"
#include "services/ProductInfo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using corvel::PluginNotifications;
namespace Texts = corvel::NotificationTexts;

namespace
{
// An upper bound for waiting on threads and requests, not an expected duration; a passing test
// goes on as soon as the event happens.
constexpr int downloadTimeoutMs = 10000;

// The text mixes "\n" and "\r\n" on purpose to the effect that a normalised cache differs from
// what the server sent, so a test can tell the two apart.
juce::String noticeDocument (const juce::String& version, const juce::String& id)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VELMORA_NOTICE_DOC version=\"" + version + "\" id=\"" + id
           + "\">\n  <ignored/>\r\n</VELMORA_NOTICE_DOC>\n";
}

juce::File getCacheFile()
{
    return GlobalSettings().getNewsCacheFile();
}

// The services under test are not handed any settings, so the switch has to be saved before a
// check to have an effect.
void setNotificationsOn (bool on)
{
    GlobalSettings settings;
    settings.loadMakerSettings();
    settings.setMakerBool (ProductInfo::Keys::notificationsOn, on);
    settings.saveMakerSettings();
}

// The null line-feed argument makes JUCE write the text's line ends unchanged, which the byte
// comparisons rely on. The age is set after the text, since writing would reset the modification
// time.
void writeCache (const juce::String& text, double hoursAgo)
{
    const auto cache = getCacheFile();
    ASSERT_TRUE (cache.replaceWithText (text, false, false, nullptr));
    ASSERT_TRUE (cache.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::hours (hoursAgo)));
}

juce::MemoryBlock fileBytes (const juce::File& f)
{
    juce::MemoryBlock data;
    f.loadFileAsData (data);
    return data;
}

/** Runs one check against a server and waits for the download to end. */
void checkAndWait (PluginNotifications& service)
{
    service.checkForNotifications();
    // This returns true at once when no thread is running, so it also suits a check that has
    // already finished. A failed assertion leaves only this helper, not the calling test.
    ASSERT_TRUE (service.waitForThreadToExit (downloadTimeoutMs));
}
} // namespace

//==============================================================================
TEST (PluginNotifications, IsNewerVersion)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool newer;
    };

    // Parts are compared as numbers, so 10 beats 9, and a missing or empty part counts as zero:
    // "2.0" equals "2.0.0", and "2..1" reads as 2.0.1. Letters add nothing, which makes "2.0.0a"
    // equal to "2.0.0" and "x.y" equal to "0.0".
    const Case cases[] = { { "2.0.1", "2.0.0", true },   { "2.0", "2.0.0", false },    { "2.0.0", "2.0.0", false },
                           { "10.0.0", "9.9.9", true },  { "2.0.0a", "2.0.0", false }, { "2.1", "2.0.9", true },
                           { "1.9.9", "2.0.0", false },  { "2.0.0.1", "2.0.0", true }, { "", "2.0.0", false },
                           { "2..1", "2.0.0", true },    { "x.y", "0.0", false },      { "3", "2.9.9", true },
                           { "2.0.0", "2.0.0.1", false } };

    for (const auto& c : cases)
        EXPECT_EQ (PluginNotifications::isNewerVersion (c.a, c.b), c.newer) << c.a << " vs " << c.b;
}

TEST (PluginNotifications, ReadsNoticeDocuments)
{
    struct Case
    {
        juce::String text;
        int notices;
        // Can be lower than the number of notices: the "news-210" row is listed but not counted as
        // unread, unlike the rows whose id starts with "update".
        int unread;
    };

    const Case cases[] = {
        { noticeDocument ("2.1.0", "update-210"), 1, 1 },
        { noticeDocument ("2.1.0", "news-210"), 1, 0 },
        { noticeDocument ("2.0.0", "update-200"), 0, 0 },
        { noticeDocument ("1.5", "update-150"), 0, 0 },
        { "<velmora_notice_doc version=\"3.0\" id=\"update\"/>", 1, 1 },
        { "<OTHER_DOCUMENT version=\"3.0\" id=\"update\"/>", 0, 0 },
        { "<VELMORA_NOTICE_DOC id=\"update\"/>", 0, 0 },
        { "<!DOCTYPE VELMORA_NOTICE_DOC [<!ENTITY v \"3.0\">]><VELMORA_NOTICE_DOC version=\"&v;\" id=\"update\"/>",
          0,
          0 },
        { "<!DOCTYPE VELMORA_NOTICE_DOC SYSTEM \"/etc/hostname\"><VELMORA_NOTICE_DOC version=\"&v;\"/>", 0, 0 },
        { "<VELMORA_NOTICE_DOC version=\"3.0\" id=\"update\"><?\?>text</VELMORA_NOTICE_DOC>", 0, 0 },
        { "<?xml version=\"1.0\"?><?other?><VELMORA_NOTICE_DOC version=\"3.0\" id=\"update\"/>", 1, 1 },
        { "<VELMORA_NOTICE_DOC version=\"&#51;.0\" id=\"update&amp;&lt;&#x41;\"/>", 1, 1 },
        { "<VELMORA_NOTICE_DOC version=\"3.0\" id=\"update\">&<A>x</VELMORA_NOTICE_DOC>", 0, 0 },
        { "<VELMORA_NOTICE_DOC version=\"3.0\" id=\"update&#0;\"/>", 0, 0 },
        { "<VELMORA_NOTICE_DOC version=\"3.0\" id=\"&own;\"/>", 1, 0 },
        { "<VELMORA_NOTICE_DOC version=\"3.0\"", 0, 0 },
        { "<VELMORA_NOTICE_DOC version=\"3.0\"></VELMORA_NOTICE_DOC", 0, 0 },
        { "<VELMORA_NOTICE_DOC version=\"3.0\"><more>", 0, 0 },
        { "<VELMORA_NOTICE_DOC version=\"3.0\" id=\"update\"/>\r\n<!-- trailing -->\r\n", 1, 1 },
        { "", 0, 0 },
        { "not xml at all", 0, 0 },
    };

    for (const auto& c : cases)
    {
        // Starts at a value no count can have, so an expected zero passes only if readNotices
        // really sets it.
        int unread = -1;
        const auto notices = PluginNotifications::readNotices (c.text, {}, unread);
        EXPECT_EQ (notices.size(), c.notices) << c.text;
        EXPECT_EQ (unread, c.unread) << c.text;
    }

    int unread = -1;
    // Seen ids are compared without regard to case: the notice is still returned, only the unread
    // count drops to zero.
    const auto seen = PluginNotifications::readNotices (noticeDocument ("2.1.0", "update-210"), "UPDATE-210", unread);
    EXPECT_EQ (seen.size(), 1);
    EXPECT_EQ (unread, 0) << "an id already seen is not unread";
}

TEST (PluginNotifications, UpdateNoticeHasFixedTextsAndAccountLink)
{
    int unread = 0;
    // Only the version and the id come from the document; the wording and the link checked below
    // appear nowhere in it.
    const auto notices = PluginNotifications::readNotices (noticeDocument ("2.3.1", "update-231"), {}, unread);
    ASSERT_EQ (notices.size(), 1);
    EXPECT_EQ (notices[0].title, "New Version Available: v.2.3.1");
    EXPECT_EQ (notices[0].text, "Log in to your account to download the new version.");
    EXPECT_EQ (notices[0].link, "https://www.velmora.com/account/?source=pni");
    EXPECT_EQ (notices[0].noticeId, "update-231");
}

TEST (PluginNotifications, NewServiceHasOneEmptyBatchAndRunsNothing)
{
    // The base address must bring its own final slash, since the product id and ".vln" are simply
    // appended to it.
    PluginNotifications service ("tsr2fx", "http://127.0.0.1:9/");
    EXPECT_EQ (service.getThreadName(), "VelmoraPN");
    EXPECT_TRUE (service.getLatestNotifications().isEmpty());
    EXPECT_EQ (service.getUnreadCount(), 0);
    EXPECT_FALSE (service.isThreadRunning());
    EXPECT_EQ (service.getFeedAddress(), "http://127.0.0.1:9/tsr2fx.vln");
}

TEST (PluginNotifications, ProcessorUsesProductIdAndDefaultAddress)
{
    TessaraAudioProcessor processor;
    // In the test run the default address points at this machine, so building a processor here
    // does not contact the public server.
    EXPECT_EQ (processor.getNotifications().getFeedAddress(), "http://127.0.0.1:9/tsr2fx.vln");
    // The public address is checked from its constants alone, without a service that would use it.
    EXPECT_EQ (juce::String (Texts::feedBaseAddress) + Texts::productId + ".vln",
               "https://notices.velmora.com/pn/tsr2fx.vln");
}

//==============================================================================
TEST (LineEndNormaliser, MakesEveryLineEndCrLf)
{
    struct Case
    {
        // Each piece is one write call, so a row can split a line end between two calls.
        std::vector<std::string> pieces;
        std::string expected;
    };

    // Only a "\n" without a "\r" before it gains one, and a lone "\r" stays. The last byte must be
    // remembered across writes: "a\r" followed by "\nb" gives "a\r\nb", not "a\r\r\nb".
    const Case cases[] = {
        { { "" }, "" },
        { { "a\nb\n" }, "a\r\nb\r\n" },
        { { "a\r\nb\r\n" }, "a\r\nb\r\n" },
        { { "\n\n" }, "\r\n\r\n" },
        { { "a\rb" }, "a\rb" },
        { { "\r\r\n" }, "\r\r\n" },
        { { "a\r", "\nb" }, "a\r\nb" },
        { { "a\r", "b\n" }, "a\rb\r\n" },
        { { "a\r" }, "a\r" },
        { { "a", "\n", "\n" }, "a\r\n\r\n" },
        { { "\r", "\r", "\n", "\n" }, "\r\r\n\r\n" },
        { { "no line end" }, "no line end" },
    };

    for (const auto& c : cases)
    {
        juce::MemoryOutputStream out;
        // A new object for each row, so a "\r" at the end of one row cannot affect the "\n" at the
        // start of the next.
        corvel::LineEndNormaliser normaliser (out);

        for (const auto& piece : c.pieces)
            EXPECT_TRUE (normaliser.write (piece.data(), piece.size()));

        // Read while the normaliser still exists and without a closing call, so a trailing "\r"
        // must have been passed on at once rather than held back.
        const auto& block = out.getMemoryBlock();
        EXPECT_EQ (std::string (static_cast<const char*> (block.getData()), block.getSize()), c.expected);
    }

    // Five bytes go in and six come out: only the first line end grows, the second is already
    // complete.
    const auto whole = corvel::LineEndNormaliser::normalise ("x\ny\r\n", 5);
    EXPECT_EQ (whole.toString(), "x\r\ny\r\n");
}

//==============================================================================
TEST (PluginNotifications, DisabledNotificationsStartNothingAndCreateNoFile)
{
    setNotificationsOn (false);
    // The server offers a valid unread notice, so the empty results below can only come from the
    // switch.
    const LocalHttpServer server (LocalHttpServer::Mode::document, noticeDocument ("2.1.0", "update-210"));
    PluginNotifications service (Texts::productId, server.getBaseAddress());

    service.checkForNotifications();

    EXPECT_FALSE (service.isThreadRunning());
    // Even the cache's folder must not appear when notifications are off.
    EXPECT_FALSE (GlobalSettings().getTempFolder().getChildFile ("News").exists());
    EXPECT_TRUE (service.getLatestNotifications().isEmpty());
    EXPECT_TRUE (server.getRequestLines().isEmpty());
}

// Adds no state of its own; it gives the tests that run download threads a separate suite name, by
// which they can be selected or left out.
class PluginNotificationsConcurrency : public ::testing::Test
{
};

TEST_F (PluginNotificationsConcurrency, FreshCacheIsParsedAtOnceAndStaleOneIsNot)
{
    // The server answers 404, so only the cache can give a notice.
    for (const auto hours : { 35.0, 37.0 })
    {
        // The ages lie one hour on either side of the limit of 36 hours.
        writeCache (noticeDocument ("2.1.0", "update-210"), hours);

        LocalHttpServer server (LocalHttpServer::Mode::notFound);
        PluginNotifications service (Texts::productId, server.getBaseAddress());
        service.checkForNotifications();

        const auto fresh = hours < 36.0;
        // Read without waiting for the thread, so a fresh cache must already be parsed when
        // checkForNotifications returns.
        EXPECT_EQ (service.getLatestNotifications().size(), fresh ? 1 : 0) << hours;
        EXPECT_EQ (service.getUnreadCount(), fresh ? 1 : 0) << hours;

        // The request count is reliable only after the thread has ended.
        ASSERT_TRUE (service.waitForThreadToExit (downloadTimeoutMs));
        EXPECT_EQ (server.getRequestLines().size(), 1) << "the download runs either way";
    }
}

TEST_F (PluginNotificationsConcurrency, DownloadIsCachedWithCrLfAndPostsTheNotice)
{
    const auto document = noticeDocument ("2.1.0", "update-210");
    LocalHttpServer server (LocalHttpServer::Mode::document, document);
    PluginNotifications service (Texts::productId, server.getBaseAddress());

    // With no cache beforehand, the notice found later must come from the download.
    ASSERT_FALSE (getCacheFile().exists());
    checkAndWait (service);

    EXPECT_EQ (server.getRequestLines(), juce::StringArray ("POST /tsr2fx.vln HTTP/1.1"));
    EXPECT_EQ (service.getLastError(), "");

    // The expected bytes are built with the same normaliser, whose own rules are tested separately
    // above.
    const auto expected = corvel::LineEndNormaliser::normalise (document.toRawUTF8(), document.getNumBytesAsUTF8());
    EXPECT_EQ (fileBytes (getCacheFile()), expected);

    const auto notices = service.getLatestNotifications();
    ASSERT_EQ (notices.size(), 1);
    EXPECT_EQ (notices[0].title, "New Version Available: v.2.1.0");
    EXPECT_EQ (service.getUnreadCount(), 1);

    // Nothing but the cache is left in the folder: the temporary file is gone.
    EXPECT_EQ (getCacheFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories
                                                                              | juce::File::ignoreHiddenFiles,
                                                                          "*"),
               1);
    // The count above ignores hidden files, so names that begin with a dot need this second
    // search.
    EXPECT_EQ (getCacheFile().getParentDirectory().findChildFiles (juce::File::findFiles, false, ".*").size(), 0);
}

TEST_F (PluginNotificationsConcurrency, BadAnswersKeepTheCacheByteForByte)
{
    struct Case
    {
        const char* name;
        LocalHttpServer::Mode mode;
        juce::String body;
    };

    // Newer than 2.0.0, so if a failed or cut-off answer were accepted, its notice would show up
    // in the checks below.
    const auto goodDocument = noticeDocument ("2.5.0", "update-250");
    // The "error body" row is well-formed with a high version and is still refused. The "too
    // large" row adds 9000 comments of 8 characters, 72000 in all, to a document that is otherwise
    // valid.
    const Case cases[] = {
        { "404", LocalHttpServer::Mode::notFound, goodDocument },
        { "error body", LocalHttpServer::Mode::document, "<VELMORA_NOTICE_DOC version=\"9.0\" id=\"error\"/>" },
        { "cut off", LocalHttpServer::Mode::cutOff, goodDocument },
        { "empty", LocalHttpServer::Mode::document, "" },
        { "not a notice", LocalHttpServer::Mode::document, "<html><body>Hello</body></html>" },
        { "too large",
          LocalHttpServer::Mode::document,
          goodDocument + juce::String::repeatedString ("<!-- -->", 9000) },
    };

    // The line ends are deliberately irregular in effect: normalising "\n\r\r\n" would give
    // "\r\n\r\r\n", so even rewriting the cache with its own text would fail the byte comparison.
    const juce::String oldCache ("<VELMORA_NOTICE_DOC version=\"2.0.0\" id=\"old\"/>\n\r\r\n");

    for (const auto& c : cases)
    {
        // Written anew for each row, and 40 hours old so that it is past the limit and gives no
        // notice itself.
        writeCache (oldCache, 40.0);
        const auto before = fileBytes (getCacheFile());

        LocalHttpServer server (c.mode, c.body);
        PluginNotifications service (Texts::productId, server.getBaseAddress());
        checkAndWait (service);

        EXPECT_EQ (server.getRequestLines().size(), 1) << c.name;
        EXPECT_EQ (fileBytes (getCacheFile()), before) << c.name;
        // A refused answer must leave a message, not just an unchanged cache.
        EXPECT_NE (service.getLastError(), "") << c.name;
        EXPECT_TRUE (service.getLatestNotifications().isEmpty()) << c.name;
        EXPECT_EQ (service.getUnreadCount(), 0) << c.name;
    }
}

TEST_F (PluginNotificationsConcurrency, ErrorBodyBecomesTheLastError)
{
    const juce::String answer ("error: no such product");
    LocalHttpServer server (LocalHttpServer::Mode::document, answer);
    PluginNotifications service (Texts::productId, server.getBaseAddress());
    checkAndWait (service);
    // The server's text is passed on word for word as the error.
    EXPECT_EQ (service.getLastError(), answer);
}

TEST_F (PluginNotificationsConcurrency, UnwritableCacheIsReportedAndLeftAlone)
{
    // A folder in the cache's place cannot be replaced by the download.
    const auto cache = getCacheFile();
    // create also makes missing parent folders, so the cache's own path becomes a folder that is
    // not empty.
    ASSERT_TRUE (cache.getChildFile ("keep").create());

    LocalHttpServer server (LocalHttpServer::Mode::document, noticeDocument ("2.1.0", "update-210"));
    PluginNotifications service (Texts::productId, server.getBaseAddress());
    checkAndWait (service);

    EXPECT_EQ (service.getLastError(), Texts::cacheWriteText);
    EXPECT_TRUE (cache.getChildFile ("keep").existsAsFile());
    // The failed replacement must also clean up its hidden temporary file.
    EXPECT_EQ (cache.getParentDirectory().findChildFiles (juce::File::findFiles, false, ".*").size(), 0);
}

TEST_F (PluginNotificationsConcurrency, DownloadCutShortByAFullDiskKeepsTheOldCache)
{
    const juce::String oldCache ("<VELMORA_NOTICE_DOC version=\"2.0.0\" id=\"old\"/>\r\n");
    writeCache (oldCache, 40.0);
    const auto before = fileBytes (getCacheFile());

    // The 500 comments add 4000 bytes, well over the limit of 1000 set below, so the download
    // cannot be written whole.
    const auto document = noticeDocument ("2.1.0", "update-210") + juce::String::repeatedString ("<!-- -->", 500);
    LocalHttpServer server (LocalHttpServer::Mode::document, document);
    PluginNotifications service (Texts::productId, server.getBaseAddress());

    {
        // The limit covers the download only: the old cache is written before it and the results
        // are compared after it has been lifted.
        const ScopedFileSizeLimit diskFull (1000);
        checkAndWait (service);
    }

    EXPECT_EQ (service.getLastError(), Texts::cacheWriteText);
    // The old cache survives because the new text only takes its place once it has been written
    // completely.
    EXPECT_EQ (fileBytes (getCacheFile()), before);
    EXPECT_EQ (getCacheFile().getParentDirectory().findChildFiles (juce::File::findFiles, false, ".*").size(), 0);
}

TEST_F (PluginNotificationsConcurrency, TwoInstancesDownloadingAtOnceKeepACompleteCache)
{
    // A document large enough that two writes of it overlap.
    const auto document =
        noticeDocument ("2.1.0", "update-210")
            .replace ("<ignored/>", "<ignored pad=\"" + juce::String::repeatedString ("x", 30000) + "\"/>");
    LocalHttpServer server (LocalHttpServer::Mode::document, document);
    // Gives the reader a complete document from the start. At 40 hours it is too old for the
    // services to use, so the first ones depend on their download.
    writeCache (document, 40.0); // an earlier download's

    // Atomic because the two download threads and the reader change or read them at the same time.
    std::atomic<bool> downloading { true };
    std::atomic<int> failedDownloads { 0 }, missingNotices { 0 }, badReads { 0 };

    const auto downloadRepeatedly = [&]
    {
        // Two threads with 25 rounds each make 50 downloads, all replacing the same cache file.
        for (int i = 0; i < 25; ++i)
        {
            PluginNotifications service (Texts::productId, server.getBaseAddress());
            checkAndWait (service);

            if (service.getLastError().isNotEmpty())
                ++failedDownloads;

            // Exactly one: a notice read from a fresh cache and then downloaded again must not be
            // listed twice.
            if (service.getLatestNotifications().size() != 1)
                ++missingNotices;
        }
    };

    std::thread reader (
        [&]
        {
            while (downloading)
            {
                int unread = 0;

                // The existence test comes first, so a moment without the file is not counted as a
                // bad read. A half-written document would not parse and would give no notice,
                // which is what counts here.
                if (getCacheFile().existsAsFile()
                    && PluginNotifications::readNotices (filetest::readToEnd (getCacheFile()), {}, unread).size() != 1)
                    ++badReads;
            }
        });

    std::thread first (downloadRepeatedly), second (downloadRepeatedly);
    first.join();
    second.join();
    // Cleared only after both download threads have ended, so the reader covers all their
    // replacements; without it the reader's loop would not end and the join below would hang.
    downloading = false;
    reader.join();

    EXPECT_EQ (failedDownloads, 0);
    EXPECT_EQ (missingNotices, 0);
    EXPECT_EQ (badReads, 0);
    EXPECT_EQ (getCacheFile().getParentDirectory().findChildFiles (juce::File::findFiles, false, ".*").size(), 0);
}

TEST_F (PluginNotificationsConcurrency, DestructionDuringDownloadReturnsAtOnce)
{
    using Mode = LocalHttpServer::Mode;

    for (const auto mode : { Mode::unanswered, Mode::silent, Mode::trickle })
    {
        const auto name = mode == Mode::unanswered ? "unanswered" : (mode == Mode::silent ? "silent" : "trickle");
        LocalHttpServer server (mode);
        auto service = std::make_unique<PluginNotifications> (Texts::productId, server.getBaseAddress());
        service->checkForNotifications();

        // In the unanswered mode the test does not expect the server to report a request, so it
        // relies on the pause below instead.
        if (mode != Mode::unanswered)
        {
            ASSERT_TRUE (server.waitForRequest (downloadTimeoutMs)) << name;
        }

        // Gives the thread time to get stuck in its connection or transfer before it is
        // interrupted.
        juce::Thread::sleep (300);
        // If the thread had already ended, the time measured below would prove nothing.
        ASSERT_TRUE (service->isThreadRunning()) << name;

        const auto start = juce::Time::getMillisecondCounterHiRes();
        // Runs the destructor, which has to break off the blocked download instead of waiting for
        // a network timeout.
        service.reset();
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

        EXPECT_LT (elapsed, 50.0) << name;

        if (mode != Mode::unanswered)
        {
            // The server sees the connection close, so the transfer was really ended and not left
            // running in the background.
            EXPECT_TRUE (server.waitForClientToLeave (1000)) << name << ": the transfer ended";
        }
    }
}

TEST_F (PluginNotificationsConcurrency, ProcessorConstructorRunsTheCheck)
{
    LocalHttpServer server (LocalHttpServer::Mode::silent);
    // The default address is shared by the whole process, so it is kept here and put back for the
    // tests that follow.
    const auto previous = PluginNotifications::getDefaultFeedAddress();
    PluginNotifications::setDefaultFeedAddress (server.getBaseAddress());

    {
        TessaraAudioProcessor processor;
        // EXPECT rather than ASSERT: after a failure the test goes on and still restores the
        // default address.
        EXPECT_TRUE (server.waitForRequest (downloadTimeoutMs));
    }

    // Restored only after the processor is gone, so its check ran entirely against the local
    // server.
    PluginNotifications::setDefaultFeedAddress (previous);
    EXPECT_EQ (server.getRequestLines(), juce::StringArray ("POST /tsr2fx.vln HTTP/1.1"));
}
