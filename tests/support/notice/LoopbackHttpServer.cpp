/*
 * Runs a small HTTP server on its own thread that takes one loopback connection at a time, reads
 * the request head, records the request's first line and hands the socket to the test's responder.
 * The connection count and request lines are shared with the test's thread under requestLock. Each
 * wait polls in short steps and checks isStopping, so the destructor can end a responder that
 * would stall for ever. The listener closes only once the thread has stopped.
 */
#include "tests/support/notice/LoopbackHttpServer.h"

#include <memory>

// With no Content-Length, the body ends only when the connection closes, which the stalling
// responders delay until the server stops.
const std::string LoopbackHttpServer::openEndedHead = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n";

namespace
{
juce::String readRequestHead (juce::StreamingSocket& client, const LoopbackHttpServer& server)
{
    juce::MemoryOutputStream head;

    // Reading ends at the blank line after the head, at 16384 bytes, or when the server stops;
    // each wait lasts 20 ms, so a stop is noticed soon.
    while (! server.isStopping() && head.getDataSize() < 16384
           && ! head.toString().contains ("\r\n\r\n"))
    {
        if (client.waitUntilReady (true, 20) != 1)
            continue;

        char c;

        // A failed read or a closed client ends the head with whatever came so far.
        if (client.read (&c, 1, false) != 1)
            break;

        head.writeByte (c);
    }

    return head.toString();
}
} // namespace

bool LoopbackHttpServer::Exchange::send (const std::string& bytes)
{
    return client.write (bytes.data(), (int) bytes.size()) == (int) bytes.size();
}

void LoopbackHttpServer::Exchange::sendAnswer (int status, const std::string& body, const std::string& extraHeaders)
{
    send ("HTTP/1.1 " + std::to_string (status) + " Answer\r\n"
          + "Content-Type: application/json\r\n"
          + "Content-Length: " + std::to_string (body.size()) + "\r\n"
          + extraHeaders
          + "Connection: close\r\n\r\n"
          + body);
}

bool LoopbackHttpServer::Exchange::pause (int milliseconds)
{
    for (const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
         juce::Time::getMillisecondCounter() < end;)
    {
        if (server.isStopping())
            return false;

        juce::Thread::sleep (5);
    }

    return ! server.isStopping();
}

LoopbackHttpServer::Responder LoopbackHttpServer::silentAfterHeaders()
{
    return [] (Exchange& exchange)
    {
        exchange.send (openEndedHead);

        // Only a stop of the server makes pause return false, so this loop runs until then.
        while (exchange.pause (1000))
        {
        }
    };
}

LoopbackHttpServer::Responder LoopbackHttpServer::dripOneBytePerSecond()
{
    return [] (Exchange& exchange)
    {
        exchange.send (openEndedHead);

        // Once the client has gone, send fails and the drip ends.
        while (exchange.send ("a") && exchange.pause (1000))
        {
        }
    };
}

LoopbackHttpServer::LoopbackHttpServer (Responder responderToUse)
    : juce::Thread ("Loopback HTTP server")
    , responder (std::move (responderToUse))
{
    listener.createListener (0, "127.0.0.1");
    startThread();
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    signalThreadShouldExit();
    // A responder notices this stop through pause, within about 5 ms.
    stopThread (10000);
    listener.close();
}

juce::String LoopbackHttpServer::noticeFileAddress() const
{
    return "http://127.0.0.1:" + juce::String (listener.getBoundPort()) + "/larkspur/plugin-notice.json";
}

juce::String LoopbackHttpServer::secureNoticeFileAddress() const
{
    return noticeFileAddress().replaceFirstOccurrenceOf ("http://", "https://");
}

juce::StringArray LoopbackHttpServer::receivedRequestLines() const
{
    const juce::ScopedLock lock (requestLock);
    return requestLines;
}

int LoopbackHttpServer::connectionCount() const
{
    const juce::ScopedLock lock (requestLock);
    return connections;
}

int LoopbackHttpServer::closedPort()
{
    juce::StreamingSocket socket;
    socket.createListener (0, "127.0.0.1");
    // The listener closes when the socket goes out of scope, so nothing listens on the port
    // returned.
    return socket.getBoundPort();
}

void LoopbackHttpServer::run()
{
    while (! threadShouldExit())
    {
        if (listener.waitUntilReady (true, 20) != 1)
            continue;

        // The client's socket closes when the responder returns, which ends an open-ended body.
        const std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());

        if (client == nullptr)
            continue;

        {
            const juce::ScopedLock lock (requestLock);
            ++connections;
        }

        // The request line is the head up to its first CRLF, such as "GET
        // /larkspur/plugin-notice.json HTTP/1.1".
        Exchange exchange { *client, readRequestHead (*client, *this).upToFirstOccurrenceOf ("\r\n", false, false), *this };

        {
            const juce::ScopedLock lock (requestLock);
            requestLines.add (exchange.requestLine);
        }

        responder (exchange);
    }
}
