/*
 * Runs the scenario runner as a child process joined by two pipes: the child writes progress lines
 * to descriptor 3 and reads its standard input from a pipe this side holds. The child's
 * environment is the game and data homes plus the given entries, with each inherited entry dropped
 * when one of those names it. readLines drains the non-blocking progress pipe into whole lines.
 * finish closes the input pipe, reads until the child closes its end, then reaps it; the
 * destructor kills and reaps first.
 */
#include "RunnerProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int ProgressFd = 3;

// Above the descriptors the child's are dup'ed to, so no dup2 there is one onto itself.
int keptAbove(int fd) {
    // Close-on-exec keeps these ends out of the child; only the dup2 copies, which lose the flag,
    // reach it.
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    ::close(fd);
    return moved;
}

std::string nameOf(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

std::vector<std::string> environment(const std::string& gameHome, const std::string& dataHome,
                                     const std::vector<std::string>& given) {
    std::vector<std::string> env{"RVH_GAME_HOME=" + gameHome, "XDG_DATA_HOME=" + dataHome};
    env.insert(env.end(), given.begin(), given.end());
    // Only these first entries are checked, so given "LANG=C" drops the inherited LANG.
    const size_t own = env.size();
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (std::none_of(env.begin(), env.begin() + std::ptrdiff_t(own),
                         [&entry](const std::string& set) { return nameOf(set) == nameOf(entry); }))
            env.push_back(entry);
    }
    return env;
}

// The pointers stay valid only while `texts` is alive and unchanged; the trailing null ends argv
// or envp.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (std::string& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

} // namespace

RunnerProcess::RunnerProcess(const std::string& gameHome, const std::string& dataHome,
                             std::vector<std::string> args, const std::vector<std::string>& given) {
    int progress[2], input[2];
    if (::pipe(progress) != 0 || ::pipe(input) != 0)
        return;
    m_progress = keptAbove(progress[0]);
    m_input = keptAbove(input[1]);
    const int childProgress = keptAbove(progress[1]), childInput = keptAbove(input[0]);
    // `args` must not be empty: {"save"} becomes {runner, "save", "--progress", "3"}.
    args.insert(args.begin() + 1, {"--progress", std::to_string(ProgressFd)});
    args.insert(args.begin(), RVH_SCENARIO_RUNNER);
    std::vector<std::string> env = environment(gameHome, dataHome, given);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, childProgress, ProgressFd);
    posix_spawn_file_actions_adddup2(&actions, childInput, STDIN_FILENO);
    if (posix_spawn(&m_pid, RVH_SCENARIO_RUNNER, &actions, nullptr, pointers(args).data(),
                    pointers(env).data()) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(childProgress);
    ::close(childInput);
    ::fcntl(m_progress, F_SETFL, O_NONBLOCK);
}

RunnerProcess::~RunnerProcess() {
    kill();
    wait();
    ::close(m_progress);
    release();
}

bool RunnerProcess::readLines() {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_progress, buffer, sizeof buffer);
        if (n == 0)
            return false;
        // EAGAIN means nothing more yet, so the runner is still there; any other error ends
        // reading.
        if (n < 0)
            return errno == EAGAIN || errno == EINTR;
        m_partial.append(buffer, size_t(n));
        // A line without its '\n' stays in m_partial until the rest of it arrives.
        for (size_t end; (end = m_partial.find('\n')) != std::string::npos; m_partial.erase(0, end + 1))
            m_lines.push_back(m_partial.substr(0, end));
    }
}

void RunnerProcess::kill() {
    // Never a pid of -1 or 0: those would name every process or the whole group.
    if (m_pid > 0 && !m_ended)
        ::kill(m_pid, SIGKILL);
}

void RunnerProcess::release() {
    if (m_input >= 0)
        ::close(m_input);
    m_input = -1;
}

int RunnerProcess::wait() {
    int status = -1;
    if (m_pid <= 0 || m_ended)
        return status;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_ended = true;
    return status;
}

int RunnerProcess::finish() {
    release();
    pollfd readable{m_progress, POLLIN, 0};
    // Waiting in poll avoids spinning; readLines returns false only at end of file or a read
    // error.
    while (readLines())
        ::poll(&readable, 1, -1);
    return wait();
}
