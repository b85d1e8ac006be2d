/*
 * Checks that the program's start-up survives a misbehaving list server. serveMisbehaviour
 * registers one HTTP handler per fault on the fixture's server. ScriptedServer instances cover
 * faults below the HTTP layer: silence, stalls and a one-byte-a-second drip. The fixture shortens
 * the shared download limits in SetUp and restores the saved copy in TearDown. For each row the
 * test resets the program, writes an old list, points Module1::ListServer at the row's server and
 * times startUp. It then checks the window, the time, the folder, the messages and the captions.
 */
#include "support/ProgramFixture.h"
#include "support/ScriptedServer.h"

#include "browser/Module1.h"
#include "browser/frmMain.h"
#include "platform/Download.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

using testsupport::ProgramFixture;
using testsupport::ScriptedServer;

namespace {

// The download's bounds, shortened; the size cap stays as the program has it.
constexpr long ConnectTimeoutMs = 1000;
// The stalling rows get TotalTimeoutMs plus 2000 ms, so each has at most 6000 ms to reach the main
// window.
constexpr long StallSeconds = 2;
constexpr long TotalTimeoutMs = 4000;

// Every handler is registered at a prefix followed by this path, while the cases hand the program
// only the prefix URL as its list server.
const std::string ListPath = "/wrenfold25/Tetherline.dll";
// 100 * 1024 * 1024 = 104857600 bytes, the exact length of the chunked body below.
constexpr size_t HundredMegabytes = 100u * 1024 * 1024;

// Each misbehaviour of the web server under a prefix of its own, taken as the maker's server.
void serveMisbehaviour(testsupport::HttpServer &server)
{
    // The error body has the shape of a list file, so a downloader that kept it would leave a file
    // or engine captions behind, which the test's checks would catch.
    server.handle("/404" + ListPath, [](const httplib::Request &, httplib::Response &response) {
        response.status = 404;
        response.set_content("<html>[SE]\n1=Not found\n</html>", "text/html");
    });
    server.handle("/500" + ListPath, [](const httplib::Request &, httplib::Response &response) {
        response.status = 500;
        response.set_content("<html>[SE]\n1=Server error\n</html>", "text/html");
    });
    // Redirects to its own path, so following redirects never ends; the row still has to finish
    // within the quick bound.
    server.handle("/loop" + ListPath, [](const httplib::Request &, httplib::Response &response) {
        response.set_redirect("/loop" + ListPath);
    });
    // Redirects the HTTP request to a local file URL; the row expects no file in the folder and no
    // captions.
    server.handle("/to-file" + ListPath, [](const httplib::Request &, httplib::Response &response) {
        response.set_redirect("file:///etc/passwd");
    });
    server.handle("/chunked" + ListPath, [](const httplib::Request &, httplib::Response &response) {
        // The provider is called with offset equal to the bytes already sent. The first call sends
        // the section header, and later calls send blocks of up to 64 KiB. The last block is
        // trimmed by HundredMegabytes - offset, so the body stops at exactly HundredMegabytes
        // bytes, after which done ends the stream.
        response.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink &sink) {
            // Static, so the header and the 64 KiB block are built once and shared by every call
            // of the provider.
            static const std::string head = "[SE]\n1=Chunked\n";
            static const std::string block(64 * 1024, 'x');
            if (offset == 0)
                return sink.write(head.data(), head.size());
            if (offset < HundredMegabytes)
                return sink.write(block.data(), std::min(block.size(), HundredMegabytes - offset));
            sink.done();
            return true;
        });
    });
}

// Hidden and system entries are included and only . and .. are left out, so a hidden temporary
// file left by an aborted download also counts as a leftover.
QStringList folderEntries(const QString &path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Returns false at the first box 1..EngineCount whose text is not empty.
bool allCaptionsEmpty()
{
    for (int n = 1; n <= Module1::EngineCount; ++n) {
        if (!frmMain::instance().Check(n)->text().isEmpty())
            return false;
    }
    return true;
}

struct Case {
    std::string name;
    QString server;
    // Upper bound in milliseconds for the whole startUp call of this row.
    qint64 withinMs;
};

class HostileServers : public ProgramFixture {
protected:
    // Runs once before the suite's tests; the value * matches every host.
    static void SetUpTestSuite()
    {
        // a proxy from the environment would take the requests off the loopback interface
        ::setenv("no_proxy", "*", 1);
    }

    void SetUp() override
    {
        ProgramFixture::SetUp();
        // downloadLimits() hands back assignable shared state (TearDown assigns through it), so
        // the copy must be taken before the three fields are changed.
        saved = platform::downloadLimits();
        platform::DownloadLimits &limits = platform::downloadLimits();
        limits.connectTimeoutMs = ConnectTimeoutMs;
        limits.stallSeconds = StallSeconds;
        limits.totalTimeoutMs = TotalTimeoutMs;
    }

    void TearDown() override
    {
        // Restores the limits so later suites run with the program's own bounds rather than these
        // shortened ones.
        platform::downloadLimits() = saved;
        ProgramFixture::TearDown();
    }

    platform::DownloadLimits saved;
};

} // namespace

// Whatever the maker's server does, the start-up reaches the main window in bounded time,
// says nothing, and leaves no list file: the old one is deleted before the download and a
// failed download leaves nothing in its place.
TEST_F(HostileServers, StartUpReachesTheMainWindowInBoundedTimeAndLeavesNoFile)
{
    serveMisbehaviour(server);
    ScriptedServer silent(testsupport::neverAnswer);
    ScriptedServer headersOnly(testsupport::stallAfterHeaders);
    ScriptedServer halfBody(testsupport::stallMidBody);
    ScriptedServer drip(testsupport::dripOneBytePerSecond);
    // the start-up's own share, the first main window included, is well under two seconds
    const qint64 quick = ConnectTimeoutMs + 2000;
    const qint64 stalled = TotalTimeoutMs + 2000;
    const std::vector<Case> cases = {
        {"connection refused", QStringLiteral("http://127.0.0.1:%1").arg(testsupport::closedPort()), quick},
        {"404", server.url("/404"), quick},
        {"500", server.url("/500"), quick},
        {"redirect loop", server.url("/loop"), quick},
        {"redirect to file:///etc/passwd", server.url("/to-file"), quick},
        {"accepts and never answers", silent.url(), stalled},
        {"stalls after the headers", headersOnly.url(), stalled},
        {"stalls mid-body", halfBody.url(), stalled},
        {"100 MB chunked body", server.url("/chunked"), quick},
        {"one byte a second", drip.url(), stalled},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // Each row starts from a reset program and cleared messages, so state from the previous
        // row cannot pass or fail this one.
        testsupport::resetProgram();
        messages.clear();
        // Writes an old list with one engine; a leftover file or a caption after start-up would
        // show that it was neither deleted nor replaced by nothing.
        writeList("[SE]\n1=Old engine\n");
        Module1::ListServer() = row.server;

        QElapsedTimer timer;
        timer.start();
        const bool started = startUp();
        const qint64 elapsed = timer.elapsed();

        // The && order means frmMain::instance() is only asked for after startUp succeeded and the
        // form is loaded.
        const bool shown = started && frmMain::isLoaded() && frmMain::instance().isVisible();
        const QStringList left = folderEntries(folder.path());
        // One line per row is printed even when all checks pass, so the timings of every fault can
        // be read off the run.
        std::cout << "[ hostile  ] " << std::left << std::setw(32) << row.name
                  << (shown ? " main window" : " NO MAIN WINDOW") << " after " << std::right
                  << std::setw(5) << elapsed << " ms (bound " << row.withinMs << " ms), "
                  << left.size() << " files, " << messages.size() << " messages" << std::endl;
        EXPECT_TRUE(shown);
        EXPECT_LT(elapsed, row.withinMs);
        EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
        // Prefixed with shown so that captions are only read from a main window that exists.
        EXPECT_TRUE(shown && allCaptionsEmpty());
    }
}
