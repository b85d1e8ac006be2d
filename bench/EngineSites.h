#pragma once

#include <httplib.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bench {

constexpr int SiteCount = 25;

// The engines' web sites, each on an address of its own (127.0.0.2 to 127.0.0.26) so that
// each is a site of its own, and the maker's server on 127.0.0.1 with an engine list whose
// defaults are those engines. Every result page reports, once loaded, to its own site; the
// maker's server also has a page that opens them all, for a browser with tabs.
class EngineSites {
public:
    EngineSites();
    ~EngineSites();
    EngineSites(const EngineSites &) = delete;
    EngineSites &operator=(const EngineSites &) = delete;

    std::string listServer() const;

private:
    struct Site {
        httplib::Server server;
        std::string host;
        int port = 0;
        std::thread thread;
    };

    Site &start(const std::string &host);
    void serveMaker(Site &maker);
    void serveEngine(Site &site, int engine);
    std::string engineList() const;
    std::string openingPage(const std::string &query) const;
    void pageLoaded(int engine);

    std::vector<std::unique_ptr<Site>> sites; // the maker's server first
    std::mutex mutex;
    std::vector<bool> loaded;
    int loadedCount = 0;
    long long lastLoadNs = 0;
    long long openedNs = 0;
};

// Serves until standard input closes: the bench process that started this one has gone.
int serveEngineSites();

} // namespace bench
