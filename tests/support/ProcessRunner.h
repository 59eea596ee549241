#pragma once
// Runs a program of the build as a user would, with its standard output and error
// captured, extra environment variables, and a time limit.
#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TracedProcess;

struct ProcessResult {
    DWORD exitCode = 0;
    bool timedOut = false;
    std::string out;  // standard output, bytes as written
    std::string err;  // standard error
    std::vector<std::string> traces;  // texts passed to OutputDebugString, when captured
    std::vector<std::string> modules;  // paths of the DLLs it loaded, when traces are captured
};

struct ProcessOptions {
    std::vector<std::pair<std::string, std::string>> env;  // set (or, with "", cleared)
    DWORD timeoutMs = 30000;
    std::string cwd;  // empty: the test program's own
    // Runs the program under this process as its debugger (a TracedProcess), which
    // receives every OutputDebugString text exactly as passed.
    bool captureTraces = false;
    DWORD creationFlags = 0;  // added to the runner's own, e.g. CREATE_NEW_CONSOLE
    std::string desktop;      // "station\\desktop" to start on; empty: the runner's own
};

class RunningProcess {
public:
    RunningProcess(const std::string& exe, const std::vector<std::string>& args,
                   const ProcessOptions& options);
    ~RunningProcess();
    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;

    bool Started() const { return m_pid != 0; }
    DWORD ProcessId() const { return m_pid; }
    // Waits for the end (killing the program after the time limit) and collects output.
    ProcessResult Wait();

private:
    HANDLE m_process = nullptr;  // when not traced
    std::unique_ptr<TracedProcess> m_traced;
    DWORD m_pid = 0;
    DWORD m_timeoutMs;
    std::string m_outPath, m_errPath;
};

// CreateProcessA with the options' environment and folder; a failed start is tried again
// (see the definition), and the last error is the last attempt's.
BOOL StartProgram(const std::string& exe, const std::vector<std::string>& args,
                  const ProcessOptions& options, DWORD flags, STARTUPINFOA& si,
                  PROCESS_INFORMATION& pi);

ProcessResult RunProgram(const std::string& exe, const std::vector<std::string>& args,
                         const ProcessOptions& options = {});

// Joins arguments into one command line the runtime library splits back into them.
std::string QuoteArguments(const std::vector<std::string>& args);
