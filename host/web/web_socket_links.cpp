/*
 * Serves the WebSocket connections that libmicrohttpd has handed over, with an epoll set of their
 * own. Read gathers bytes into frames and queues the messages, HandleNext gives them to the
 * handler one at a time, and SendAnswer and Flush write the answers. An answer given later or on
 * another thread is put in Replies, the one part guarded by a mutex, and waits there for
 * DeliverReplies. The sockets themselves have no lock, so the member functions must all run on one
 * thread. Close only marks a socket; ForgetClosed erases it once no caller still holds a
 * reference.
 */
#include "web_socket_links.h"

#include "web_socket_frames.h"

#include <fcntl.h>
#include <microhttpd.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace session {

namespace {
using websocket::Opcode;
using websocket::ReadStatus;

// A client that leaves this much of its answers unread is cut off.
constexpr std::size_t kLargestBacklog = 64u << 20;
// The messages that may wait for their turn: the page sends one and waits for its answer.
constexpr std::size_t kMostWaiting = 64;
constexpr std::size_t kReadSize = 16384;
// Close codes: none (the connection broke: nothing is said), and the protocol's own.
constexpr std::uint16_t kSayNothing = 0;
constexpr std::uint16_t kNormal = 1000;
constexpr std::uint16_t kGoingAway = 1001;
constexpr std::uint16_t kProtocolError = 1002;
constexpr std::uint16_t kUnacceptable = 1003;
constexpr std::uint16_t kTooBig = 1009;
}  // namespace

// Shared by the links and each SocketReply, so an answer that comes after the links are gone still
// finds a valid mutex and `closed` set, and is dropped.
struct WebSocketLinks::Replies {
    struct Given {
        std::uint64_t socket = 0;
        std::string text;
        std::function<void()> afterwards;
    };

    std::mutex mutex;
    bool closed = false;
    std::function<void()> wake;
    std::vector<Given> given;
};

// `in` holds bytes not yet parsed and `out` bytes not yet sent. The id, not the address of this
// record, is what epoll events and replies carry, so one that arrives late cannot reach a freed
// socket.
struct WebSocketLinks::Socket {
    std::uint64_t id = 0;
    int fd = -1;
    MHD_UpgradeResponseHandle* handle = nullptr;
    std::string address;
    HttpServer::MessageHandler handler;
    std::string in;
    std::string out;
    std::deque<std::string> messages;
    bool answering = false;  // a message's answer is awaited
    bool writable = false;   // watched for room to write
    // Set by Close. From then on `fd` and `handle` must not be used, though the record stays until
    // ForgetClosed.
    bool closed = false;
};

namespace {
// An answer given while its handler runs, on the server's thread, goes out as the handler
// returns; one given later, or on another thread, goes through the queue of replies.
class SocketReply : public HttpServer::Reply {
public:
    SocketReply(std::shared_ptr<WebSocketLinks::Replies> replies, std::uint64_t socket)
        : m_replies(std::move(replies)),
          m_socket(socket),
          m_handlerThread(std::this_thread::get_id())
    {
    }

    void Send(std::string text, std::function<void()> afterwards) override
    {
        // Only the first answer counts; the exchange settles it even when two threads send at
        // once.
        if (m_sent.exchange(true))
            return;
        // Both conditions are needed: another thread may answer while the handler still runs, and
        // m_now has no lock.
        if (m_inHandler && std::this_thread::get_id() == m_handlerThread) {
            m_now =
                WebSocketLinks::Replies::Given{m_socket, std::move(text), std::move(afterwards)};
            return;
        }
        std::lock_guard<std::mutex> guard(m_replies->mutex);
        if (m_replies->closed)
            return;
        m_replies->given.push_back({m_socket, std::move(text), std::move(afterwards)});
        // Called with the mutex held. CloseAll sets `closed` under the same mutex, so once it has
        // done that no wake can be running or follow.
        m_replies->wake();
    }

    // Without this, a later answer from the same thread would land in m_now, which is no longer
    // looked at.
    void EndHandler() { m_inHandler = false; }
    std::optional<WebSocketLinks::Replies::Given> TakeNow() { return std::exchange(m_now, {}); }

private:
    std::shared_ptr<WebSocketLinks::Replies> m_replies;
    std::uint64_t m_socket;
    std::thread::id m_handlerThread;
    std::atomic<bool> m_sent{false};
    std::atomic<bool> m_inHandler{true};
    std::optional<WebSocketLinks::Replies::Given> m_now;
};
}  // namespace

WebSocketLinks::WebSocketLinks(std::function<void()> wake, std::size_t largestMessage)
    : m_epollFd(::epoll_create1(EPOLL_CLOEXEC)),
      m_largestMessage(largestMessage),
      m_replies(std::make_shared<Replies>())
{
    m_replies->wake = std::move(wake);
}

WebSocketLinks::~WebSocketLinks()
{
    CloseAll();
    if (m_epollFd >= 0)
        ::close(m_epollFd);
}

// Takes over an upgraded connection. If it cannot be watched, the connection is closed here and
// the handler never runs.
void WebSocketLinks::Add(int fd, MHD_UpgradeResponseHandle* handle, std::string address,
                         std::string_view extra, HttpServer::MessageHandler handler)
{
    auto socket = std::make_unique<Socket>();
    socket->id = m_nextId++;
    socket->fd = fd;
    socket->handle = handle;
    socket->address = std::move(address);
    socket->handler = std::move(handler);
    // These bytes have already left the kernel's buffer, so epoll would not report them. They go
    // in first, and the Read below parses them together with whatever has come since.
    socket->in.assign(extra);
    if (int flags = ::fcntl(fd, F_GETFL); flags >= 0)
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.u64 = socket->id;
    if (m_epollFd < 0 || ::epoll_ctl(m_epollFd, EPOLL_CTL_ADD, fd, &event) != 0) {
        MHD_upgrade_action(handle, MHD_UPGRADE_ACTION_CLOSE);
        return;
    }
    Socket& added = *socket;
    m_sockets.emplace(added.id, std::move(socket));
    Read(added);
    ForgetClosed();
}

void WebSocketLinks::Serve()
{
    constexpr int kEvents = 64;
    epoll_event events[kEvents];
    // With a timeout of 0 this takes what is ready and does not block. Events beyond the 64 are
    // reported again by the next call.
    int count = m_epollFd < 0 ? 0 : ::epoll_wait(m_epollFd, events, kEvents, 0);
    for (int i = 0; i < count; ++i) {
        auto it = m_sockets.find(events[i].data.u64);
        if (it == m_sockets.end() || it->second->closed)
            continue;
        Socket& socket = *it->second;
        if (events[i].events & EPOLLOUT)
            Flush(socket);
        // Flush may have closed the socket, so that is checked again. Hang-ups and errors go to
        // Read as well, where recv tells what happened.
        if (!socket.closed && (events[i].events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)))
            Read(socket);
    }
    ForgetClosed();
}

void WebSocketLinks::DeliverReplies()
{
    std::vector<Replies::Given> given;
    {
        // The queue is swapped out so that the lock is free while handlers and `afterwards` run;
        // either may lead to Send, which would deadlock on this mutex.
        std::lock_guard<std::mutex> guard(m_replies->mutex);
        given.swap(m_replies->given);
    }
    for (Replies::Given& reply : given) {
        auto it = m_sockets.find(reply.socket);
        if (it == m_sockets.end() || it->second->closed) {
            // The client went meanwhile: what waited for the answer runs all the same.
            if (reply.afterwards)
                reply.afterwards();
            continue;
        }
        SendAnswer(*it->second, std::move(reply.text), std::move(reply.afterwards));
        // The answer frees the socket for its next waiting message, if it has one.
        HandleNext(*it->second);
    }
    ForgetClosed();
}

// A null address matches any client. The first open socket in m_sockets' order is taken; ids only
// grow, so that is the oldest as long as the container is ordered by id. False means there was
// nothing to close.
bool WebSocketLinks::CloseOldest(const std::string* address)
{
    for (auto& [id, socket] : m_sockets) {
        if (socket->closed || (address && socket->address != *address))
            continue;
        Close(*socket, kGoingAway);
        ForgetClosed();
        return true;
    }
    return false;
}

void WebSocketLinks::CloseAll()
{
    {
        std::lock_guard<std::mutex> guard(m_replies->mutex);
        // Set before the sockets go, so that answers still being worked out are dropped and not
        // queued.
        m_replies->closed = true;
        m_replies->given.clear();
    }
    for (auto& [id, socket] : m_sockets)
        Close(*socket, kGoingAway);
    m_sockets.clear();
}

// ----- one socket -----

void WebSocketLinks::Read(Socket& socket)
{
    char buffer[kReadSize];
    for (;;) {
        ssize_t got = ::recv(socket.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) {
            socket.in.append(buffer, static_cast<std::size_t>(got));
            // A frame too long is refused from its length, before its bytes are all read.
            if (socket.in.size() > m_largestMessage + kReadSize)
                break;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        return Close(socket, kSayNothing);  // the client went, or the socket broke
    }
    for (;;) {
        websocket::ReadResult read = websocket::ReadClientFrame(socket.in, m_largestMessage);
        if (read.status == ReadStatus::Incomplete)
            break;
        if (read.status == ReadStatus::Malformed)
            return Close(socket, kProtocolError);
        if (read.status == ReadStatus::TooLarge)
            return Close(socket, kTooBig);
        // The frame owns a copy of its payload, so it outlives the bytes erased here.
        socket.in.erase(0, read.consumed);
        websocket::Frame& frame = read.frame;
        switch (frame.opcode) {
            case Opcode::Text:
                // The page sends each message in one frame, and one at a time.
                if (!frame.final || socket.messages.size() >= kMostWaiting)
                    return Close(socket, kUnacceptable);
                socket.messages.push_back(std::move(frame.payload));
                break;
            case Opcode::Continuation:
            case Opcode::Binary:
                return Close(socket, kUnacceptable);
            case Opcode::Ping:
                socket.out += websocket::ServerFrame(Opcode::Pong, frame.payload);
                Flush(socket);
                // Flush closes the socket when sending fails or the backlog is too large.
                if (socket.closed)
                    return;
                break;
            case Opcode::Pong:
                break;
            case Opcode::Close:
                return Close(socket, kNormal);
        }
    }
    HandleNext(socket);
}

void WebSocketLinks::HandleNext(Socket& socket)
{
    // When the handler answers at once, SendAnswer clears `answering` and the loop goes on.
    // Otherwise the loop ends here, and DeliverReplies calls again when the answer comes. This
    // keeps the answers in the order of the messages.
    while (!socket.closed && !socket.answering && !socket.messages.empty()) {
        std::string message = std::move(socket.messages.front());
        socket.messages.pop_front();
        socket.answering = true;
        auto reply = std::make_shared<SocketReply>(m_replies, socket.id);
        socket.handler(message, reply);
        reply->EndHandler();
        if (auto now = reply->TakeNow())
            SendAnswer(socket, std::move(now->text), std::move(now->afterwards));
    }
}

// `afterwards` runs even if the socket is closed or closes during Flush, because other work may
// depend on it. It does not mean that the client has read the answer: part of it may still be in
// `out`.
void WebSocketLinks::SendAnswer(Socket& socket, std::string text, std::function<void()> afterwards)
{
    socket.answering = false;
    if (!socket.closed) {
        socket.out += websocket::ServerFrame(Opcode::Text, text);
        Flush(socket);
    }
    if (afterwards)
        afterwards();
}

// Sends what the socket takes now and keeps the rest in `out`, to be sent when epoll reports room.
void WebSocketLinks::Flush(Socket& socket)
{
    std::size_t sentAll = 0;
    while (sentAll < socket.out.size()) {
        ssize_t sent = ::send(socket.fd, socket.out.data() + sentAll, socket.out.size() - sentAll,
                              MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            sentAll += static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        socket.out.clear();
        return Close(socket, kSayNothing);
    }
    socket.out.erase(0, sentAll);
    if (socket.out.size() > kLargestBacklog) {
        socket.out.clear();
        return Close(socket, kSayNothing);
    }
    Watch(socket, !socket.out.empty());
}

// Room to write is watched for only while something waits. An idle socket is nearly always
// writable, and epoll would report it over and over.
void WebSocketLinks::Watch(Socket& socket, bool writable)
{
    if (socket.writable == writable)
        return;
    socket.writable = writable;
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP | (writable ? EPOLLOUT : 0u);
    event.data.u64 = socket.id;
    ::epoll_ctl(m_epollFd, EPOLL_CTL_MOD, socket.fd, &event);
}

// The client is told why, when it can still be told; what it has not read yet may be lost.
void WebSocketLinks::Close(Socket& socket, std::uint16_t code)
{
    if (socket.closed)
        return;
    if (code != kSayNothing) {
        // The close frame goes behind whatever is still in `out`, so as not to cut into a
        // half-sent frame. There is one attempt, without blocking.
        socket.out += websocket::ServerFrame(Opcode::Close, websocket::ClosePayload(code));
        [[maybe_unused]] auto sent =
            ::send(socket.fd, socket.out.data(), socket.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    socket.closed = true;
    socket.out.clear();
    socket.messages.clear();
    ::epoll_ctl(m_epollFd, EPOLL_CTL_DEL, socket.fd, nullptr);
    // The library closes the descriptor from here on, so it must have left the epoll set first.
    MHD_upgrade_action(socket.handle, MHD_UPGRADE_ACTION_CLOSE);
}

// Must run only when no reference to a socket is still in use; the public functions call it last.
void WebSocketLinks::ForgetClosed()
{
    for (auto it = m_sockets.begin(); it != m_sockets.end();)
        it = it->second->closed ? m_sockets.erase(it) : std::next(it);
}

}  // namespace session
