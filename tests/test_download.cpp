/*
 * Tests platform::downloadToFile against a local HTTP server and scripted sockets. A successful
 * download must leave exactly the served bytes at the target. A failing one must return false
 * within a time bound and leave the folder as it was. The fixture swaps the process-wide download
 * limits for TestLimits in SetUp and restores them in TearDown. serveBodies and serveErrors
 * register routes. Each test walks a table of cases, removing the target and optionally seeding it
 * before each call, then lists the folder to catch any leftover file.
 */
#include "platform/Download.h"

#include "support/HttpServer.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

namespace {

// 1 MiB, or 1,048,576 bytes. The routes serve bodies of exactly Cap and of Cap + 1 bytes to test
// the size boundary from both sides.
constexpr int64_t Cap = 1024 * 1024;
// Installed over platform::downloadLimits() for each test. Cap is one of these limits, and the
// stalled cases below size their time bound from this set's totalTimeoutMs.
const platform::DownloadLimits TestLimits = {1000, 2, 16, 4000, Cap, 5};

using testsupport::ScriptedServer;
using testsupport::closeMidBody;
using testsupport::closedPort;
using testsupport::dripOneBytePerSecond;
using testsupport::neverAnswer;
using testsupport::stallAfterHeaders;
using testsupport::stallMidBody;

// Routes that must each make a download fail: error statuses, bad or looping redirects, and bodies
// over Cap, whether declared in the headers or only found while streaming.
void serveErrors(testsupport::HttpServer &server)
{
    server.handle("/missing", [](const httplib::Request &, httplib::Response &response) {
        response.status = 404;
        response.set_content("<html>not found</html>", "text/html");
    });
    server.handle("/broken", [](const httplib::Request &, httplib::Response &response) {
        response.status = 500;
        response.set_content("<html>server error</html>", "text/html");
    });
    // Redirects to itself, so a client that follows redirects without a limit would never finish.
    server.handle("/loop", [](const httplib::Request &, httplib::Response &response) {
        response.set_redirect("/loop");
    });
    server.handle("/to-file", [](const httplib::Request &, httplib::Response &response) {
        response.set_redirect("file:///etc/passwd");
    });
    // A 302 with no Location header, so there is nowhere to follow.
    server.handle("/nowhere", [](const httplib::Request &, httplib::Response &response) {
        response.status = 302;
        response.set_content("moved", "text/plain");
    });
    // Served with a known length of Cap + 1, so the excess is visible from the headers before any
    // body arrives.
    server.serve("/declared-too-big", std::string(size_t(Cap) + 1, 'x'), "text/plain");
    server.handle("/chunked-over", [](const httplib::Request &, httplib::Response &response) {
        // Chunked, so no length is declared. Blocks of 64 KiB are written until offset reaches
        // Cap, which takes 16 blocks and exactly 1,048,576 bytes. One more byte then makes Cap +
        // 1.
        response.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink &sink) {
            static const std::string block(64 * 1024, 'x');
            if (offset < size_t(Cap))
                return sink.write(block.data(), block.size());
            sink.write("x", 1);
            sink.done();
            return true;
        });
    });
    // 8192 blocks of 64 KiB, or 512 MiB, far beyond Cap, so the client has to stop reading on its
    // own rather than wait for the end.
    server.handle("/chunked-endless", [](const httplib::Request &, httplib::Response &response) {
        response.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink &sink) {
            static const std::string block(64 * 1024, 'x');
            if (offset < 512u * 1024 * 1024)
                return sink.write(block.data(), block.size());
            sink.done();
            return true;
        });
    });
}

void serveBodies(testsupport::HttpServer &server)
{
    server.serve("/list", "[SE]\r\n1=Alpha\r\n", "text/plain");
    // Six bytes including a NUL, CR LF and 0xFF, to check the body is written byte for byte. The
    // explicit length keeps the NUL from ending the string.
    server.serve("/binary", std::string("a\0b\r\n\xff", 6), "application/octet-stream");
    server.serve("/empty", "", "text/plain");
    server.serve("/exact", std::string(size_t(Cap), 'x'), "text/plain");
    // The same 16 blocks as /chunked-over, but done at offset Cap, so the total equals Cap exactly
    // and must be accepted.
    server.handle("/chunked-exact", [](const httplib::Request &, httplib::Response &response) {
        response.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink &sink) {
            static const std::string block(64 * 1024, 'x');
            if (offset < size_t(Cap))
                return sink.write(block.data(), block.size());
            sink.done();
            return true;
        });
    });
    server.handle("/moved", [](const httplib::Request &, httplib::Response &response) {
        response.set_redirect("/list");
    });
}

// Hidden and system entries are included, so a leftover temporary or partial file would show up in
// the listing.
QStringList folderEntries(const QTemporaryDir &folder)
{
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                         | QDir::NoDotAndDotDot);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, the same as an empty file. The folder
    // listing check is what tells the "empty body" case apart from no file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // An ASSERT inside a void helper returns only from this helper, not from the calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

class DownloadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // a proxy from the environment would take the requests off the loopback interface
        ::setenv("no_proxy", "*", 1);
    }

    void SetUp() override
    {
        // The limits are process-wide state reached by reference. Saving them here and restoring
        // them in TearDown keeps other tests' limits unchanged.
        saved = platform::downloadLimits();
        platform::downloadLimits() = TestLimits;
        ASSERT_TRUE(folder.isValid());
        // A fresh temporary folder per test, so the listing should hold only this one name.
        target = folder.filePath("Tetherline.dll");
    }

    void TearDown() override { platform::downloadLimits() = saved; }

    platform::DownloadLimits saved;
    QTemporaryDir folder;
    QString target;
};

struct Success {
    const char *name;
    std::string path;
    QByteArray body;
    // When true, the target is first filled with "old list", so the case checks replacement and
    // not only creation.
    bool targetBefore;
};

TEST_F(DownloadTest, WritesTheWholeBodyAndReplacesTheTarget)
{
    testsupport::HttpServer server;
    serveBodies(server);
    const std::vector<Success> cases = {
        {"new file", "/list", "[SE]\r\n1=Alpha\r\n", false},
        {"existing file replaced", "/list", "[SE]\r\n1=Alpha\r\n", true},
        {"bytes kept as sent", "/binary", QByteArray("a\0b\r\n\xff", 6), true},
        {"empty body", "/empty", "", true},
        {"body of exactly the cap", "/exact", QByteArray(Cap, 'x'), false},
        {"chunked body of exactly the cap", "/chunked-exact", QByteArray(Cap, 'x'), false},
        {"after a redirect", "/moved", "[SE]\r\n1=Alpha\r\n", true},
    };
    for (const Success &row : cases) {
        SCOPED_TRACE(row.name);
        // Removed first so one row's file does not carry into the next row.
        QFile::remove(target);
        if (row.targetBefore)
            writeFile(target, "old list");
        EXPECT_TRUE(platform::downloadToFile(server.url(row.path), target));
        EXPECT_EQ(contents(target), row.body);
        // Only the target may remain: any temporary file the download used must be gone.
        EXPECT_EQ(folderEntries(folder), QStringList{"Tetherline.dll"});
    }
}

struct Failure {
    std::string name;
    QString url;
    // Upper bound in milliseconds on how long the failing call may take.
    int withinMs;
    bool targetBefore = false;
};

TEST_F(DownloadTest, FailsWithinBoundsAndLeavesNoFile)
{
    testsupport::HttpServer server;
    serveBodies(server);
    serveErrors(server);
    ScriptedServer silent(neverAnswer);
    ScriptedServer headersOnly(stallAfterHeaders);
    ScriptedServer halfBody(stallMidBody);
    ScriptedServer shortBody(closeMidBody);
    ScriptedServer drip(dripOneBytePerSecond);
    const int quick = 1000;
    // Stalling servers are only ended by the overall timeout, so their bound is totalTimeoutMs
    // plus 1500 ms of slack. The other failures must end within a second.
    const int stalled = int(TestLimits.totalTimeoutMs) + 1500;
    const std::vector<Failure> cases = {
        {"empty address", QString(), quick},
        {"address without scheme", server.url("/list").mid(int(std::strlen("http://"))), quick},
        {"file address", "file:///etc/passwd", quick},
        {"ftp address", QStringLiteral("ftp://127.0.0.1:%1/x").arg(closedPort()), quick},
        {"connection refused", QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort()), quick},
        {"404 with an error page", server.url("/missing"), quick},
        {"404 over an existing file", server.url("/missing"), quick, true},
        {"500", server.url("/broken"), quick},
        {"redirect loop", server.url("/loop"), quick},
        {"redirect to file:///etc/passwd", server.url("/to-file"), quick},
        {"redirect without a location", server.url("/nowhere"), quick},
        {"declared length above the cap", server.url("/declared-too-big"), quick},
        {"chunked body one byte above the cap", server.url("/chunked-over"), quick},
        {"endless chunked body", server.url("/chunked-endless"), quick},
        {"connection closed mid-body", shortBody.url(), quick, true},
        {"accepts and never answers", silent.url(), stalled},
        {"stalls after the headers", headersOnly.url(), stalled},
        {"stalls mid-body", halfBody.url(), stalled, true},
        {"one byte a second", drip.url(), stalled},
    };
    for (const Failure &row : cases) {
        SCOPED_TRACE(row.name);
        QFile::remove(target);
        if (row.targetBefore)
            writeFile(target, "old list");
        QElapsedTimer timer;
        timer.start();
        const bool succeeded = platform::downloadToFile(row.url, target);
        const qint64 elapsed = timer.elapsed();
        // Printed for every row, passing or not, to show how close each failure came to its bound.
        std::cout << "[ failure  ] " << std::left << std::setw(38) << row.name
                  << (succeeded ? " SUCCEEDED" : " false") << " after " << std::right
                  << std::setw(5) << elapsed << " ms (bound " << row.withinMs << " ms)"
                  << (row.targetBefore ? ", old file kept" : "") << std::endl;
        EXPECT_FALSE(succeeded);
        EXPECT_LT(elapsed, row.withinMs);
        // A failed download must leave an existing target untouched and create nothing beside it.
        // Without one, the folder must stay empty.
        if (row.targetBefore) {
            EXPECT_EQ(contents(target), "old list");
            EXPECT_EQ(folderEntries(folder), QStringList{"Tetherline.dll"});
        } else {
            EXPECT_EQ(folderEntries(folder), QStringList{});
        }
    }
}

TEST_F(DownloadTest, FailsWhenTheTargetCannotBeReplaced)
{
    testsupport::HttpServer server;
    serveBodies(server);
    // A directory with the target's name cannot be replaced by the file, so the download must fail
    // and the directory must remain.
    ASSERT_TRUE(QDir(folder.path()).mkdir("Tetherline.dll"));
    EXPECT_FALSE(platform::downloadToFile(server.url("/list"), target));
    EXPECT_EQ(folderEntries(folder), QStringList{"Tetherline.dll"});
    // The folder "none" does not exist, so there is nowhere to write the target.
    EXPECT_FALSE(platform::downloadToFile(server.url("/list"), folder.filePath("none/Tetherline.dll")));
}

} // namespace
