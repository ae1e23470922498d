#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <string>

/** A small HTTP server on 127.0.0.1 for tests, on a free port, serving one connection at a time
    on a thread of its own. What each request gets is up to the test's responder.
*/
class LoopbackHttpServer : private juce::Thread
{
public:
    /** One request: its first line, and the client's socket to answer on. */
    struct Exchange
    {
        juce::StreamingSocket& client;
        juce::String requestLine;
        const LoopbackHttpServer& server;

        /** Writes the bytes as they are; false once the client has gone. */
        bool send (const std::string& bytes);

        /** Writes a whole answer with a Content-Length header. */
        void sendAnswer (int status, const std::string& body, const std::string& extraHeaders = {});

        /** Waits, ending early when the server stops; false then. */
        bool pause (int milliseconds);
    };

    using Responder = std::function<void (Exchange&)>;

    /** The head of an answer of status 200 whose body ends where the connection does. */
    static const std::string openEndedHead;

    /** Answers with a head that announces a body of no given length, then sends nothing until
        the server stops. */
    static Responder silentAfterHeaders();

    /** Answers with a head that announces a body of no given length, then one byte of it a
        second until the client goes or the server stops. */
    static Responder dripOneBytePerSecond();

    explicit LoopbackHttpServer (Responder responderToUse);
    ~LoopbackHttpServer() override;

    /** The notice file's address on this server. */
    juce::String noticeFileAddress() const;

    /** The same address over https. This server speaks no TLS and never answers a client's
        hello: for the client the secure handshake stalls. */
    juce::String secureNoticeFileAddress() const;

    /** The first lines of the requests received so far. */
    juce::StringArray receivedRequestLines() const;

    /** How many connections the server has taken, each counted before its request is read. */
    int connectionCount() const;

    bool isStopping() const { return threadShouldExit(); }

    /** A loopback port that nothing listens on (it was free a moment ago). */
    static int closedPort();

private:
    void run() override;

    Responder responder;
    juce::StreamingSocket listener;
    juce::CriticalSection requestLock;
    juce::StringArray requestLines;
    int connections = 0;
};
