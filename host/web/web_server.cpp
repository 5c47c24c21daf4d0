#include "web_server.h"

#include "session/web_display.h"
#include "web_assets.h"
#include "web_token.h"

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

namespace session {

namespace {

constexpr const char* kLoopback = "127.0.0.1";
// A long poll answers after this long even without news, well before browsers or proxies
// give up on a quiet request.
constexpr auto kLongPollLimit = std::chrono::seconds(25);
// Pages whose last input the server remembers; a page forgotten only gets a screen twice.
constexpr std::size_t kPagesRemembered = 64;
// How long the server's thread waits for a program to be done with an input it applied.
constexpr std::chrono::milliseconds kInputPatience{5};

HttpResponse Json(std::string text)
{
    return HttpResponse{
        200, "application/json; charset=utf-8", std::move(text), {{"Cache-Control", "no-store"}}};
}

// The screen's version goes in a header too, so that the page can leave unread an answer that
// brings a screen it already shows.
HttpResponse Screen(std::uint64_t version, std::string text)
{
    HttpResponse response = Json(std::move(text));
    response.headers.emplace_back("X-Screen-Version", std::to_string(version));
    return response;
}

HttpResponse Refusal(int status, const std::string& why)
{
    return HttpResponse{
        status, "text/plain; charset=utf-8", why + "\n", {{"Cache-Control", "no-store"}}};
}

// The number that a query value starts with; 0 when it starts with none.
std::uint64_t LeadingNumber(const std::string& text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? value : 0;
}

std::uint64_t SinceOf(const HttpRequest& request)
{
    return LeadingNumber(request.Query("since"));
}

// An answer of the session's, never cached.
HttpResponse FromSession(web::Answer answer)
{
    return HttpResponse{answer.status,
                        std::move(answer.contentType),
                        std::move(answer.body),
                        {{"Cache-Control", "no-store"}}};
}

// The page's own requests all come from the one origin: the page that the token opened.
std::vector<std::pair<std::string, std::string>> SecurityHeaders()
{
    return {{"X-Content-Type-Options", "nosniff"},
            {"Referrer-Policy", "no-referrer"},
            {"X-Frame-Options", "DENY"},
            {"Content-Security-Policy",
             "default-src 'self'; img-src 'self' data:; style-src 'self'; script-src 'self'; "
             "connect-src 'self'; frame-ancestors 'none'; base-uri 'self'; form-action 'none'"}};
}
}  // namespace

struct WebServer::Shared {
    // The version that each page (by the id it chose) got in the answer to its last input: its
    // long poll need not bring the same screen again.
    std::mutex deliveredMutex;
    std::map<std::string, std::uint64_t> delivered;

    std::uint64_t Delivered(const std::string& page)
    {
        std::lock_guard<std::mutex> guard(deliveredMutex);
        auto it = delivered.find(page);
        return it == delivered.end() ? 0 : it->second;
    }

    void RememberDelivered(const std::string& page, std::uint64_t version)
    {
        std::lock_guard<std::mutex> guard(deliveredMutex);
        if (delivered.size() >= kPagesRemembered && !delivered.count(page))
            delivered.clear();
        delivered[page] = version;
    }

    // Work that takes the session lock (inputs, icons, lines of long texts, printed documents)
    // runs in order on a thread of its own, so that the server's thread never waits for a busy
    // session.
    std::mutex workMutex;
    std::condition_variable workCondition;
    std::deque<std::function<void()>> work;
    bool working = false;  // a job is at work
    bool stopping = false;

    // Only the server's thread posts work: when nothing is queued or at work, nothing starts
    // before it posts again.
    void Post(std::function<void()> job)
    {
        std::lock_guard<std::mutex> guard(workMutex);
        work.push_back(std::move(job));
        workCondition.notify_one();
    }

    bool NoWork()
    {
        std::lock_guard<std::mutex> guard(workMutex);
        return work.empty() && !working;
    }

    static void Work(std::shared_ptr<Shared> shared)
    {
        std::unique_lock<std::mutex> lock(shared->workMutex);
        for (;;) {
            shared->workCondition.wait(lock,
                                       [&] { return shared->stopping || !shared->work.empty(); });
            if (shared->stopping)
                return;
            std::function<void()> job = std::move(shared->work.front());
            shared->work.pop_front();
            shared->working = true;
            lock.unlock();
            job();
            lock.lock();
            shared->working = false;
        }
    }

    // Input answers with the screen as the input left it, so the page shows the result of a
    // click without waiting for its long poll to come round.
    HttpResponse InputAnswer(const web::InputOutcome& input, const std::string& page)
    {
        if (!input.taken)
            return Refusal(400, input.taken.error().message);
        // The page's long poll leaves out the screen that this answer brings.
        if (!page.empty())
            RememberDelivered(page, input.version);
        bool taken = *input.taken;
        std::string text = std::string("{\"taken\":") + (taken ? "true" : "false") +
                           ",\"state\":" + input.screen + "}";
        HttpResponse response = Screen(input.version, std::move(text));
        response.headers.emplace_back("X-Input-Taken", taken ? "1" : "0");
        return response;
    }

    static HttpResponse IconOf(const std::string& window)
    {
        auto icon = web::StaticIconData(static_cast<std::uintptr_t>(LeadingNumber(window)));
        if (!icon)
            return Refusal(404, "no such icon");
        return HttpResponse{200, "image/x-icon", std::move(*icon), {}};
    }
};

WebServer::WebServer(ScreenChannel& screens, std::string token)
    : m_screens(screens), m_token(std::move(token)), m_shared(std::make_shared<Shared>())
{
}

WebServer::~WebServer()
{
    Stop();
}

std::string WebServer::Address() const
{
    return "http://" + std::string(kLoopback) + ":" + std::to_string(m_port) + "/?token=" + m_token;
}

bool WebServer::Admits(const HttpRequest& request) const
{
    std::string port = ":" + std::to_string(m_port);
    if (request.host != kLoopback + port && request.host != "localhost" + port)
        return false;
    if (!request.origin.empty() && request.origin != "http://" + std::string(kLoopback) + port &&
        request.origin != "http://localhost" + port)
        return false;
    if (request.path == "/")
        return SameToken(request.Query("token"), m_token);
    std::string prefix = "/t/" + m_token + "/";
    return request.path.size() >= prefix.size() &&
           SameToken(request.path.substr(0, prefix.size()), prefix);
}

bool WebServer::Start(int port)
{
    m_http = std::make_unique<HttpServer>(
        [this](const HttpRequest& request, HttpServer::Answer& answer) {
            Handle(request, answer);
        });
    m_http->SetCommonHeaders(SecurityHeaders());
    if (!m_http->Start(kLoopback, port))
        return false;
    m_port = m_http->Port();
    std::thread(Shared::Work, m_shared).detach();
    // A newly published screen may be what a waiting long poll waits for.
    m_screens.SetListener([http = m_http.get()] { http->Wake(); });
    return true;
}

void WebServer::Stop()
{
    if (!m_http)
        return;
    m_screens.SetListener(nullptr);
    m_http->Stop();
    m_http.reset();
    // The thread that works out inputs may be waiting for the session lock: it is told to stop
    // and left to end by itself.
    std::lock_guard<std::mutex> guard(m_shared->workMutex);
    m_shared->stopping = true;
    m_shared->workCondition.notify_all();
}

// The long poll: answers at once when the page's version is behind, else as soon as a newer
// screen is published: the screen once every task waits again, or a screen of work that lasts.
// It never takes the session lock, which a working task holds, and holds no thread.
void WebServer::AnswerState(const HttpRequest& request, HttpServer::Answer& answer)
{
    std::uint64_t since = SinceOf(request);
    std::string page = request.Query("client");
    std::shared_ptr<Shared> shared = m_shared;
    ScreenChannel& screens = m_screens;
    auto answerWith = [](const PublishedScreen& screen) {
        // Before the first screen, an answer the page leaves unread.
        return Screen(screen.version, screen.text ? screen.text() : std::string("{}"));
    };
    auto look = [shared, &screens, since, page, answerWith](
                    bool last,
                    HttpServer::Clock::time_point& lookAgainAt) -> std::optional<HttpResponse> {
        if (auto news = screens.NewerThan(std::max(since, shared->Delivered(page)), &lookAgainAt))
            return answerWith(*news);
        if (last)
            return answerWith(screens.Newest());
        return std::nullopt;
    };
    HttpServer::Clock::time_point ignored;
    if (auto now = look(false, ignored)) {
        answer.Send(std::move(*now));
        return;
    }
    answer.Wait(page, HttpServer::Clock::now() + kLongPollLimit, look);
}

// Inputs go in order. One that finds no work queued or at work and the session idle is applied
// on the server's own thread and, when the program is done within a moment (most inputs take
// well under a millisecond), answered at once: the hand-overs to the work thread and back cost
// more than that. The work thread finishes what takes longer, and takes an input that finds
// the session busy.
void WebServer::TakeInput(const std::string& input, const std::string& page,
                          const InputReplies& replies)
{
    auto answerOf = [shared = m_shared, page](const web::InputOutcome& outcome) {
        return shared->InputAnswer(outcome, page);
    };
    if (m_shared->NoWork()) {
        std::optional<HttpResponse> now;
        web::QuickInput quick =
            web::TryApplyInput(input, kInputPatience,
                               [&](const web::InputOutcome& outcome) { now = answerOf(outcome); });
        if (now) {
            // The input's screen goes to the other pages once its answer has gone out; by the
            // work thread when a program took the session meanwhile (a timer, say).
            std::function<void()> publish;
            if (quick.answered)
                publish = [shared = m_shared] {
                    if (!web::TryPublishAnsweredInput())
                        shared->Post([] { web::PublishAnsweredInput(); });
                };
            replies.now(std::move(*now), std::move(publish));
            return;
        }
        if (quick.applied) {
            m_shared->Post([finish = replies.later(), answerOf, pending = *quick.pending] {
                web::FinishInput(
                    pending, [&](const web::InputOutcome& outcome) { finish(answerOf(outcome)); });
            });
            return;
        }
    }
    m_shared->Post([finish = replies.later(), answerOf, input] {
        web::ApplyInput(input,
                        [&](const web::InputOutcome& outcome) { finish(answerOf(outcome)); });
    });
}

void WebServer::AnswerInput(const HttpRequest& request, HttpServer::Answer& answer)
{
    TakeInput(request.body, request.Query("client"),
              {[&answer](HttpResponse response, std::function<void()> afterwards) {
                   answer.Send(std::move(response), std::move(afterwards));
               },
               [&answer] {
                   return [deferred = answer.Defer()](HttpResponse response) {
                       deferred->Finish(std::move(response));
                   };
               }});
}

// The page's WebSocket: each message is an input, answered with what the answer to the same
// input as a request carries (an input refused as {"taken":false,"refused":"why"}). An answer
// comes sooner so: the browser sets up no request for it.
void WebServer::OpenSocket(const HttpRequest& request, HttpServer::Answer& answer)
{
    answer.Upgrade(
        [this, page = request.Query("client")](const std::string& message,
                                               const std::shared_ptr<HttpServer::Reply>& reply) {
            auto send = [reply](HttpResponse response, std::function<void()> afterwards) {
                if (response.status != 200) {
                    std::string why = response.body.substr(0, response.body.find('\n'));
                    response.body = nlohmann::json{{"taken", false}, {"refused", why}}.dump(
                        -1, ' ', false, nlohmann::json::error_handler_t::replace);
                }
                reply->Send(std::move(response.body), std::move(afterwards));
            };
            TakeInput(message, page, {send, [send] {
                                          return [send](HttpResponse response) {
                                              send(std::move(response), {});
                                          };
                                      }});
        });
}

void WebServer::Handle(const HttpRequest& request, HttpServer::Answer& answer)
{
    if (!Admits(request)) {
        answer.Send(Refusal(403, "Forbidden: open the address that win printed, token and all."));
        return;
    }
    bool get = request.method == "GET" || request.method == "HEAD";
    std::string_view path = request.path;
    std::string prefix = "/t/" + m_token + "/";
    std::string_view under = path == "/" ? std::string_view() : path.substr(prefix.size());

    if (under == "api/ping" && get) {
        answer.Send(Json("{}"));
    } else if (under == "api/state" && get) {
        AnswerState(request, answer);
    } else if (under == "api/input" && request.method == "POST") {
        AnswerInput(request, answer);
    } else if (under == "api/socket" && get) {
        OpenSocket(request, answer);
    } else if (under == "api/icon" && get) {
        auto deferred = answer.Defer();
        m_shared->Post([deferred, window = request.Query("window")] {
            deferred->Finish(Shared::IconOf(window));
        });
    } else if (under == "api/lines" && get) {
        auto deferred = answer.Defer();
        m_shared->Post([deferred, window = request.Query("window"), first = request.Query("first"),
                        count = request.Query("count")] {
            deferred->Finish(FromSession(web::EditLinesAnswer(window, first, count)));
        });
    } else if (under == "api/printed" && get) {
        auto deferred = answer.Defer();
        m_shared->Post([deferred, sequence = request.Query("sequence")] {
            deferred->Finish(FromSession(web::PrintedAnswer(sequence)));
        });
    } else if (get) {
        // The page: "/?token=..." and everything under "/t/TOKEN/", which the page's <base>
        // makes its relative addresses resolve to.
        const WebAsset* asset = FindWebAsset(under.empty() ? "index.html" : under);
        if (!asset) {
            answer.Send(Refusal(404, "not found"));
            return;
        }
        std::string body(asset->body);
        if (asset->path == "index.html") {
            std::string marker = "%BASE%";
            if (auto at = body.find(marker); at != std::string::npos)
                body.replace(at, marker.size(), prefix);
        }
        answer.Send(HttpResponse{200,
                                 std::string(asset->contentType),
                                 std::move(body),
                                 {{"Cache-Control", "no-cache"}}});
    } else {
        answer.Send(Refusal(404, "not found"));
    }
}

}  // namespace session
