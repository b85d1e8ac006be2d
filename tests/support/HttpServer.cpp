/*
 * Wraps an httplib server for tests. The constructor binds a free port on the host, listens on its
 * own thread and waits until the server runs. A pre-routing hook records every request target
 * under the mutex before routing goes on, and requests and received read that record. Handlers set
 * with serve or handle answer GET requests for one path each.
 */
#include "support/HttpServer.h"

#include <algorithm>

namespace testsupport {

HttpServer::HttpServer(const std::string &host) : host(host)
{
    // A browser keeps idle connections open; each would hold one of the server's threads
    // until it timed out, and every further page would wait for a free one.
    server.set_keep_alive_max_count(1);
    // Thirty-two worker threads, so several pages the browser asks for at once are served side by
    // side.
    server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    server.set_pre_routing_handler([this](const httplib::Request &request, httplib::Response &) {
        std::lock_guard<std::mutex> lock(mutex);
        targets.push_back(request.target);
        // Unhandled lets routing go on to the handler for the path; the hook only records.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    boundPort = server.bind_to_any_port(host);
    thread = std::thread([this] { server.listen_after_bind(); });
    // Waiting here means that requests the test sends after construction find the server
    // accepting.
    while (!server.is_running())
        std::this_thread::yield();
}

HttpServer::~HttpServer()
{
    // stop makes listen_after_bind return, so the join below ends.
    server.stop();
    thread.join();
}

QString HttpServer::url(const std::string &path) const
{
    return QString::fromStdString("http://" + host + ":" + std::to_string(boundPort) + path);
}

void HttpServer::serve(const std::string &path, const std::string &body,
                       const std::string &contentType)
{
    // Body and content type are captured by value, since the handler runs later on a server
    // thread.
    handle(path, [body, contentType](const httplib::Request &, httplib::Response &response) {
        response.set_content(body, contentType.c_str());
    });
}

void HttpServer::handle(const std::string &path, Handler handler)
{
    server.Get(path, std::move(handler));
}

std::vector<std::string> HttpServer::requests() const
{
    std::lock_guard<std::mutex> lock(mutex);
    // Returns a copy, which the caller can read while server threads keep appending.
    return targets;
}

bool HttpServer::received(const std::string &target) const
{
    const std::vector<std::string> all = requests();
    return std::find(all.begin(), all.end(), target) != all.end();
}

} // namespace testsupport
