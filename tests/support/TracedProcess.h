#pragma once
// A program of the build run with this process as its debugger, served on a thread of its
// own, so that a test can read the program's OutputDebugString texts while it runs and
// meanwhile drive it (send it messages, inject input, run other programs).
//
// Guarantees:
// - Every text the program passes to OutputDebugString is recorded, in order, before the
//   program continues past that call. So once a message sent to the program with
//   SendMessage has returned, every trace its handler wrote is already recorded.
// - Exceptions the program raises (first chance, breakpoints aside) are recorded by code;
//   they are passed back to the program unhandled, as without a debugger.
// - Every DLL the program loads is recorded by its file's path, in order.
// - The destructor ends a program that is still running and the serving thread.
// - Each program gets a serving thread, and so a debug connection, of its own: a start
//   that went wrong cannot leave a later program's events undelivered.
#include <windows.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ProcessRunner.h"

class TracedProcess {
public:
    // options.captureTraces is implied; options.timeoutMs is not used (see WaitForExit).
    // The program gets the standard handles of startup when it sets STARTF_USESTDHANDLES,
    // and none otherwise.
    TracedProcess(const std::string& exe, const std::vector<std::string>& args,
                  const ProcessOptions& options, STARTUPINFOA startup = {sizeof(STARTUPINFOA)});
    ~TracedProcess();
    TracedProcess(const TracedProcess&) = delete;
    TracedProcess& operator=(const TracedProcess&) = delete;

    bool Started() const { return m_pid != 0; }
    DWORD ProcessId() const { return m_pid; }

    std::vector<std::string> Traces() const;
    // How many traces so far equal text exactly.
    size_t Count(const std::string& text) const;
    // Whether a trace so far starts with prefix.
    bool HasTraceStartingWith(const std::string& prefix) const;
    // Waits until at least n traces equal text; false after timeoutMs.
    bool WaitForCount(const std::string& text, size_t n, DWORD timeoutMs) const;
    // Exception codes the program raised, in order.
    std::vector<DWORD> Exceptions() const;
    // The paths of the DLLs the program loaded, in order ("" for one whose file the system
    // did not name).
    std::vector<std::string> Modules() const;
    // Calls watch with every later trace on the serving thread, while the program is still
    // stopped in its OutputDebugString call: what watch sees of the program's windows is
    // their state at that moment. watch must not call this object nor wait for the
    // program; an empty one ends the watching.
    void Watch(std::function<void(const std::string&)> watch);

    // Waits for the program's end; false after timeoutMs (the program then still runs).
    bool WaitForExit(DWORD timeoutMs);
    bool Exited() const;
    DWORD ExitCode() const;  // valid once Exited()
    void Kill();

private:
    void Serve(std::string exe, std::vector<std::string> args, ProcessOptions options,
               STARTUPINFOA startup);
    void Record(const DEBUG_EVENT& ev, DWORD& status);
    // How many traces are exactly text; with the mutex held.
    size_t CountLocked(const std::string& text) const;
    bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs) const;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<std::string> m_traces;
    std::vector<DWORD> m_exceptions;
    std::vector<std::string> m_modules;
    std::function<void(const std::string&)> m_watch;
    bool m_bLaunched = false, m_bExited = false;
    DWORD m_exitCode = 0;
    DWORD m_pid = 0;
    HANDLE m_hProcess = nullptr;  // closed by the serving thread once the program has ended
    std::thread m_thread;
};

