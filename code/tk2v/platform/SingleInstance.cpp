#include "tk2v/platform/SingleInstance.h"

#include "tk2v/util/types.h"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

// A request is "raise", a blank and the display, and a newline; an answer "raised" or "running", a
// blank and the running copy's display, and a newline.
constexpr char kRaise[] = "raise";
constexpr char kRaised[] = "raised ";
constexpr char kRunning[] = "running ";
// Longer requests and answers are not ours.
constexpr size_t kMaxLine = 512;
// The running copy answers from its main loop, once a frame, after its start-up. One that does not
// answer within this (still starting, or busy) is not waited for: it raises its window all the same
// once it reads the request.
constexpr int kAnswerWaitMs = 1000;
// Bounds what a misbehaving caller can make the running copy hold or do in one frame.
constexpr size_t kMaxCallers = 8;
constexpr int kMaxAcceptsPerPoll = 16;
constexpr int kBindAttempts = 3;

struct SocketName {
    sockaddr_un addr{};
    socklen_t length = 0;
};

u64 fnv1a(const std::string& text) {
    u64 h = 14695981039346656037ull;
    for (char c : text)
        h = (h ^ u8(c)) * 1099511628211ull;
    return h;
}

// An abstract name (leading NUL) vanishes with its socket, so a crashed copy leaves nothing behind.
// A name too long for the address keeps its start and gets a hash of the whole.
SocketName socketName(const std::string& name) {
    SocketName s;
    s.addr.sun_family = AF_UNIX;
    std::string id = "tk2v-instance/" + name + "/" + std::to_string(getuid());
    const size_t room = sizeof s.addr.sun_path - 1;
    if (id.size() > room) {
        char hash[20];
        std::snprintf(hash, sizeof hash, "#%016llx", static_cast<unsigned long long>(fnv1a(id)));
        id = id.substr(0, room - std::strlen(hash)) + hash;
    }
    std::memcpy(s.addr.sun_path + 1, id.data(), id.size());
    s.length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + id.size());
    return s;
}

// Abstract sockets carry no file permissions: anyone may bind or connect, so the peer's user is checked.
bool peerIsSameUser(int fd) {
    ucred cred{};
    socklen_t length = sizeof cred;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && cred.uid == getuid();
}

enum class Holder { Running, Gone, Foreign };

// Writes the whole text, or as much as the peer takes.
void sendAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

// On Running the connection stays open in `fd`, for the answer.
Holder askHolderToRaise(const SocketName& name, const std::string& display, int& fd) {
    fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Holder::Running;
    const timeval timeout{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    Holder result = Holder::Running;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&name.addr), name.length) != 0)
        result = errno == ECONNREFUSED ? Holder::Gone : Holder::Running;
    else if (!peerIsSameUser(fd))
        result = Holder::Foreign;
    if (result == Holder::Running) {
        sendAll(fd, std::string(kRaise) + " " + display + "\n");
        return result;
    }
    close(fd);
    fd = -1;
    return result;
}

// True when the caller is done with: its request line complete, or the connection closed or broken.
bool readRequest(int fd, std::string& received) {
    char buf[64];
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return false;
    if (n <= 0)
        return true;
    received.append(buf, size_t(n));
    return received.find('\n') != std::string::npos || received.size() >= kMaxLine;
}

// The display a request names; false for anything that is no request to raise the window. A caller
// that sends "raise" alone names none.
bool requestedDisplay(const std::string& received, std::string& display) {
    const size_t length = std::strlen(kRaise);
    if (received.compare(0, length, kRaise) != 0)
        return false;
    const size_t end = received.find('\n');
    const std::string rest =
        received.substr(length, end == std::string::npos ? std::string::npos : end - length);
    if (!rest.empty() && rest[0] != ' ')
        return false;
    display = rest.empty() ? rest : rest.substr(1);
    return true;
}

// The line before the first newline; false without one.
bool readLine(int fd, int timeoutMs, std::string& line) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string received;
    while (received.find('\n') == std::string::npos && received.size() < kMaxLine) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        const int ready = left.count() > 0 ? poll(&p, 1, int(left.count())) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char buf[128];
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        received.append(buf, size_t(n));
    }
    const size_t end = received.find('\n');
    if (end == std::string::npos)
        return false;
    line = received.substr(0, end);
    return true;
}

RaiseAnswer parseAnswer(const std::string& line) {
    RaiseAnswer answer;
    for (const char* word : {kRaised, kRunning})
        if (line.rfind(word, 0) == 0) {
            answer.raised = word == kRaised;
            answer.display = line.substr(std::strlen(word));
        }
    return answer;
}

} // namespace

SingleInstance::~SingleInstance() {
    release();
}

bool SingleInstance::acquire(const std::string& name, const std::string& display) {
    release();
    const SocketName socketAddr = socketName(name);
    for (int attempt = 0; attempt < kBindAttempts; ++attempt) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return true;
        if (bind(fd, reinterpret_cast<const sockaddr*>(&socketAddr.addr), socketAddr.length) == 0 &&
            listen(fd, int(kMaxCallers)) == 0) {
            m_listener = fd;
            return true;
        }
        const bool taken = errno == EADDRINUSE;
        close(fd);
        // A name that cannot be checked, or one held by another user, must not keep the game from starting.
        if (!taken)
            return true;
        switch (askHolderToRaise(socketAddr, display, m_asking)) {
        case Holder::Running:
            return false;
        case Holder::Foreign:
            return true;
        case Holder::Gone:
            break; // the holder quit in between: try to take the name again
        }
    }
    return true;
}

RaiseAnswer SingleInstance::awaitAnswer() {
    std::string line;
    const bool answered = m_asking >= 0 && readLine(m_asking, kAnswerWaitMs, line);
    release();
    return answered ? parseAnswer(line) : RaiseAnswer{};
}

void SingleInstance::answerRaiseRequests(const RaiseHandler& raise) {
    if (m_listener < 0)
        return;
    acceptCallers();
    std::erase_if(m_callers, [&](Caller& c) {
        if (!readRequest(c.fd, c.received))
            return false;
        if (std::string display; requestedDisplay(c.received, display)) {
            const RaiseAnswer answer = raise(display);
            sendAll(c.fd, (answer.raised ? kRaised : kRunning) + answer.display + "\n");
        }
        close(c.fd);
        return true;
    });
}

void SingleInstance::acceptCallers() {
    for (int i = 0; i < kMaxAcceptsPerPoll; ++i) {
        const int fd = accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        if (m_callers.size() < kMaxCallers && peerIsSameUser(fd))
            m_callers.push_back({fd, {}});
        else
            close(fd);
    }
}

void SingleInstance::release() {
    for (const Caller& c : m_callers)
        close(c.fd);
    m_callers.clear();
    for (int* fd : {&m_listener, &m_asking})
        if (*fd >= 0)
            close(*fd);
    m_listener = m_asking = -1;
}

} // namespace platform
