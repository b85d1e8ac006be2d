#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace testsupport {

// A listener on 127.0.0.1 that plays a script on every connection it accepts, one at a time,
// for the misbehaviour that a well-behaved HTTP server cannot be made to show.
class ScriptedServer {
public:
    using Script = std::function<void(int socket, const std::atomic<bool> &stopping)>;

    explicit ScriptedServer(Script script);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer &) = delete;
    ScriptedServer &operator=(const ScriptedServer &) = delete;

    // http://127.0.0.1:PORT followed by the path.
    QString url(const std::string &path = "") const;

private:
    void serve();

    Script script;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::thread thread;
};

// Scripts. The headers announce a body of 1000 bytes.
void neverAnswer(int socket, const std::atomic<bool> &stopping);
void stallAfterHeaders(int socket, const std::atomic<bool> &stopping);
void stallMidBody(int socket, const std::atomic<bool> &stopping); // after 400 bytes
void closeMidBody(int socket, const std::atomic<bool> &stopping); // after 400 bytes
void dripOneBytePerSecond(int socket, const std::atomic<bool> &stopping);

// A port on which nothing listens: bound for a moment to learn a free number, then closed.
int closedPort();

} // namespace testsupport
