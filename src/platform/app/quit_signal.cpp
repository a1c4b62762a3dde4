#include "platform/app/quit_signal.hpp"

#include <csignal>

namespace engine {
namespace {
// The process's on purpose: a signal is sent to the process, and its handler may touch only a
// flag like this one.
volatile std::sig_atomic_t quitSignalled = 0;
void OnQuitSignal(int) {
    quitSignalled = 1;
}
}  // namespace

void InstallQuitSignalHandlers() {
    std::signal(SIGTERM, OnQuitSignal);
    std::signal(SIGINT, OnQuitSignal);
}

bool QuitSignalled() {
    return quitSignalled != 0;
}

}  // namespace engine
