#include "web_server.h"

#include <httplib.h>

#include <chrono>
#include <mutex>

#include "kernel/scheduler.h"
#include "web_assets.h"
#include "web_input.h"
#include "web_snapshot.h"
#include "web_token.h"

namespace session {

namespace {
using nlohmann::json;

constexpr const char* kLoopback = "127.0.0.1";
// A long poll answers after this long even without news, well before browsers or proxies
// give up on a quiet request.
constexpr auto kLongPollLimit = std::chrono::seconds(25);
// One page holds a long poll and a few short requests; each kept-alive connection holds a
// thread while it lasts, so a few tabs need more threads than the library's default.
constexpr std::size_t kServerThreads = 32;
constexpr std::size_t kLargestRequest = 1 << 20;
// Pages whose last input the server remembers; a page forgotten only gets a screen twice.
constexpr std::size_t kPagesRemembered = 64;
// An idle kept-alive connection holds its thread this long; the server's stop waits for it.
constexpr time_t kKeepAliveSeconds = 1;

void SendJson(httplib::Response& response, std::string text) {
    response.set_header("Cache-Control", "no-store");
    response.set_content(std::move(text), "application/json; charset=utf-8");
}

// The screen's version goes in a header too, so that the page can leave unread an answer that
// brings a screen it already shows.
void SendScreen(httplib::Response& response, std::uint64_t version, std::string text) {
    response.set_header("X-Screen-Version", std::to_string(version));
    SendJson(response, std::move(text));
}

void Refuse(httplib::Response& response, int status, const char* why) {
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    response.set_content(std::string(why) + "\n", "text/plain; charset=utf-8");
}

std::uint64_t SinceOf(const httplib::Request& request) {
    if (!request.has_param("since")) return 0;
    try {
        return std::stoull(request.get_param_value("since"));
    } catch (const std::exception&) {
        return 0;
    }
}

struct InputInProgress {
    explicit InputInProgress(ScreenWatch& watch) : watch(watch) { watch.BeginInput(); }
    ~InputInProgress() { watch.EndInput(); }
    ScreenWatch& watch;
};

// The page's own requests all come from the one origin: the page that the token opened.
httplib::Headers SecurityHeaders() {
    return {{"X-Content-Type-Options", "nosniff"},
            {"Referrer-Policy", "no-referrer"},
            {"X-Frame-Options", "DENY"},
            {"Content-Security-Policy",
             "default-src 'self'; img-src 'self' data:; style-src 'self'; script-src 'self'; "
             "connect-src 'self'; frame-ancestors 'none'; base-uri 'self'; form-action 'none'"}};
}
}  // namespace

WebServer::WebServer(ScreenWatch& watch, std::string token)
    : m_watch(watch), m_token(std::move(token)), m_server(std::make_unique<httplib::Server>()) {}

WebServer::~WebServer() { Stop(); }

std::string WebServer::Address() const {
    return "http://" + std::string(kLoopback) + ":" + std::to_string(m_port) + "/?token=" + m_token;
}

bool WebServer::Admits(const std::string& host, const std::string& path, const std::string& queryToken,
                       const std::string& origin) const {
    std::string port = ":" + std::to_string(m_port);
    if (host != kLoopback + port && host != "localhost" + port) return false;
    if (!origin.empty() && origin != "http://" + std::string(kLoopback) + port && origin != "http://localhost" + port)
        return false;
    if (path == "/") return SameToken(queryToken, m_token);
    std::string prefix = "/t/" + m_token + "/";
    return path.size() >= prefix.size() && SameToken(path.substr(0, prefix.size()), prefix);
}

bool WebServer::Start() {
    m_server->new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
    m_server->set_payload_max_length(kLargestRequest);
    m_server->set_keep_alive_timeout(kKeepAliveSeconds);
    // An answer goes out in two writes (head, then body); Nagle's algorithm would hold the
    // second back until the browser acknowledged the first.
    m_server->set_tcp_nodelay(true);
    m_server->set_default_headers(SecurityHeaders());
    m_server->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        std::string queryToken = request.has_param("token") ? request.get_param_value("token") : std::string();
        if (Admits(request.get_header_value("Host"), request.path, queryToken, request.get_header_value("Origin")))
            return httplib::Server::HandlerResponse::Unhandled;
        Refuse(response, 403, "Forbidden: open the address that win printed, token and all.");
        return httplib::Server::HandlerResponse::Handled;
    });
    AddRoutes();
    m_port = m_server->bind_to_any_port(kLoopback);
    if (m_port <= 0) return false;
    m_listener = std::thread([this] { m_server->listen_after_bind(); });
    return true;
}

void WebServer::Stop() {
    if (!m_listener.joinable()) return;
    m_server->stop();
    m_listener.join();
}

std::uint64_t WebServer::Delivered(const std::string& page) {
    std::lock_guard<std::mutex> guard(m_deliveredMutex);
    auto it = m_delivered.find(page);
    return it == m_delivered.end() ? 0 : it->second;
}

void WebServer::RememberDelivered(const std::string& page, std::uint64_t version) {
    std::lock_guard<std::mutex> guard(m_deliveredMutex);
    if (m_delivered.size() >= kPagesRemembered && !m_delivered.count(page)) m_delivered.clear();
    m_delivered[page] = version;
}

void WebServer::AddRoutes() {
    auto& server = *m_server;
    const std::string api = "/t/[0-9a-f]+/api/";

    server.Get(api + "ping", [](const httplib::Request&, httplib::Response& response) { SendJson(response, "{}"); });

    // The long poll: answers at once when the page's version is behind, else as soon as a newer
    // screen is published: the screen once every task waits again, or a screen of work that
    // lasts. It never takes the session lock, which a working task holds.
    server.Get(api + "state", [this](const httplib::Request& request, httplib::Response& response) {
        std::uint64_t since = SinceOf(request);
        std::string page = request.get_param_value("client");
        auto deadline = ScreenChannel::Clock::now() + kLongPollLimit;
        auto news = m_watch.Screens().WaitForScreen([&] { return std::max(since, Delivered(page)); }, deadline);
        PublishedScreen screen = news ? std::move(*news) : m_watch.Screens().Newest();
        // Before the first screen, an answer the page leaves unread.
        SendScreen(response, screen.version, screen.text ? screen.text() : std::string("{}"));
    });

    // Input answers with the screen as the input left it, so the page shows the result of a
    // click without waiting for its long poll to come round.
    server.Post(api + "input", [this](const httplib::Request& request, httplib::Response& response) {
        json input = json::parse(request.body, nullptr, false);
        std::unique_lock<std::mutex> lock(plat::TheScheduler().Mutex());
        InputOutcome outcome;
        if (!m_watch.Ended()) {
            InputInProgress inProgress(m_watch);
            plat::TheScheduler().WaitUntilIdle(lock);
            m_watch.NoteIdle();
            outcome = ApplyInput(input);
            plat::TheScheduler().WaitUntilIdle(lock);
        }
        if (outcome.malformed) {
            lock.unlock();
            Refuse(response, 400, outcome.error.c_str());
            return;
        }
        response.set_header("X-Input-Taken", outcome.taken ? "1" : "0");
        std::uint64_t version = m_watch.Version();
        if (std::string page = request.get_param_value("client"); !page.empty()) RememberDelivered(page, version);
        // Other pages get the same screen at once.
        m_watch.PublishIdleScreen();
        std::string text = std::string("{\"taken\":") + (outcome.taken ? "true" : "false") + ",\"state\":" + *m_watch.IdleScreenText() + "}";
        lock.unlock();
        SendScreen(response, version, std::move(text));
    });

    server.Get(api + "icon", [](const httplib::Request& request, httplib::Response& response) {
        std::uintptr_t handle = 0;
        try {
            handle = std::stoull(request.get_param_value("window"));
        } catch (const std::exception&) {
        }
        std::unique_lock<std::mutex> lock(plat::TheScheduler().Mutex());
        const res::IconResource* icon = StaticIcon(reinterpret_cast<HWND>(handle));
        if (!icon) {
            lock.unlock();
            Refuse(response, 404, "no such icon");
            return;
        }
        response.set_content(std::string(reinterpret_cast<const char*>(icon->data), icon->size), "image/x-icon");
    });

    // The page: "/?token=..." and everything under "/t/TOKEN/", which the page's <base> makes
    // its relative addresses resolve to.
    auto page = [this](httplib::Response& response, std::string_view path) {
        const WebAsset* asset = FindWebAsset(path.empty() ? "index.html" : path);
        if (!asset) {
            Refuse(response, 404, "not found");
            return;
        }
        response.set_header("Cache-Control", "no-cache");
        std::string body(asset->body);
        if (asset->path == "index.html") {
            std::string marker = "%BASE%";
            if (auto at = body.find(marker); at != std::string::npos) body.replace(at, marker.size(), "/t/" + m_token + "/");
        }
        response.set_content(body, std::string(asset->contentType).c_str());
    };
    server.Get("/", [page](const httplib::Request&, httplib::Response& response) { page(response, ""); });
    server.Get("/t/[0-9a-f]+/(.*)", [page](const httplib::Request& request, httplib::Response& response) {
        page(response, request.matches[1].str());
    });
}

}  // namespace session
