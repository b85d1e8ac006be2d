#pragma once

#include <httplib.h>

#include <QString>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A web server on 127.0.0.1 at a free port, serving from its own thread, that records the
// target (path and query, as sent) of every request it receives.
class HttpServer {
public:
    using Handler = std::function<void(const httplib::Request &, httplib::Response &)>;

    explicit HttpServer(const std::string &host = "127.0.0.1");
    ~HttpServer();
    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;

    int port() const { return boundPort; }
    // http://HOST:PORT followed by the path.
    QString url(const std::string &path = "") const;

    void serve(const std::string &path, const std::string &body,
               const std::string &contentType = "text/html");
    void handle(const std::string &path, Handler handler);

    std::vector<std::string> requests() const;
    bool received(const std::string &target) const;

private:
    httplib::Server server;
    std::string host;
    int boundPort = -1;
    std::thread thread;
    mutable std::mutex mutex;
    std::vector<std::string> targets;
};

} // namespace testsupport
