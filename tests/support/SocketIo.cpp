/*
 * Blocking socket helpers for a test server, where every wait polls in short steps so a caller's
 * stop check can end it early. ReadRequest buffers bytes until the head's blank line and the
 * Content-Length body have arrived, then splits them into a RecordedRequest. SendAll writes a
 * whole buffer while adding each chunk to a shared atomic counter. WaitUntilPeerCloses drains
 * input until end of stream, WaitFor sleeps so a stop can cut it short, and ResetConnection
 * prepares an abortive close.
 */
#include "tests/support/SocketIo.h"

#include <cerrno>
#include <cstdlib>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace fake {

namespace {

// Step for both poll and sleep; a stop request waits at most about this long to be noticed.
constexpr int kPollStepMs = 20;

// Timeouts just loop; only stop() or a poll failure other than EINTR gives false.
bool WaitReady(int fd, short events, const StopCheck& stop)
{
    for (;;) {
        if (stop())
            return false;
        pollfd p{fd, events, 0};
        const int n = poll(&p, 1, kPollStepMs);
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
}

void ParseHead(RecordedRequest& request, const std::string& head)
{
    size_t pos = head.find("\r\n");
    request.requestLine = head.substr(0, pos);
    for (pos += 2; pos < head.size();) {
        const size_t end = head.find("\r\n", pos);
        request.headerLines.push_back(head.substr(pos, end - pos));
        pos = end + 2;
    }
    const size_t sp1 = request.requestLine.find(' ');
    const size_t sp2 = request.requestLine.rfind(' ');
    request.method = request.requestLine.substr(0, sp1);
    request.target = sp2 > sp1 ? request.requestLine.substr(sp1 + 1, sp2 - sp1 - 1) : std::string();
    request.path = request.target;
    const size_t scheme = request.target.find("://");
    if (scheme != std::string::npos) {
        const size_t slash = request.target.find('/', scheme + 3);
        request.path = slash == std::string::npos ? "/" : request.target.substr(slash);
        request.host = request.target.substr(scheme + 3, slash - (scheme + 3));
    }
}

} // namespace

std::optional<RecordedRequest> ReadRequest(int fd, const StopCheck& stop)
{
    std::string data;
    size_t headEnd = std::string::npos;
    size_t bodyLength = 0;
    char buffer[4096];
    for (;;) {
        // The head is parsed only the first time the terminator appears; if strtoul finds no
        // digits, the body length is 0.
        if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
            RecordedRequest probe;
            ParseHead(probe, data.substr(0, headEnd + 2));
            bodyLength = std::strtoul(probe.value("Content-Length").c_str(), nullptr, 10);
        }
        // Bytes beyond head, four-byte terminator and body are discarded by the substr calls
        // below.
        if (headEnd != std::string::npos && data.size() >= headEnd + 4 + bodyLength)
            break;
        if (!WaitReady(fd, POLLIN, stop))
            return std::nullopt;
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        // A peer that closes before the request is complete gives nullopt, as does a stop.
        if (n <= 0)
            return std::nullopt;
        data.append(buffer, static_cast<size_t>(n));
    }
    RecordedRequest request;
    request.raw = data.substr(0, headEnd + 4 + bodyLength);
    ParseHead(request, data.substr(0, headEnd + 2));
    request.body = data.substr(headEnd + 4, bodyLength);
    return request;
}

bool SendAll(int fd, const std::string& bytes, const StopCheck& stop, std::atomic<size_t>& sentCount)
{
    for (size_t sent = 0; sent < bytes.size();) {
        if (!WaitReady(fd, POLLOUT, stop))
            return false;
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE.
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            return false;
        if (n > 0) {
            sent += static_cast<size_t>(n);
            sentCount += static_cast<size_t>(n);
        }
    }
    return true;
}

// Returns on end of stream, a receive error or a stop; whatever arrives is thrown away.
void WaitUntilPeerCloses(int fd, const StopCheck& stop)
{
    char buffer[256];
    while (WaitReady(fd, POLLIN, stop)) {
        if (recv(fd, buffer, sizeof buffer, 0) <= 0)
            return;
    }
}

bool WaitFor(std::chrono::milliseconds delay, const StopCheck& stop)
{
    const auto end = std::chrono::steady_clock::now() + delay;
    while (std::chrono::steady_clock::now() < end) {
        if (stop())
            return false;
        // Clamped to the time left, so the wait overshoots by at most one step.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(kPollStepMs), end - std::chrono::steady_clock::now()));
    }
    return !stop();
}

void ResetConnection(int fd)
{
    // Linger on with zero timeout makes the caller's later close() send a reset instead of a
    // normal shutdown.
    const linger hard{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
}

} // namespace fake
