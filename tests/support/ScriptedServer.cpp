/*
 * Serves raw, misbehaving HTTP over loopback for tests. The constructor binds a port the kernel
 * picks, listens, reads the port back and starts one thread that accepts connections one by one,
 * hands each to the script and closes it when the script returns. The scripts and the destructor
 * share the stopping flag: scripts pause in 20 ms steps and give up once it is set, so the
 * destructor's join ends soon. closedPort gives a port number with nothing listening behind it.
 */
#include "support/ScriptedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

namespace {

using namespace std::chrono_literals;

// Promises 1000 bytes of body, more than any script sends, so the client keeps waiting for the
// rest.
const std::string Headers = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 1000\r\n\r\n";

// Sleeps in 20 ms steps rather than all at once, so a stop is noticed within about 20 ms; false
// when stopping.
bool pauseUnlessStopping(const std::atomic<bool> &stopping, std::chrono::milliseconds duration)
{
    const auto until = std::chrono::steady_clock::now() + duration;
    while (!stopping && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(20ms);
    return !stopping;
}

bool sendText(int socket, const std::string &text)
{
    // MSG_NOSIGNAL turns a send to a peer that has gone into an error return rather than a SIGPIPE
    // that would end the test process; a short send also counts as failure.
    return ::send(socket, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size());
}

sockaddr_in loopback()
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 stays in sin_port, so bind picks a free port.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

ScriptedServer::ScriptedServer(Script script) : script(std::move(script))
{
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback();
    socklen_t length = sizeof address;
    // Any failure to set up throws, so there is never a server without a listener.
    if (::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(listener, 4) != 0
        || ::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    port = ntohs(address.sin_port);
    thread = std::thread(&ScriptedServer::serve, this);
}

ScriptedServer::~ScriptedServer()
{
    stopping = true;
    thread.join();
    ::close(listener);
}

QString ScriptedServer::url(const std::string &path) const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port) + QString::fromStdString(path);
}

void ScriptedServer::serve()
{
    while (!stopping) {
        timeval wait{0, 20000};
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(listener, &ready);
        // A 20 ms timeout keeps the loop checking stopping rather than blocking in accept;
        // timeouts and errors just go round again.
        if (::select(listener + 1, &ready, nullptr, nullptr, &wait) <= 0)
            continue;
        const int socket = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0)
            continue;
        // The script runs on this thread, so a further connection waits in the backlog until it
        // returns.
        script(socket, stopping);
        ::close(socket);
    }
}

// Holds the connection open and silent until the server stops.
void neverAnswer(int, const std::atomic<bool> &stopping)
{
    while (pauseUnlessStopping(stopping, 1s)) {
    }
}

void stallAfterHeaders(int socket, const std::atomic<bool> &stopping)
{
    // Waits only when the headers went out; a failed send means the client has gone.
    if (sendText(socket, Headers))
        neverAnswer(socket, stopping);
}

void stallMidBody(int socket, const std::atomic<bool> &stopping)
{
    if (sendText(socket, Headers + std::string(400, 'x')))
        neverAnswer(socket, stopping);
}

void closeMidBody(int socket, const std::atomic<bool> &)
{
    // Returning lets serve close the socket, so the client sees the connection end 400 bytes into
    // the 1000 promised.
    sendText(socket, Headers + std::string(400, 'x'));
}

void dripOneBytePerSecond(int socket, const std::atomic<bool> &stopping)
{
    if (!sendText(socket, Headers))
        return;
    // One byte a second until the client leaves or the server stops: all 1000 bytes would take
    // about 17 minutes.
    while (sendText(socket, "x") && pauseUnlessStopping(stopping, 1s)) {
    }
}

// Port 0 again: the kernel's choice is read back before the socket closes.
int closedPort()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback();
    socklen_t length = sizeof address;
    ::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::getsockname(socket, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(socket);
    return ntohs(address.sin_port);
}

} // namespace testsupport
