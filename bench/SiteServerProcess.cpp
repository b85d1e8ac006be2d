/*
 * Starts this executable in serve mode as a child process and talks to its maker's server over
 * HTTP. The constructor blocks until the child prints its "list <url>" line, then builds a client
 * for that address. Closing the child's standard input in the destructor is what ends it.
 */
#include "SiteServerProcess.h"

#include <httplib.h>

#include <QCoreApplication>
#include <QUrl>

#include <sstream>
#include <stdexcept>

namespace bench {

SiteServerProcess::SiteServerProcess()
{
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("serve")});
    // Waits in 10-second steps for a whole line, and throws if the child stays silent for one of
    // them.
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(10000))
            throw std::runtime_error("the engine sites did not start");
    }
    const QString line = QString::fromUtf8(process.readLine()).trimmed();
    address = line.section(u' ', 1);
    const QUrl url(address);
    client = std::make_unique<httplib::Client>(url.host().toStdString(), url.port());
}

SiteServerProcess::~SiteServerProcess()
{
    // The client is released before the child is asked to end.
    client.reset();
    process.closeWriteChannel();
    if (!process.waitForFinished(5000))
        process.kill();
}

QString SiteServerProcess::openingPage(const QString &query) const
{
    // The query is percent-encoded; for example, "a b" becomes "a%20b".
    return address + QStringLiteral("/open?q=") + QString::fromUtf8(QUrl::toPercentEncoding(query));
}

void SiteServerProcess::resetLoads()
{
    client->Get("/reset");
}

SiteServerProcess::Loads SiteServerProcess::loads()
{
    Loads loads;
    // A failed request leaves loads as it was constructed.
    if (const httplib::Result answer = client->Get("/loads")) {
        std::istringstream text(answer->body);
        text >> loads.count >> loads.lastNs >> loads.openedNs;
    }
    return loads;
}

} // namespace bench
