#include "tests/support/ProcessRunner.h"

#include "tests/support/Environment.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/TracedProcess.h"

#include <cstdio>

std::string QuoteArguments(const std::vector<std::string>& args) {
    std::string line;
    for (const std::string& a : args) {
        if (!line.empty()) line += ' ';
        if (!a.empty() && a.find_first_of(" \t\"") == std::string::npos) {
            line += a;
            continue;
        }
        line += '"';
        size_t backslashes = 0;
        for (char c : a) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            if (c == '"') line.append(backslashes * 2 + 1, '\\');
            else line.append(backslashes, '\\');
            backslashes = 0;
            line += c;
        }
        line.append(backslashes * 2, '\\');
        line += '"';
    }
    return line;
}

static HANDLE InheritableFile(const std::string& path) {
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    return ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

BOOL StartProgram(const std::string& exe, const std::vector<std::string>& args,
                  const ProcessOptions& options, DWORD flags, STARTUPINFOA& si,
                  PROCESS_INFORMATION& pi) {
    std::vector<std::string> all{exe};
    all.insert(all.end(), args.begin(), args.end());
    std::string cmdLine = QuoteArguments(all);
    std::string env = BuildEnvironment(options.env);
    const BOOL inherit = (si.dwFlags & STARTF_USESTDHANDLES) != 0;
    std::string desktop = options.desktop;
    STARTUPINFOA start = si;
    if (!desktop.empty()) start.lpDesktop = &desktop[0];
    flags |= options.creationFlags;
    DWORD error = 0;
    // Now and then, under load, Wine fails to start a program that starts at the next
    // attempt. That is not the program's failure, so the runner tries again a few times.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt) ::Sleep(200);
        if (::CreateProcessA(exe.c_str(), &cmdLine[0], nullptr, nullptr, inherit, flags, &env[0],
                             options.cwd.empty() ? nullptr : options.cwd.c_str(), &start, &pi))
            return TRUE;
        error = ::GetLastError();
        fprintf(stderr, "ProcessRunner: could not start %s (error %lu, attempt %d)\n", exe.c_str(),
                static_cast<unsigned long>(error), attempt + 1);
    }
    ::SetLastError(error);
    return FALSE;
}

RunningProcess::RunningProcess(const std::string& exe, const std::vector<std::string>& args,
                               const ProcessOptions& options)
    : m_timeoutMs(options.timeoutMs), m_outPath(NewTempFile("out")), m_errPath(NewTempFile("err")) {
    HANDLE out = InheritableFile(m_outPath), err = InheritableFile(m_errPath);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = nullptr;
    si.hStdOutput = out;
    si.hStdError = err;
    if (options.captureTraces) {
        m_traced.reset(new TracedProcess(exe, args, options, si));
        m_pid = m_traced->ProcessId();
    } else {
        PROCESS_INFORMATION pi = {};
        if (StartProgram(exe, args, options, 0, si, pi)) {
            m_process = pi.hProcess;
            m_pid = pi.dwProcessId;
            ::CloseHandle(pi.hThread);
        }
    }
    ::CloseHandle(out);
    ::CloseHandle(err);
}

RunningProcess::~RunningProcess() {
    if (m_process) {
        ::TerminateProcess(m_process, 255);
        ::WaitForSingleObject(m_process, 5000);
        ::CloseHandle(m_process);
    }
    m_traced.reset();
    ::DeleteFileA(m_outPath.c_str());
    ::DeleteFileA(m_errPath.c_str());
}

ProcessResult RunningProcess::Wait() {
    ProcessResult r;
    if (!Started()) {
        r.exitCode = static_cast<DWORD>(-1);
        return r;
    }
    if (m_traced) {
        if (!m_traced->WaitForExit(m_timeoutMs)) {
            r.timedOut = true;
            m_traced->Kill();
        }
        r.exitCode = m_traced->ExitCode();
        r.traces = m_traced->Traces();
        r.modules = m_traced->Modules();
        m_traced.reset();
    } else {
        if (::WaitForSingleObject(m_process, m_timeoutMs) != WAIT_OBJECT_0) {
            r.timedOut = true;
            ::TerminateProcess(m_process, 255);
            ::WaitForSingleObject(m_process, 5000);
        }
        ::GetExitCodeProcess(m_process, &r.exitCode);
        ::CloseHandle(m_process);
        m_process = nullptr;
    }
    r.out = ReadFileText(m_outPath);
    r.err = ReadFileText(m_errPath);
    return r;
}

ProcessResult RunProgram(const std::string& exe, const std::vector<std::string>& args,
                         const ProcessOptions& options) {
    RunningProcess p(exe, args, options);
    return p.Wait();
}
