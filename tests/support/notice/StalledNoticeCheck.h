#pragma once

#include "tests/support/TestHelpers.h"
#include "tests/support/editor/LarkspurAudioProcessorEditorTestAccess.h"
#include "tests/support/files/ScopedApplicationDataFolder.h"
#include "tests/support/notice/LoopbackHttpServer.h"
#include "tests/support/notice/NoticeAddress.h"

#include "processor/LarkspurAudioProcessor.h"

#include <memory>
#include <vector>

/** A way for the maker's server, or a firewall before it, to hold a notice fetch up. */
struct NoticeStall
{
    const char* name;
    bool secure;
    LoopbackHttpServer::Responder responder;
};

/** The stalls that a user's network can hold a fetch in: a connection taken whose TLS handshake
    gets no answer, an answer whose body never comes, and one whose body comes a byte a second. */
inline std::vector<NoticeStall> noticeStalls()
{
    return { { "stalled TLS handshake", true, [] (LoopbackHttpServer::Exchange&) {} },
             { "silence after the headers", false, LoopbackHttpServer::silentAfterHeaders() },
             { "one byte a second", false, LoopbackHttpServer::dripOneBytePerSecond() } };
}

/** One plug-in instance, in a home folder of its own, whose editor's notice check a server on
    127.0.0.1 holds up. The check starts as it does at the window's first tick on screen. Message
    thread; the instance must be the only one alive, so that deleting it ends the fetches.
*/
class StalledNoticeCheck
{
public:
    explicit StalledNoticeCheck (const NoticeStall& stall)
        : server (stall.responder)
        , address (stall.secure ? server.secureNoticeFileAddress() : server.noticeFileAddress())
    {
        LarkspurAudioProcessorEditorTestAccess::loadRemoteNoticeIfNeeded (*editor);
        stalled = runMessageLoopUntil ([this]
                                       { return server.connectionCount() == 1; },
                                       10000);

        // Once its connection is taken, the client soon waits for the server.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    }

    ~StalledNoticeCheck()
    {
        if (editor != nullptr)
            closeEditor();
    }

    bool isStalled() const { return stalled; }

    /** Deletes the editor as a host does; returns how long that took, in milliseconds. */
    double closeEditor()
    {
        return timed ([this]
                      {
                          processor->editorBeingDeleted (editor.get());
                          editor.reset(); });
    }

    /** Deletes the instance, the last one; returns how long that took, in milliseconds. */
    double deleteInstance()
    {
        return timed ([this]
                      { processor.reset(); });
    }

private:
    template <typename Action>
    static double timed (Action&& action)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        action();
        return juce::Time::getMillisecondCounterHiRes() - start;
    }

    ScopedApplicationDataFolder applicationData;
    LoopbackHttpServer server;
    ScopedNoticeFileAddress address;
    std::unique_ptr<LarkspurAudioProcessor> processor = std::make_unique<LarkspurAudioProcessor>();
    std::unique_ptr<LarkspurAudioProcessorEditor> editor = std::make_unique<LarkspurAudioProcessorEditor> (*processor);
    bool stalled = false;
};
