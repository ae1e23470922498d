#pragma once

#include "notice/NoticeSchedule.h"

#include <juce_core/juce_core.h>

/** The notice file's address on 127.0.0.1 at a port where nothing listens (it was free a moment
    ago): an editor made by a test checks there, never beyond loopback. */
inline const juce::String& unansweredNoticeFileAddress()
{
    static const juce::String address = []
    {
        juce::StreamingSocket socket;
        socket.createListener (0, "127.0.0.1");
        return "http://127.0.0.1:" + juce::String (socket.getBoundPort()) + "/larkspur/plugin-notice.json";
    }();

    return address;
}

/** Points the editors' notice checks at an address while the object lives, at the unanswered one
    by default, and back at the maker's address afterwards. */
class ScopedNoticeFileAddress
{
public:
    explicit ScopedNoticeFileAddress (const juce::String& address = unansweredNoticeFileAddress()) { setNoticeFileAddress (address); }
    ~ScopedNoticeFileAddress() { setNoticeFileAddress (makerNoticeFileAddress); }

    ScopedNoticeFileAddress (const ScopedNoticeFileAddress&) = delete;
    ScopedNoticeFileAddress& operator= (const ScopedNoticeFileAddress&) = delete;
};
