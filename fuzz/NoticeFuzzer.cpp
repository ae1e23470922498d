#include "notice/MakerLink.h"
#include "notice/NoticeBody.h"

#include <cstdint>
#include <cstdlib>

// A notice body comes from the network: the least trusted input the plug-in reads. Whatever it
// holds, reading it must neither fail nor yield a notice that breaks the notice's own rules.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto notice = parseNoticeBody (data, size);

    if (! notice.has_value())
        return 0;

    const auto isCaptionLine = [] (const juce::String& line)
    {
        return line.isNotEmpty() && line.length() <= maximumNoticeLineLength && ! line.containsAnyOf ("\r\n")
               && line == fitNoticeLine (line);
    };

    // The link kept must also open: the address a click hands the browser passes the same check.
    if (! isCaptionLine (notice->line1) || ! isCaptionLine (notice->line2) || ! isNoticeLink (notice->url)
        || notice->refreshHours < 1 || notice->refreshHours > 24
        || ! isMakerLink (buildWebToolUrl (notice->url).toString (true)))
        std::abort();

    return 0;
}
