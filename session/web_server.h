// The web display's HTTP server: the page and its files, the screen's state (a long poll that
// answers as soon as the screen changes) and the person's input. It listens on 127.0.0.1
// only and answers only requests that carry the session's token and name the loopback
// address and port as their Host, so that neither another machine nor a web page from
// elsewhere (DNS rebinding, cross-site requests) can reach the session.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "web_watch.h"

namespace httplib {
class Server;
}

namespace session {

class WebServer {
public:
    WebServer(ScreenWatch& watch, std::string token);
    ~WebServer();

    // Binds a free port on 127.0.0.1 and serves on threads of its own. False when no port
    // could be bound.
    bool Start();
    void Stop();

    int Port() const { return m_port; }
    // http://127.0.0.1:PORT/?token=TOKEN
    std::string Address() const;

private:
    void AddRoutes();
    // What the answer to a page's last input brought it, and remembering that.
    std::uint64_t Delivered(const std::string& page);
    void RememberDelivered(const std::string& page, std::uint64_t version);
    bool Admits(const std::string& host, const std::string& path, const std::string& queryToken,
                const std::string& origin) const;

    ScreenWatch& m_watch;
    std::string m_token;
    int m_port = 0;
    std::unique_ptr<httplib::Server> m_server;
    // The version that each page (by the id it chose) got in the answer to its last input: its
    // long poll need not bring the same screen again. The long poll reads it without the
    // session lock.
    std::mutex m_deliveredMutex;
    std::map<std::string, std::uint64_t> m_delivered;
    std::thread m_listener;
};

}  // namespace session
