// The web display's HTTP layer: GNU libmicrohttpd, driven by one thread of our own, with the
// limits that keep the page answered whatever other local clients do. No thread is held by a
// connection: a request that waits (a long poll, work handed to another thread) is a suspended
// connection, so slow or abandoned clients cost a socket each and nothing more.
//
//  - A connection must bring a whole request, headers and body, within the request deadline of
//    the moment it became ready for one (accepted, or its last answer sent); otherwise it is
//    closed. An idle kept-alive connection goes after the same time.
//  - A client address keeps at most a few dozen connections, and all clients together a few
//    hundred; a new connection beyond that closes the oldest idle connection first, then ends
//    the oldest waiting request. Requests whose answer is being worked out are never cut.
//  - A waiting request ends when its client hangs up, at its deadline, or when newer waiting
//    requests of the same key (the page that sent them) push it out: newest wins.
//  - Stop() ends everything at once, whatever the clients do.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace session {

struct HttpRequest {
    std::string method;
    std::string path;  // percent-decoded, without the query
    std::map<std::string, std::string> query;
    std::string host;
    std::string origin;
    std::string body;

    // The query parameter, or empty.
    std::string Query(const std::string& name) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpLimits {
    std::chrono::milliseconds requestDeadline{5000};
    std::size_t connectionsPerAddress = 64;
    std::size_t connections = 256;
    std::size_t waitsPerKey = 2;
    std::size_t largestBody = 1 << 20;
    // An answer that the client does not read goes after this long without progress.
    unsigned sendTimeoutSeconds = 10;
};

class HttpServer {
public:
    using Clock = std::chrono::steady_clock;

    // An answer that another thread works out: Finish it once, from any thread. It is dropped
    // when the client or the server has gone meanwhile.
    class Deferred {
    public:
        virtual ~Deferred() = default;
        virtual void Finish(HttpResponse response) = 0;
    };

    // Asked on the server's thread whether a waiting request can be answered: after every
    // Wake(), and at the time it sets in `lookAgainAt`. With `last` it must answer: its deadline
    // passed, a newer request of its key pushed it out, room was needed, or the server stops.
    using Look =
        std::function<std::optional<HttpResponse>(bool last, Clock::time_point& lookAgainAt)>;

    // The answer to a message that came on a WebSocket: Send it once, from any thread.
    // `afterwards`, when given, runs on the server's thread once the answer has gone out.
    class Reply {
    public:
        virtual ~Reply() = default;
        virtual void Send(std::string text, std::function<void()> afterwards) = 0;
    };
    // Called on the server's thread with each text message of a WebSocket, in order: the next
    // one waits until this one is answered.
    using MessageHandler =
        std::function<void(const std::string& message, const std::shared_ptr<Reply>& reply)>;

    // What a handler does with a request: exactly one of these.
    class Answer {
    public:
        // `afterwards`, when given, runs on the server's thread once the answer has gone out (after
        // the library's round that sends it): work that must not hold the answer up.
        void Send(HttpResponse response, std::function<void()> afterwards = {});
        std::shared_ptr<Deferred> Defer();
        void Wait(std::string key, Clock::time_point deadline, Look look);
        // The request's connection becomes a WebSocket whose messages go to `handler` (a request
        // that is no WebSocket handshake is refused).
        void Upgrade(MessageHandler handler);

    private:
        friend class HttpServer;
        enum class Kind { None, Send, Defer, Wait, Upgrade } m_kind = Kind::None;
        HttpResponse m_response;
        std::function<void()> m_afterwards;
        std::string m_key;
        Clock::time_point m_deadline;
        Look m_look;
        MessageHandler m_messages;
        std::shared_ptr<Deferred> m_deferred;
        std::function<std::shared_ptr<Deferred>()> m_makeDeferred;
    };

    // Called on the server's thread with each whole request.
    using Handler = std::function<void(const HttpRequest&, Answer&)>;

    HttpServer(Handler handler, HttpLimits limits = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Headers that every answer of the handler carries.
    void SetCommonHeaders(std::vector<std::pair<std::string, std::string>> headers);
    // Listens on the port (a free one when 0) of the IPv4 address and serves on a thread of its
    // own. False when nothing could be bound, with errno telling why.
    bool Start(const char* address, int port = 0);
    int Port() const;
    // Ends every connection and the server's thread; returns at once.
    void Stop();
    // From any thread: the waiting requests are looked at again.
    void Wake();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace session
