#include "interrupt_cleanup.h"

#include <climits>
#include <csignal>
#include <cstring>

#include <pthread.h>
#include <unistd.h>

namespace morvo {
namespace {

constexpr int cleaned_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// The temporary files' names, read by the handler: only what is
// async-signal-safe, no allocation. An output and its statistics: two at
// once, and room to spare.
constexpr int most_temporaries = 4;
char temporary_paths[most_temporaries][PATH_MAX];
volatile std::sig_atomic_t temporary_set[most_temporaries] = {};

sigset_t cleaned_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : cleaned_signals)
        sigaddset(&set, signal);
    return set;
}

extern "C" void on_signal(int signal)
{
    for (int i = 0; i < most_temporaries; ++i)
        if (temporary_set[i])
            ::unlink(temporary_paths[i]);
    // Die of the signal itself: it is blocked while this handler runs, and
    // is taken with its default action as the handler returns.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void install_interrupt_cleanup()
{
    // Threads started from here on inherit the mask and leave the signals
    // to the main thread, which alone sets the file's name.
    const sigset_t set = cleaned_set();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    struct sigaction action {};
    action.sa_handler = on_signal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : cleaned_signals) {
        struct sigaction old {};
        // A signal the caller chose to ignore stays ignored.
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

void take_signals_on_this_thread()
{
    const sigset_t set = cleaned_set();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

SignalsHeld::SignalsHeld()
{
    const sigset_t set = cleaned_set();
    pthread_sigmask(SIG_BLOCK, &set, &saved_);
}

SignalsHeld::~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

int remove_on_interrupt(const std::string& path)
{
    if (path.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < most_temporaries; ++i) {
        if (temporary_set[i])
            continue;
        std::memcpy(temporary_paths[i], path.c_str(), path.size() + 1);
        temporary_set[i] = 1;
        return i;
    }
    return -1;
}

void keep_on_interrupt(int place)
{
    if (place >= 0 && place < most_temporaries)
        temporary_set[place] = 0;
}

}  // namespace morvo
