/*
 * Runs 26 local HTTP servers in this process, one per loopback address and each on its own thread:
 * the maker's server first, then one server per engine. The maker's server hands out an engine
 * list that points at the engine servers, an opening page and the load counters. Engine servers
 * serve result pages whose script calls back to /loaded. Load state lives in EngineSites under its
 * mutex, because handlers run on the servers' threads.
 */
#include "EngineSites.h"

#include "Figures.h"
#include "support/EngineList.h"

#include <iostream>
#include <stdexcept>

namespace bench {

namespace {

// Escapes the four characters that matter in HTML text and in quoted attributes, so a query such
// as a<b&"c" cannot break the page.
std::string escaped(const std::string &text)
{
    std::string html;
    for (char c : text) {
        switch (c) {
        case '<': html += "&lt;"; break;
        case '>': html += "&gt;"; break;
        case '&': html += "&amp;"; break;
        case '"': html += "&quot;"; break;
        default: html += c;
        }
    }
    return html;
}

// A small result page like an engine's: a title, ten results, and a report once loaded.
std::string resultPage(int engine, const std::string &query)
{
    const std::string name = "Engine " + std::to_string(engine);
    std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + name +
                       ": " + escaped(query) + "</title><style>body{font-family:sans-serif}"
                       "li{margin:4px 0}</style></head><body><h1>" + name +
                       "</h1><p>Results for <b>" + escaped(query) + "</b></p><ol>";
    for (int n = 1; n <= 10; ++n) {
        page += "<li><a href=\"/result" + std::to_string(n) + "\">Result " + std::to_string(n) +
                " of " + name + "</a><br>A short summary of what the page holds about " +
                escaped(query) + ".</li>";
    }
    // The relative fetch reaches the engine's own server once the page's load event fires, and
    // that server marks the engine in pageLoaded.
    page += "</ol><script>addEventListener('load',function(){fetch('/loaded')})</script>"
            "</body></html>";
    return page;
}

} // namespace

// loaded has SiteCount + 1 entries, so engines index it by their numbers 1 to 25 and entry 0 is
// unused. The maker's server must start first, because listServer relies on sites[0] being it and
// engineList and openingPage rely on sites[n] being engine n.
EngineSites::EngineSites() : loaded(SiteCount + 1, false)
{
    serveMaker(start("127.0.0.1"));
    for (int engine = 1; engine <= SiteCount; ++engine)
        serveEngine(start("127.0.0." + std::to_string(engine + 1)), engine);
}

// The engine list, the loads reported so far, and the page that opens them all.
void EngineSites::serveMaker(Site &maker)
{
    maker.server.Get("/wrenfold25/Tetherline.dll",
                     [this](const httplib::Request &, httplib::Response &response) {
                         // The list is built on each request from the ports bound at start-up.
                         response.set_content(engineList(), "application/octet-stream");
                     });
    maker.server.Get("/loads", [this](const httplib::Request &, httplib::Response &response) {
        std::lock_guard<std::mutex> lock(mutex);
        // Answers with three space-separated numbers in the order SiteServerProcess::loads reads
        // them: the count, the last load and the opening time. An example answer is "25
        // 812345678900 811000000000".
        response.set_content(std::to_string(loadedCount) + " " + std::to_string(lastLoadNs) + " " +
                                 std::to_string(openedNs),
                             "text/plain");
    });
    maker.server.Get("/reset", [this](const httplib::Request &, httplib::Response &response) {
        std::lock_guard<std::mutex> lock(mutex);
        // Holds the same lock as pageLoaded, so a report is either counted wholly before the reset
        // or wholly after it.
        loaded.assign(SiteCount + 1, false);
        loadedCount = 0;
        lastLoadNs = 0;
        openedNs = 0;
        response.status = 204;
    });
    maker.server.Get("/open", [this](const httplib::Request &request, httplib::Response &response) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // The time is stamped before the page is built and sent, so it marks when the browser
            // asked for the page.
            openedNs = monotonicNs();
        }
        response.set_content(openingPage(request.get_param_value("q")), "text/html");
    });
}

void EngineSites::serveEngine(Site &site, int engine)
{
    // engine is captured by value and this handler touches no shared state, so it takes no lock.
    site.server.Get("/search", [engine](const httplib::Request &request,
                                        httplib::Response &response) {
        response.set_content(resultPage(engine, request.get_param_value("q")), "text/html");
    });
    site.server.Get("/loaded", [this, engine](const httplib::Request &,
                                              httplib::Response &response) {
        pageLoaded(engine);
        response.status = 204;
    });
}

EngineSites::~EngineSites()
{
    // Every server is stopped before any thread is joined, because joining a thread blocks while
    // its server still listens.
    for (const std::unique_ptr<Site> &site : sites)
        site->server.stop();
    for (const std::unique_ptr<Site> &site : sites)
        site->thread.join();
}

EngineSites::Site &EngineSites::start(const std::string &host)
{
    // Sites are held by unique_ptr so that the Site reference captured by the thread and the
    // handlers stays valid as the vector grows.
    sites.push_back(std::make_unique<Site>());
    Site &site = *sites.back();
    site.host = host;
    // Binds a free port chosen by the system. A negative result means the bind failed, which
    // throws.
    site.port = site.server.bind_to_any_port(host);
    if (site.port < 0)
        throw std::runtime_error("cannot listen on " + host);
    site.thread = std::thread([&site] { site.server.listen_after_bind(); });
    // Waits until the server is listening, so requests made right after construction are served.
    while (!site.server.is_running())
        std::this_thread::yield();
    return site;
}

std::string EngineSites::listServer() const
{
    const Site &maker = *sites.front();
    return "http://" + maker.host + ":" + std::to_string(maker.port);
}

std::string EngineSites::engineList() const
{
    std::map<int, std::string> templates;
    for (int n = 1; n <= SiteCount; ++n) {
        const Site &site = *sites.at(n);
        templates[n] =
            "http://" + site.host + ":" + std::to_string(site.port) + "/search?q=WRENFOLD25";
    }
    return testsupport::engineList(50, templates, testsupport::engineNumbers(1, SiteCount));
}

// A page that opens every engine's result page for the query in a window of its own, as
// a browser's "open all in tabs" does.
std::string EngineSites::openingPage(const std::string &query) const
{
    std::string page = "<!DOCTYPE html><html><body><script>";
    for (int n = 1; n <= SiteCount; ++n) {
        const Site &site = *sites.at(n);
        // The query is percent-encoded for the URL, and the windows open in engine order from 1 to
        // 25.
        page += "window.open('http://" + site.host + ":" + std::to_string(site.port) +
                "/search?q=" + httplib::detail::encode_query_param(query) + "');";
    }
    // Once the windows are open, the opener replaces itself with about:blank, so it keeps no page
    // of its own.
    return page + "location.replace('about:blank')</script></body></html>";
}

void EngineSites::pageLoaded(int engine)
{
    // The time is taken before the lock, so waiting for the mutex does not shift the recorded
    // load.
    const long long now = monotonicNs();
    std::lock_guard<std::mutex> lock(mutex);
    // A page that reports twice, for example on a reload, counts once.
    if (loaded.at(engine))
        return;
    loaded.at(engine) = true;
    ++loadedCount;
    lastLoadNs = now;
}

int serveEngineSites()
{
    EngineSites sites;
    // SiteServerProcess waits for this single "list <url>" line and parses it.
    std::cout << "list " << sites.listServer() << std::endl;
    std::string line;
    // Reads and discards input until end of file while the servers run on their threads. They stop
    // when sites leaves scope.
    while (std::getline(std::cin, line)) {
    }
    return 0;
}

} // namespace bench
