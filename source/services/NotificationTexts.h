#pragma once

#include "services/ProductInfo.h"

#include <string>

/**
    Fixed texts of the notice feed and the notification window: where the feed lives,
    what a notice document looks like, and the sentences the window shows when there
    is nothing to tell. The links of the window are built here, never taken from the feed.
*/
namespace corvel::NotificationTexts
{
/** Base address of the maker's notice feed; the service appends productId and ".vln". */
inline constexpr const char* feedBaseAddress = "https://notices.velmora.com/pn/";

/** The six-character identifier of this product in the feed. */
inline constexpr const char* productId = "tsr2fx";

/** Root tag of a notice document (compared ignoring case) and its two attributes. */
inline constexpr const char* noticeTag = "VELMORA_NOTICE_DOC";
inline constexpr const char* versionAttribute = "version";
inline constexpr const char* idAttribute = "id";

/** The version this build is; a notice advertising a newer one is an update notice. */
inline constexpr const char* currentVersion = ProductInfo::version;

/** A notice id holding this word counts as unread. */
inline constexpr const char* unreadWord = "update";

/** Icon words: a notice id with the first shows the download icon, with the second the
    blank face; every other id shows the newspaper. The placeholder rows carry the second. */
inline constexpr const char* downloadIconWord = "update";
inline constexpr const char* placeholderIconWord = "status";

/** The update notice; its link is "https://" + accountHost + accountPathAndQuery. */
inline constexpr const char* updateTitlePrefix = "New Version Available: v.";
inline constexpr const char* updateText = "Log in to your account to download the new version.";
inline constexpr const char* accountHost = "www.velmora.com";
inline constexpr const char* accountPathAndQuery = "/account/?source=pni";

/** Placeholder rows: notifications switched off, and nothing to show. */
inline constexpr const char* disabledTitle = "Notifications are switched off";
inline constexpr const char* disabledText = "Switch them on in the settings panel to hear about new versions.";
inline constexpr const char* emptyTitle = "No new notifications";
inline constexpr const char* emptyText = "You are up to date. News about Tessara will show up here.";

/** A placeholder row's link: a row with it shows the normal cursor and ignores clicks. */
inline constexpr const char* noLink = "#";

/** The last error of a download that failed (kept, never shown). */
inline constexpr const char* failureText = "The notice feed could not be reached.";
inline constexpr const char* badStatusText = "The notice feed answered with HTTP status ";
inline constexpr const char* cutOffText = "The notice feed's answer was cut off.";
inline constexpr const char* tooLargeText = "The notice feed's answer is too large.";
inline constexpr const char* notANoticeText = "The notice feed's answer is not a notice document.";
inline constexpr const char* cacheWriteText = "The notice cache could not be written.";

static_assert (std::char_traits<char>::length (productId) == 6);
static_assert (std::char_traits<char>::length (noticeTag) == 18);
static_assert (std::char_traits<char>::length (unreadWord) == 6);
static_assert (std::char_traits<char>::length (downloadIconWord) == 6);
static_assert (std::char_traits<char>::length (placeholderIconWord) == 6);
} // namespace corvel::NotificationTexts
