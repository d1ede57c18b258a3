#pragma once

// Temporary files that a signal ending the program (SIGINT, SIGTERM,
// SIGHUP, SIGPIPE) removes before the program dies of that signal, so that
// the shell sees the status it expects (128 + the signal's number).

#include <string>

#include <signal.h>

namespace morvo {

// Installs the handlers and keeps the signals to the main thread: call it
// first in main, before any thread starts, and call
// take_signals_on_this_thread() once the threads the libraries start are up.
void install_interrupt_cleanup();
void take_signals_on_this_thread();

// The signals held back for as long as it lives, on the calling (main)
// thread: what it guards is done whole before a signal is handled.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t saved_;  // the thread's signal mask before
};

// The temporary files a signal removes, each set and forgotten with the
// signals held (SignalsHeld), so that none is half-written when a signal
// comes. remove_on_interrupt() gives the file's place among them, which
// keep_on_interrupt() then takes; none (-1) when there is no room left or
// the name is too long, and the file is then not written at all.
int remove_on_interrupt(const std::string& path);
void keep_on_interrupt(int place);

}  // namespace morvo
