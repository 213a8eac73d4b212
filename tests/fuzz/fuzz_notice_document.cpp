// The notice feed's answer and the notice cache are outside input: whatever they hold,
// reading them gives at most one notice and the line-end normaliser keeps every byte.

#include "services/LineEndNormaliser.h"
#include "services/OutsideText.h"
#include "services/PluginNotifications.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto text = OutsideText::decode (data, size);

    int unread = -1;
    const auto notices = corvel::PluginNotifications::readNotices (text, {}, unread);

    if (notices.size() > 1 || unread < 0 || unread > 1 || (unread == 1 && notices.isEmpty()))
        __builtin_trap();

    const auto normalised = corvel::LineEndNormaliser::normalise (data, size);

    if (normalised.getSize() < size || normalised.getSize() > size * 2)
        __builtin_trap();

    return 0;
}
