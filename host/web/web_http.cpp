/*
 * Serves HTTP through libmicrohttpd from one thread that sleeps in poll and then runs the library
 * for a round. Handle collects a request, Dispatch gives it to the handler, and the result is an
 * answer at once, a suspended connection, or a WebSocket passed to the links. Resume stores the
 * answer of a suspended request, and the library's next call to Handle queues it. Connections and
 * requests belong to the server's thread and have no lock; other threads reach it through the
 * Mailbox, whose eventfd ends the sleep. Stop joins the thread before the descriptors close.
 */
#include "web_http.h"

#include "web_socket_frames.h"
#include "web_socket_links.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace session {

// A missing name and a name with an empty value both give an empty string, so a caller cannot tell
// them apart here.
std::string HttpRequest::Query(const std::string& name) const
{
    auto it = query.find(name);
    return it == query.end() ? std::string() : it->second;
}

// Records the choice; Dispatch acts on it once the handler has returned. The same holds for Defer,
// Wait and Upgrade, and the kind set last is the one that counts.
void HttpServer::Answer::Send(HttpResponse response, std::function<void()> afterwards)
{
    m_kind = Kind::Send;
    m_response = std::move(response);
    m_afterwards = std::move(afterwards);
}

// The factory is set by Dispatch before the handler runs and carries the request's id. The request
// has no deadline once deferred, so it stays suspended until Finish is called or the server shuts
// down.
std::shared_ptr<HttpServer::Deferred> HttpServer::Answer::Defer()
{
    m_kind = Kind::Defer;
    m_deferred = m_makeDeferred();
    return m_deferred;
}

// The look runs on the server's thread, first in the next round of Run and then at the times it
// asks for, until it returns a response or the deadline comes.
void HttpServer::Answer::Wait(std::string key, Clock::time_point deadline, Look look)
{
    m_kind = Kind::Wait;
    m_key = std::move(key);
    m_deadline = deadline;
    m_look = std::move(look);
}

void HttpServer::Answer::Upgrade(MessageHandler handler)
{
    m_kind = Kind::Upgrade;
    m_messages = std::move(handler);
}

namespace {

using Clock = HttpServer::Clock;

// The longest the server's thread sleeps: it looks at the deadlines at least this often.
constexpr int kLongestSleepMs = 1000;
// How long Stop lets the answers that it gives to waiting requests go out.
constexpr auto kStopGrace = std::chrono::milliseconds(100);

// Where other threads leave what the server's thread must see: finished answers, wake-ups and
// the request to stop. It outlives the server for the threads that still hold a Deferred; once
// closed, what they leave is dropped.
struct Mailbox {
    // Guards all the fields below, including the descriptor: closing it and writing to it both
    // happen under this lock, so a late writer cannot hit a number that has been given to another
    // file.
    std::mutex mutex;
    bool closed = false;
    bool stop = false;
    bool wake = false;
    // Answers are paired with the request's id, not a pointer, because the request may be gone by
    // the time the server's thread takes them.
    std::vector<std::pair<std::uint64_t, HttpResponse>> finished;
    int eventFd = -1;

    // With the mutex held.
    void Signal()
    {
        // The eventfd adds up what is written, so three signals before the thread wakes make one
        // wake-up and one read. What happened is told by the flags and the list, which must
        // therefore be set before the mutex is released.
        if (closed)
            return;
        std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(eventFd, &one, sizeof one);
    }
};

// Holds the mailbox and an id but nothing of the server itself, so a worker may keep it and finish
// late, even after the server is destroyed.
class DeferredAnswer : public HttpServer::Deferred {
public:
    DeferredAnswer(std::shared_ptr<Mailbox> mailbox, std::uint64_t request)
        : m_mailbox(std::move(mailbox)), m_request(request)
    {
    }

    void Finish(HttpResponse response) override
    {
        // The first call wins, also when two threads finish at the same moment; a later response
        // is discarded without taking the mutex.
        if (m_finished.exchange(true))
            return;
        std::lock_guard<std::mutex> guard(m_mailbox->mutex);
        if (m_mailbox->closed)
            return;
        // This may run before Dispatch has listed the request as suspended. That loses nothing:
        // the list is emptied by the server's thread, which gets there after Dispatch has
        // returned.
        m_mailbox->finished.emplace_back(m_request, std::move(response));
        m_mailbox->Signal();
    }

private:
    std::shared_ptr<Mailbox> m_mailbox;
    std::uint64_t m_request;
    std::atomic<bool> m_finished{false};
};

struct Connection;

// Made in Begin, kept by the library as the request's context and deleted in OnCompleted. Other
// places hold plain pointers to it, which is sound because OnCompleted also takes it out of the
// suspended map.
struct Request {
    enum class State {
        Reading,   // headers in, the body may still be coming
        Deferred,  // suspended until another thread finishes the answer
        Waiting,   // suspended until its Look answers
        Ready,     // resumed with its answer, which goes out at the library's next call
        Dropped,   // resumed to be closed without an answer
        Answered,
    };

    std::uint64_t id = 0;
    MHD_Connection* mhd = nullptr;
    // Null when the connection was not found or has closed, so users check it first.
    Connection* connection = nullptr;
    HttpRequest request;
    State state = State::Reading;
    // Holds the answer between Resume and the library's next call to Handle.
    HttpResponse ready;
    bool closeAfter = false;
    // A waiting request.
    std::string key;
    Clock::time_point deadline;
    // The maximum means that no look is due by time: the deadline or a Wake brings the next one.
    Clock::time_point lookAt = Clock::time_point::max();
    HttpServer::Look look;
    bool watched = false;  // in the hang-up watch
};

// The server's own record beside the library's connection, kept from OnConnection's start notice
// to its close notice. The flags decide whether it counts against the limits, may be closed to
// make room, and is held to the request deadline.
struct Connection {
    MHD_Connection* mhd = nullptr;
    int fd = -1;
    std::string address;
    // Since when it has been ready for a request: accepted, or its last answer gone.
    Clock::time_point readySince;
    // Set in Dispatch and cleared in OnCompleted or OnUpgraded. While it is set the request
    // deadline does not apply, and ShutDown takes it as an answer still on its way.
    bool answering = false;  // a whole request is in and being answered
    bool closing = false;    // cut by the server; the library closes it at its next look
    bool upgraded = false;   // a WebSocket now, served by the links
    Request* request = nullptr;
};

// Gives the address as text without the port, so that two connections from one host compare equal.
// A null address or another family gives an empty string, and such connections count together as
// one address.
std::string AddressKey(const sockaddr* address)
{
    char text[INET6_ADDRSTRLEN] = "";
    if (!address)
        return text;
    if (address->sa_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text,
                    sizeof text);
    else if (address->sa_family == AF_INET6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
                    sizeof text);
    return text;
}

int MillisecondsUntil(Clock::time_point when, Clock::time_point now)
{
    if (when <= now)
        return 0;
    // Rounded up, since 0.2 ms rounded down would be a sleep of 0 and the loop would spin until
    // the time came. A wait of 2.5 s is cut to 1000 ms, before the narrowing to int.
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(when - now).count();
    return static_cast<int>(std::min<long long>(ms, kLongestSleepMs));
}

}  // namespace

struct HttpServer::Impl {
    Handler handler;
    HttpLimits limits;
    std::vector<std::pair<std::string, std::string>> commonHeaders;
    MHD_Daemon* daemon = nullptr;
    int hangupFd = -1;  // an epoll of the suspended connections, for their clients hanging up
    int port = 0;
    std::shared_ptr<Mailbox> mailbox = std::make_shared<Mailbox>();
    std::thread thread;

    // Ids rise and are not reused, so they give the order of arrival, and a late answer or event
    // for a finished request matches no other one.
    std::uint64_t nextId = 1;
    // Owns the records; a Request points into it, which stays valid as the map grows because the
    // records are allocated separately.
    std::unordered_map<MHD_Connection*, std::unique_ptr<Connection>> connections;
    std::unordered_map<std::uint64_t, Request*> suspended;  // deferred and waiting, by id
    // A connection was resumed since the library last ran: it must run again at once.
    bool resumed = false;
    // What runs once the answers given in the library's current round have gone out.
    std::vector<std::function<void()>> afterwards;
    // The connections that became WebSockets, and the handlers of those about to.
    std::unique_ptr<WebSocketLinks> links;  // made as the server starts
    // Filled when the handshake's answer is queued and emptied in OnUpgraded, or in OnConnection
    // if the connection closes first.
    std::unordered_map<MHD_Connection*, MessageHandler> upgrading;
    bool stopping = false;  // no connection becomes a WebSocket any more

    ~Impl() { CloseFds(); }

    // Runs from Stop after the join, and again from the destructor; the -1 values make the second
    // run harmless. From here on Finish drops its answer and Signal does nothing.
    void CloseFds()
    {
        if (hangupFd >= 0)
            ::close(hangupFd);
        hangupFd = -1;
        std::lock_guard<std::mutex> guard(mailbox->mutex);
        mailbox->closed = true;
        if (mailbox->eventFd >= 0)
            ::close(mailbox->eventFd);
        mailbox->eventFd = -1;
    }

    // ----- the library's callbacks, all on the server's thread -----

    static MHD_Result OnAdmit(void* self, const sockaddr* address, socklen_t)
    {
        // The library asks this before it sets up the connection; a no refuses the client, and
        // OnConnection is not called for it.
        return static_cast<Impl*>(self)->Admit(AddressKey(address)) ? MHD_YES : MHD_NO;
    }

    static void OnConnection(void* self, MHD_Connection* mhd, void**,
                             MHD_ConnectionNotificationCode code)
    {
        auto& impl = *static_cast<Impl*>(self);
        if (code != MHD_CONNECTION_NOTIFY_STARTED) {
            // Its request is normally gone already; should it not be, it is forgotten here.
            for (auto it = impl.suspended.begin(); it != impl.suspended.end();) {
                if (it->second->mhd == mhd) {
                    // The request itself is left to OnCompleted, which may still hold it; clearing
                    // these two keeps it from reaching the connection record that is erased below.
                    it->second->connection = nullptr;
                    it->second->watched = false;
                    it = impl.suspended.erase(it);
                } else {
                    ++it;
                }
            }
            impl.connections.erase(mhd);
            impl.upgrading.erase(mhd);
            return;
        }
        auto connection = std::make_unique<Connection>();
        connection->mhd = mhd;
        if (auto info = MHD_get_connection_info(mhd, MHD_CONNECTION_INFO_CONNECTION_FD))
            connection->fd = info->connect_fd;
        if (auto info = MHD_get_connection_info(mhd, MHD_CONNECTION_INFO_CLIENT_ADDRESS))
            connection->address = AddressKey(info->client_addr);
        connection->readySince = Clock::now();
        impl.connections[mhd] = std::move(connection);
    }

    static void OnCompleted(void* self, MHD_Connection* mhd, void** context,
                            MHD_RequestTerminationCode)
    {
        auto& impl = *static_cast<Impl*>(self);
        auto* request = static_cast<Request*>(*context);
        *context = nullptr;
        if (auto it = impl.connections.find(mhd); it != impl.connections.end()) {
            it->second->answering = false;
            it->second->request = nullptr;
            // The idle time of a kept-alive connection starts again here, so a long answer does
            // not count against the next request.
            it->second->readySince = Clock::now();
        }
        if (!request)
            return;
        impl.Unwatch(*request);
        impl.suspended.erase(request->id);
        // The one place where a Request is freed, so pointers to suspended requests hold until the
        // library runs again.
        delete request;
    }

    static MHD_Result OnRequest(void* self, MHD_Connection* mhd, const char* url,
                                const char* method, const char*, const char* upload,
                                size_t* uploadSize, void** context)
    {
        return static_cast<Impl*>(self)->Handle(mhd, url, method, upload, uploadSize, context);
    }

    static MHD_Result CollectQuery(void* map, MHD_ValueKind, const char* key, const char* value)
    {
        // The first value of a repeated name stays: a=1&a=2 gives 1. A name without a value is
        // stored with an empty one.
        if (key)
            static_cast<std::map<std::string, std::string>*>(map)->emplace(key, value ? value : "");
        return MHD_YES;
    }

    // ----- requests -----

    MHD_Result Handle(MHD_Connection* mhd, const char* url, const char* method, const char* upload,
                      size_t* uploadSize, void** context)
    {
        // The library calls this several times for a request: first with the headers and no
        // context, then with pieces of the body, then with size 0 when the body is complete. After
        // a resume it calls with size 0 again, and the state tells which of these it is.
        auto* request = static_cast<Request*>(*context);
        if (!request)
            return Begin(mhd, url, method, context);
        if (*uploadSize != 0) {
            // A body without a length (chunked) that grows too large ends the connection.
            if (request->request.body.size() + *uploadSize > limits.largestBody)
                return MHD_NO;
            // Adding up to exactly the limit is allowed: with a limit of 100 and 90 bytes held, 10
            // more are taken and 11 end the connection. Setting the size to 0 afterwards tells the
            // library that the piece was consumed.
            request->request.body.append(upload, *uploadSize);
            *uploadSize = 0;
            return MHD_YES;
        }
        switch (request->state) {
            case Request::State::Reading:
                return Dispatch(*request);
            case Request::State::Ready:
                // Changed before queueing, so that the stored answer is moved out once.
                request->state = Request::State::Answered;
                return Queue(mhd, std::move(request->ready), request->closeAfter);
            case Request::State::Dropped:
                return MHD_NO;
            default:
                return MHD_YES;
        }
    }

    // The headers are in.
    MHD_Result Begin(MHD_Connection* mhd, const char* url, const char* method, void** context)
    {
        auto* request = new Request;
        *context = request;
        request->id = nextId++;
        request->mhd = mhd;
        if (auto it = connections.find(mhd); it != connections.end()) {
            request->connection = it->second.get();
            request->connection->request = request;
        }
        HttpRequest& r = request->request;
        r.method = method ? method : "";
        r.path = url ? url : "";
        MHD_get_connection_values(mhd, MHD_GET_ARGUMENT_KIND, CollectQuery, &r.query);
        if (const char* host =
                MHD_lookup_connection_value(mhd, MHD_HEADER_KIND, MHD_HTTP_HEADER_HOST))
            r.host = host;
        if (const char* origin = MHD_lookup_connection_value(mhd, MHD_HEADER_KIND, "Origin"))
            r.origin = origin;
        if (const char* length =
                MHD_lookup_connection_value(mhd, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH)) {
            // strtoull reports overflow through errno alone and does not reset it on success, so
            // an old value would look like a length too large.
            errno = 0;
            unsigned long long size = std::strtoull(length, nullptr, 10);
            if (errno != 0 || size > limits.largestBody) {
                // Answered before the body: the library closes the connection after it.
                request->state = Request::State::Answered;
                return Queue(
                    mhd, HttpResponse{413, "text/plain; charset=utf-8", "request too large\n", {}},
                    true);
            }
        }
        // Returning without an answer lets the library go on to the body. A request without one
        // also reaches Dispatch in the following call.
        return MHD_YES;
    }

    // The whole request is in: the handler decides.
    MHD_Result Dispatch(Request& request)
    {
        if (request.connection)
            request.connection->answering = true;
        Answer answer;
        std::uint64_t id = request.id;
        // Captures the id by value, so the Deferred does not depend on this request staying alive.
        answer.m_makeDeferred = [this, id] {
            return std::make_shared<DeferredAnswer>(mailbox, id);
        };
        handler(request.request, answer);
        switch (answer.m_kind) {
            case Answer::Kind::Send:
                request.state = Request::State::Answered;
                if (answer.m_afterwards)
                    afterwards.push_back(std::move(answer.m_afterwards));
                return Queue(request.mhd, std::move(answer.m_response), false);
            case Answer::Kind::Defer:
                request.state = Request::State::Deferred;
                // Listed under its id so that Run can match the answer that Finish leaves in the
                // mailbox. Suspending makes the library stop calling Handle and watching the
                // socket until Resume.
                suspended[request.id] = &request;
                MHD_suspend_connection(request.mhd);
                return MHD_YES;
            case Answer::Kind::Wait:
                request.state = Request::State::Waiting;
                request.key = std::move(answer.m_key);
                request.deadline = answer.m_deadline;
                request.look = std::move(answer.m_look);
                // Due at once, so the first look happens in the thread's next round and not within
                // the handler's call.
                request.lookAt = Clock::now();
                // Done before this request is listed, or it would count among the older ones and
                // could be ended itself.
                PushOutOlderWaits(request.key);
                suspended[request.id] = &request;
                MHD_suspend_connection(request.mhd);
                // The library no longer watches a suspended socket, so without this a client that
                // leaves would hold its wait until the deadline.
                Watch(request);
                return MHD_YES;
            case Answer::Kind::Upgrade:
                request.state = Request::State::Answered;
                return Upgrade(request, std::move(answer.m_messages));
            case Answer::Kind::None:
                break;
        }
        // The handler returned without choosing; the client gets an error instead of a connection
        // that hangs.
        request.state = Request::State::Answered;
        return Queue(request.mhd, HttpResponse{500, "text/plain; charset=utf-8", "no answer\n", {}},
                     false);
    }

    // ----- WebSockets -----

    // Answers a WebSocket handshake, or refuses a request that is none.
    MHD_Result Upgrade(Request& request, MessageHandler handler)
    {
        auto header = [&](const char* name) {
            const char* value = MHD_lookup_connection_value(request.mhd, MHD_HEADER_KIND, name);
            return std::string(value ? value : "");
        };
        // Looks for the token anywhere in the value and in any case, because the Connection header
        // may be a list such as "keep-alive, Upgrade".
        auto names = [](std::string value, const char* token) {
            for (char& c : value)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return value.find(token) != std::string::npos;
        };
        const std::string key = header("Sec-WebSocket-Key");
        if (request.request.method != "GET" || !names(header("Upgrade"), "websocket") ||
            !names(header("Connection"), "upgrade") || header("Sec-WebSocket-Version") != "13" ||
            !websocket::ValidKey(key))
            return Queue(
                request.mhd,
                HttpResponse{
                    400, "text/plain; charset=utf-8", "a WebSocket handshake was expected\n", {}},
                false);
        MHD_Response* answer = MHD_create_response_for_upgrade(&Impl::OnUpgraded, this);
        if (!answer)
            return MHD_NO;
        for (const auto& [name, value] : commonHeaders)
            MHD_add_response_header(answer, name.c_str(), value.c_str());
        MHD_add_response_header(answer, MHD_HTTP_HEADER_UPGRADE, "websocket");
        MHD_add_response_header(answer, "Sec-WebSocket-Accept", websocket::AcceptKey(key).c_str());
        // Stored before the answer is queued, since OnUpgraded looks it up by connection; taken
        // back below if the library refuses the answer.
        upgrading[request.mhd] = std::move(handler);
        MHD_Result queued = MHD_queue_response(request.mhd, MHD_HTTP_SWITCHING_PROTOCOLS, answer);
        // Gives up this function's reference; the library keeps its own for as long as it sends
        // the answer.
        MHD_destroy_response(answer);
        if (queued != MHD_YES)
            upgrading.erase(request.mhd);
        return queued;
    }

    // The handshake's answer went out: the links serve the socket from now on.
    static void OnUpgraded(void* self, MHD_Connection* mhd, void*, const char* extra,
                           size_t extraSize, MHD_socket socket, MHD_UpgradeResponseHandle* handle)
    {
        auto& impl = *static_cast<Impl*>(self);
        auto it = impl.upgrading.find(mhd);
        MessageHandler handler = it != impl.upgrading.end() ? std::move(it->second) : nullptr;
        if (it != impl.upgrading.end())
            impl.upgrading.erase(it);
        std::string address;
        if (auto connection = impl.connections.find(mhd); connection != impl.connections.end()) {
            // From here on the request deadline and the search for idle connections pass this one
            // over, though it still counts against the limits. Clearing the other flag keeps
            // ShutDown from waiting for it.
            connection->second->upgraded = true;
            connection->second->answering = false;
            address = connection->second->address;
        }
        if (!handler || impl.stopping) {
            MHD_upgrade_action(handle, MHD_UPGRADE_ACTION_CLOSE);
            return;
        }
        // The extra bytes are what the library had already read behind the handshake. They belong
        // to the WebSocket stream, and its first frames would be lost if they were not handed on.
        impl.links->Add(socket, handle, std::move(address),
                        std::string_view(extra ? extra : "", extra ? extraSize : 0),
                        std::move(handler));
    }

    MHD_Result Queue(MHD_Connection* mhd, HttpResponse response, bool close)
    {
        // The library must copy the body: it sends after this function has returned, when the
        // response is gone.
        MHD_Response* answer = MHD_create_response_from_buffer(
            response.body.size(), response.body.data(), MHD_RESPMEM_MUST_COPY);
        if (!answer)
            return MHD_NO;
        MHD_add_response_header(answer, MHD_HTTP_HEADER_CONTENT_TYPE, response.contentType.c_str());
        for (const auto& [name, value] : commonHeaders)
            MHD_add_response_header(answer, name.c_str(), value.c_str());
        for (const auto& [name, value] : response.headers)
            MHD_add_response_header(answer, name.c_str(), value.c_str());
        if (close)
            MHD_add_response_header(answer, MHD_HTTP_HEADER_CONNECTION, "close");
        MHD_Result queued = MHD_queue_response(mhd, static_cast<unsigned>(response.status), answer);
        MHD_destroy_response(answer);
        return queued;
    }

    // ----- suspended requests -----

    void Watch(Request& request)
    {
        if (!request.connection || request.connection->fd < 0)
            return;
        epoll_event event{};
        // Reports a client that closed or shut down its sending side. Arriving data is not asked
        // for, as it stays in the socket for the library to read after the resume.
        event.events = EPOLLRDHUP;
        // The id and not a pointer, so an event for a request already resumed finds nothing in the
        // map.
        event.data.u64 = request.id;
        // If adding fails the request still ends by its look or deadline; just the early notice of
        // a hang-up is missing.
        request.watched = ::epoll_ctl(hangupFd, EPOLL_CTL_ADD, request.connection->fd, &event) == 0;
    }

    void Unwatch(Request& request)
    {
        if (!request.watched)
            return;
        request.watched = false;
        if (request.connection && request.connection->fd >= 0)
            ::epoll_ctl(hangupFd, EPOLL_CTL_DEL, request.connection->fd, nullptr);
    }

    // Resumes a suspended request with its answer, or to be closed without one.
    void Resume(Request& request, std::optional<HttpResponse> response, bool closeAfter = false)
    {
        // The socket leaves the watch before the library takes it back, so a later hang-up is the
        // library's to handle.
        Unwatch(request);
        suspended.erase(request.id);
        if (response) {
            request.state = Request::State::Ready;
            request.ready = std::move(*response);
            request.closeAfter = closeAfter;
        } else {
            request.state = Request::State::Dropped;
        }
        // Marked now, so that Admit stops counting the connection while its last answer is still
        // to be sent.
        if (closeAfter && request.connection)
            request.connection->closing = true;
        MHD_resume_connection(request.mhd);
        // Keeps SleepMs from sleeping when the resume happened inside the library's own round, as
        // when Dispatch pushes out an older wait.
        resumed = true;
    }

    // A waiting request answers now, for good.
    void EndWait(Request& request, bool closeAfter)
    {
        Clock::time_point ignored;
        // The first argument tells the look that this is its last call, so the time it may ask for
        // is of no use. A look with nothing to say gives an empty 204.
        std::optional<HttpResponse> response = request.look(true, ignored);
        Resume(
            request,
            response ? std::move(response) : HttpResponse{204, "text/plain; charset=utf-8", "", {}},
            closeAfter);
    }

    // Returns a separate list, so callers can resume requests, which erases them from the map,
    // while they go through it. Sorted by id it is oldest first, an order that the hash map does
    // not have and that PushOutOlderWaits and MakeRoom rely on.
    std::vector<Request*> Waits() const
    {
        std::vector<Request*> waits;
        for (const auto& [id, request] : suspended)
            if (request->state == Request::State::Waiting)
                waits.push_back(request);
        std::sort(waits.begin(), waits.end(), [](Request* a, Request* b) { return a->id < b->id; });
        return waits;
    }

    // Newest wins: a key keeps its newest waits, one fewer than the limit before this one joins.
    void PushOutOlderWaits(const std::string& key)
    {
        std::vector<Request*> same;
        for (Request* request : Waits())
            if (request->key == key)
                same.push_back(request);
        // With a limit of 3, keep is 2: of 4 older waits the first two are ended, and the
        // remaining two and the new one make 3. With a limit of 0 or 1 every older wait ends and
        // the new one still joins.
        std::size_t keep = limits.waitsPerKey > 0 ? limits.waitsPerKey - 1 : 0;
        for (std::size_t i = 0; i + keep < same.size(); ++i)
            EndWait(*same[i], false);
    }

    void LookAtWaits(bool everyone)
    {
        Clock::time_point now = Clock::now();
        for (Request* request : Waits()) {
            bool last = now >= request->deadline;
            // Skipped while neither the deadline nor the time it asked for has come; a Wake
            // overrides that for all waits.
            if (!everyone && !last && now < request->lookAt)
                continue;
            // A look that sets no time is not asked again before a Wake or the deadline.
            Clock::time_point again = Clock::time_point::max();
            std::optional<HttpResponse> response = request->look(last, again);
            // At the deadline the request is resumed whatever the look returned; without a
            // response its connection closes with no answer.
            if (response || last)
                Resume(*request, std::move(response));
            else
                request->lookAt = again;
        }
    }

    void TakeHangups()
    {
        epoll_event events[64];
        for (;;) {
            // Does not block; it repeats until nothing is reported. The events are
            // level-triggered, so a socket must leave the watch once handled, which both Resume
            // and Unwatch see to.
            int count = ::epoll_wait(hangupFd, events, 64, 0);
            if (count <= 0)
                return;
            for (int i = 0; i < count; ++i) {
                auto it = suspended.find(events[i].data.u64);
                if (it == suspended.end())
                    continue;
                Request& request = *it->second;
                if (request.state == Request::State::Waiting)
                    Resume(request, std::nullopt);
                else
                    Unwatch(request);
            }
        }
    }

    // ----- connections -----

    // A new connection from the address: room is made for it, when the limits ask for it.
    bool Admit(const std::string& address)
    {
        std::size_t fromAddress = 0;
        std::size_t live = 0;
        for (const auto& [mhd, connection] : connections) {
            // Connections being closed are on their way out and do not count, although the library
            // still has them; its own limits are set to double for this reason.
            if (connection->closing)
                continue;
            ++live;
            if (connection->address == address)
                ++fromAddress;
        }
        if (fromAddress >= limits.connectionsPerAddress && !MakeRoom(&address))
            return false;
        if (live >= limits.connections && !MakeRoom(nullptr))
            return false;
        return true;
    }

    // Closes the oldest idle connection (of the address, when one is given); else ends the
    // oldest waiting request and closes its connection. False when neither is there.
    bool MakeRoom(const std::string* address)
    {
        Connection* oldest = nullptr;
        for (const auto& [mhd, connection] : connections) {
            // Idle means that no complete request is in: the connection may be silent or still
            // sending its headers or body.
            if (connection->closing || connection->answering || connection->upgraded)
                continue;
            if (address && connection->address != *address)
                continue;
            if (!oldest || connection->readySince < oldest->readySince)
                oldest = connection.get();
        }
        if (oldest) {
            Cut(*oldest);
            return true;
        }
        // The list is oldest first, so the first match is the one to end. It gets a proper last
        // answer before its connection closes, unlike an idle connection, which is cut.
        for (Request* request : Waits()) {
            if (!request->connection || (address && request->connection->address != *address))
                continue;
            EndWait(*request, true);
            return true;
        }
        // A page whose WebSocket is closed sends its inputs as requests, and opens another.
        return links->CloseOldest(address);
    }

    // Shuts the socket down under the library, which closes the connection at its next look
    // (the library has no call to close one itself).
    void Cut(Connection& connection)
    {
        connection.closing = true;
        // Shut down but not closed: the descriptor is the library's, and closing it here could
        // give its number to a new socket while the library still uses it.
        if (connection.fd >= 0)
            ::shutdown(connection.fd, SHUT_RDWR);
    }

    // The time runs from readySince, which arriving bytes do not move. With a deadline of 30 s, a
    // request must be complete within 30 s of the accept or the previous answer, however steadily
    // it trickles in.
    void EnforceDeadlines()
    {
        Clock::time_point now = Clock::now();
        for (const auto& [mhd, connection] : connections)
            if (!connection->closing && !connection->answering && !connection->upgraded &&
                now - connection->readySince >= limits.requestDeadline)
                Cut(*connection);
    }

    int SleepMs()
    {
        Clock::time_point now = Clock::now();
        Clock::time_point until = now + std::chrono::milliseconds(kLongestSleepMs);
        for (const auto& [mhd, connection] : connections)
            if (!connection->closing && !connection->answering && !connection->upgraded)
                until = std::min(until, connection->readySince + limits.requestDeadline);
        // Deferred requests are left out, as the mailbox's eventfd wakes the thread for them.
        for (const auto& [id, request] : suspended)
            if (request->state == Request::State::Waiting)
                until = std::min({until, request->deadline, request->lookAt});
        if (resumed)
            return 0;
        int sleep = MillisecondsUntil(until, now);
        MHD_UNSIGNED_LONG_LONG library = 0;
        // Yes means that the library has a time of its own to keep, which can shorten the sleep
        // but not lengthen it.
        if (MHD_get_timeout(daemon, &library) == MHD_YES)
            sleep = std::min<long long>(sleep, static_cast<long long>(library));
        return sleep;
    }

    // ----- the server's thread -----

    void Run()
    {
        int epollFd = -1;
        if (const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_EPOLL_FD))
            epollFd = info->epoll_fd;
        // The order matters, as the links' slot is read by its index below. The other three are
        // there to end the sleep: their work runs in every round and does not block.
        pollfd fds[4] = {{epollFd, POLLIN, 0},
                         {mailbox->eventFd, POLLIN, 0},
                         {hangupFd, POLLIN, 0},
                         {links->PollFd(), POLLIN, 0}};
        for (;;) {
            ::poll(fds, 4, SleepMs());
            bool everyone = false;
            std::vector<std::pair<std::uint64_t, HttpResponse>> finished;
            {
                std::lock_guard<std::mutex> guard(mailbox->mutex);
                std::uint64_t count;
                // Reset under the same lock that empties the mailbox. What another thread leaves
                // later signals again, so it is neither lost nor left lying until the next
                // timeout.
                [[maybe_unused]] auto read = ::read(mailbox->eventFd, &count, sizeof count);
                // Leaves the loop with finished answers untaken; ShutDown drops the requests they
                // were for.
                if (mailbox->stop)
                    break;
                everyone = std::exchange(mailbox->wake, false);
                finished.swap(mailbox->finished);
            }
            // An id that is no longer suspended belongs to a client that has gone, and its answer
            // is dropped.
            for (auto& [id, response] : finished)
                if (auto it = suspended.find(id); it != suspended.end())
                    Resume(*it->second, std::move(response));
            links->DeliverReplies();
            if (fds[3].revents & POLLIN)
                links->Serve();
            TakeHangups();
            LookAtWaits(everyone);
            // Cleared after everything above that may resume, because the library runs next and
            // deals with those. A resume during that run sets it again and makes the next sleep 0.
            resumed = false;
            RunLibrary();
            EnforceDeadlines();
        }
        ShutDown();
    }

    // The library reads and sends what it can, calling the handler; then the work that waited
    // for its answers to go out.
    void RunLibrary()
    {
        MHD_run(daemon);
        // The list is taken out before its work runs. The work is on the server's thread, so slow
        // work holds up every connection.
        for (auto& work : std::exchange(afterwards, {}))
            work();
    }

    // Waiting requests get their last answer, work in progress is dropped, and after a moment
    // for those answers to leave, every connection closes.
    void ShutDown()
    {
        // Set first, because the library still runs below and a handshake finishing in those
        // rounds must be closed and not given to the links.
        stopping = true;
        links->CloseAll();
        for (Request* request : Waits())
            EndWait(*request, true);
        // Gathered first, since Resume erases from the map being read. Deferred requests have to
        // be resumed too, as the library does not allow stopping with suspended connections.
        std::vector<Request*> rest;
        for (const auto& [id, request] : suspended)
            rest.push_back(request);
        for (Request* request : rest)
            Resume(*request, std::nullopt);
        Clock::time_point until = Clock::now() + kStopGrace;
        // Runs at least one round, which is what lets the resumed requests queue their answers;
        // then it goes on in steps of about 5 ms until the answers are out or the 100 ms are over.
        do {
            RunLibrary();
            ::poll(nullptr, 0, 5);
        } while (Clock::now() < until && AnswersLeaving());
        // Closes what is left and calls OnCompleted and OnConnection for it, so the maps must
        // still be alive here.
        MHD_stop_daemon(daemon);
        daemon = nullptr;
    }

    bool AnswersLeaving() const
    {
        for (const auto& [mhd, connection] : connections)
            if (connection->answering)
                return true;
        return false;
    }
};

HttpServer::HttpServer(Handler handler, HttpLimits limits) : m_impl(std::make_unique<Impl>())
{
    m_impl->handler = std::move(handler);
    m_impl->limits = limits;
}

// The thread uses the Impl by reference, so it has to be joined before the members go.
HttpServer::~HttpServer()
{
    Stop();
}

// Read by the server's thread without a lock, so this belongs before Start.
void HttpServer::SetCommonHeaders(std::vector<std::pair<std::string, std::string>> headers)
{
    m_impl->commonHeaders = std::move(headers);
}

int HttpServer::Port() const
{
    return m_impl->port;
}

// Returns false on failure without having started the thread. Descriptors stored in the Impl by
// then are closed by its destructor.
bool HttpServer::Start(const char* address, int port)
{
    Impl& impl = *m_impl;
    int listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd < 0)
        return false;
    // A port chosen by the user is taken again at once after the previous session, whose
    // connections may linger in TIME_WAIT.
    const int reuse = 1;
    ::setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t length = sizeof bound;
    // The address must be a numeric IPv4 one. getsockname runs after bind to learn the port that
    // the system picked when 0 was asked for.
    if (::inet_pton(AF_INET, address, &bound.sin_addr) != 1 ||
        ::bind(listenFd, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0 ||
        ::listen(listenFd, SOMAXCONN) != 0 ||
        ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        // Closing may change errno, which the caller can read to learn why the address could not
        // be used.
        const int why = errno;
        ::close(listenFd);
        errno = why;
        return false;
    }
    impl.port = ntohs(bound.sin_port);
    impl.hangupFd = ::epoll_create1(EPOLL_CLOEXEC);
    impl.mailbox->eventFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (impl.hangupFd < 0 || impl.mailbox->eventFd < 0) {
        ::close(listenFd);
        return false;
    }
    const HttpLimits& limits = impl.limits;
    // Made before the thread starts, as Run asks it for its descriptor. The callback holds the
    // mailbox by shared pointer and can so be called from another thread even after the server is
    // gone.
    impl.links = std::make_unique<WebSocketLinks>(
        [mailbox = impl.mailbox] {
            std::lock_guard<std::mutex> guard(mailbox->mutex);
            mailbox->Signal();
        },
        limits.largestBody);
    // The library's own limits stand behind ours, which close older connections to make room
    // before the library would refuse new ones.
    impl.daemon = MHD_start_daemon(
        MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME | MHD_ALLOW_UPGRADE, 0, &Impl::OnAdmit, &impl,
        &Impl::OnRequest, &impl, MHD_OPTION_LISTEN_SOCKET, listenFd, MHD_OPTION_CONNECTION_LIMIT,
        static_cast<unsigned>(limits.connections * 2), MHD_OPTION_PER_IP_CONNECTION_LIMIT,
        static_cast<unsigned>(limits.connectionsPerAddress * 2), MHD_OPTION_CONNECTION_TIMEOUT,
        limits.sendTimeoutSeconds, MHD_OPTION_NOTIFY_CONNECTION, &Impl::OnConnection, &impl,
        MHD_OPTION_NOTIFY_COMPLETED, &Impl::OnCompleted, &impl, MHD_OPTION_END);
    if (!impl.daemon) {
        ::close(listenFd);
        return false;
    }
    impl.thread = std::thread([&impl] { impl.Run(); });
    return true;
}

// Does nothing when the server was not started or has been stopped. It waits for the thread, so it
// must not be called from a handler, a look or the work after an answer, which run on that thread.
void HttpServer::Stop()
{
    Impl& impl = *m_impl;
    if (!impl.thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> guard(impl.mailbox->mutex);
        impl.mailbox->stop = true;
        impl.mailbox->Signal();
    }
    impl.thread.join();
    impl.CloseFds();
}

// Makes the server's thread ask every waiting request's look again, whatever time it had asked
// for. Several calls before the thread gets there make one round of looks.
void HttpServer::Wake()
{
    std::lock_guard<std::mutex> guard(m_impl->mailbox->mutex);
    m_impl->mailbox->wake = true;
    m_impl->mailbox->Signal();
}

}  // namespace session
