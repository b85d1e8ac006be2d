#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace httplib {
class Client;
}

namespace bench {

// The engines' sites served by a process of their own, so that they count in nobody's memory.
class SiteServerProcess {
public:
    SiteServerProcess();
    ~SiteServerProcess();

    QString listServer() const { return address; }
    qint64 pid() const { return process.processId(); }
    // The page that opens every engine's result page for the query.
    QString openingPage(const QString &query) const;

    // Forget the pages that have reported being loaded.
    void resetLoads();
    struct Loads {
        int count = 0;
        long long lastNs = 0;
        long long openedNs = 0; // when the page that opens them all was asked for
    };
    Loads loads();

private:
    QProcess process;
    QString address;
    std::unique_ptr<httplib::Client> client;
};

} // namespace bench
