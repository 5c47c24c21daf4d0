// The WebSockets that the page's requests were upgraded to, served on the server's thread. A
// socket's text messages go to its handler one at a time (the next waits for the answer to the
// last); an answer goes out as soon as it is given, on the server's thread or from another one.
// A socket that breaks the protocol, or whose client stops reading a great deal of answers, is
// closed.
#pragma once

#include "web_http.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct MHD_UpgradeResponseHandle;

namespace session {

class WebSocketLinks {
public:
    // `wake` wakes the server's thread (from any thread): answers given elsewhere are waiting.
    WebSocketLinks(std::function<void()> wake, std::size_t largestMessage);
    ~WebSocketLinks();
    WebSocketLinks(const WebSocketLinks&) = delete;
    WebSocketLinks& operator=(const WebSocketLinks&) = delete;

    // What the server's thread polls for the sockets (readable: call Serve).
    int PollFd() const { return m_epollFd; }

    // A connection that the library upgraded: `extra` is what it read of the socket already.
    void Add(int fd, MHD_UpgradeResponseHandle* handle, std::string address, std::string_view extra,
             HttpServer::MessageHandler handler);
    // Reads what came, answers what it can and sends what is waiting to go.
    void Serve();
    // Sends the answers given on other threads.
    void DeliverReplies();
    // Closes the oldest socket (of the address, when one is given); false when there is none.
    bool CloseOldest(const std::string* address);
    // Closes every socket, telling its client that the server goes away.
    void CloseAll();

    struct Socket;
    struct Replies;

private:
    void Read(Socket& socket);
    void Flush(Socket& socket);
    void SendAnswer(Socket& socket, std::string text, std::function<void()> afterwards);
    void HandleNext(Socket& socket);
    void Close(Socket& socket, std::uint16_t code);
    void ForgetClosed();
    void Watch(Socket& socket, bool writable);

    int m_epollFd = -1;
    std::size_t m_largestMessage;
    std::shared_ptr<Replies> m_replies;
    std::uint64_t m_nextId = 1;
    std::map<std::uint64_t, std::unique_ptr<Socket>> m_sockets;  // by id, oldest first
};

}  // namespace session
