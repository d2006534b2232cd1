/*
 * Keeps the latest quit signal in an atomic that the handler only stores to, and the main loop
 * collects and clears it with takeQuitSignal. Installing saves each signal's earlier action at the
 * same index, and uninstalling puts those actions back.
 */
#include "tk2v/platform/QuitSignals.h"

#include <atomic>
#include <csignal>
#include <iterator>

namespace platform {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

std::atomic<int> g_pending{0};
bool g_installed = false;
struct sigaction g_previous[std::size(kSignals)];

void onQuitSignal(int sig) {
    // A second signal before the next take replaces the first, so only the latest one is reported.
    g_pending.store(sig);
}

} // namespace

void installQuitSignals() {
    if (g_installed)
        return;
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &action, &g_previous[i]);
    g_installed = true;
}

void uninstallQuitSignals() {
    if (!g_installed)
        return;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
    g_installed = false;
}

int takeQuitSignal() {
    return g_pending.exchange(0);
}

const char* quitSignalName(int sig) {
    switch (sig) {
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    case SIGINT:
        return "SIGINT";
    default:
        return "signal";
    }
}

} // namespace platform
