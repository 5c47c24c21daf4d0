// The web display's HTTP server: the page and its files, the screen's state (a long poll that
// answers as soon as the screen changes) and the person's input. It listens on 127.0.0.1
// only and answers only requests that carry the session's token and name the loopback
// address and port as their Host, so that neither another machine nor a web page from
// elsewhere (DNS rebinding, cross-site requests) can reach the session. The limits that keep it
// answering the page whatever other local clients do are those of its HTTP layer (web_http.h).
#pragma once

#include "web_http.h"
#include "web_screen_channel.h"

#include <memory>
#include <string>

namespace session {

class WebServer {
public:
    WebServer(ScreenChannel& screens, std::string token);
    ~WebServer();

    // Binds a free port on 127.0.0.1 and serves on threads of its own. False when no port
    // could be bound.
    // Listens on the port of 127.0.0.1 (a free one when 0); false with errno set when it cannot.
    bool Start(int port = 0);
    // Returns at once, whatever the clients do.
    void Stop();

    int Port() const { return m_port; }
    // http://127.0.0.1:PORT/?token=TOKEN
    std::string Address() const;

    // What the handlers share with the thread that works out inputs, which may outlive the
    // server (it can be held up by a busy session when the server stops).
    struct Shared;

private:
    void Handle(const HttpRequest& request, HttpServer::Answer& answer);
    // How an input is answered: at once, with what runs once the answer has gone out (on the
    // server's thread, within the handler), or later (what `later` gives, asked within the
    // handler, finishes it from any thread).
    struct InputReplies {
        std::function<void(HttpResponse, std::function<void()>)> now;
        std::function<std::function<void(HttpResponse)>()> later;
    };
    void TakeInput(const std::string& input, const std::string& page, const InputReplies& replies);
    void AnswerInput(const HttpRequest& request, HttpServer::Answer& answer);
    void OpenSocket(const HttpRequest& request, HttpServer::Answer& answer);
    bool Admits(const HttpRequest& request) const;
    void AnswerState(const HttpRequest& request, HttpServer::Answer& answer);

    ScreenChannel& m_screens;
    std::string m_token;
    int m_port = 0;
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<HttpServer> m_http;
};

}  // namespace session
