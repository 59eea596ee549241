#include "tests/support/ProcessRunner.h"

#include "tests/support/TracedProcess.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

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

namespace {

// Windows treats variable names without regard to case ("Path" is "PATH") and keeps the
// block sorted that way.
struct NameLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return _stricmp(a.c_str(), b.c_str()) < 0;
    }
};

}  // namespace

std::string BuildEnvironment(const std::vector<std::pair<std::string, std::string>>& env) {
    std::map<std::string, std::string, NameLess> vars;
    char* block = ::GetEnvironmentStringsA();
    for (const char* p = block; *p; p += strlen(p) + 1) {
        std::string entry(p);
        size_t eq = entry.find('=', 1);
        if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    ::FreeEnvironmentStringsA(block);
    for (const auto& kv : env) {
        vars.erase(kv.first);
        if (!kv.second.empty()) vars.emplace(kv.first, kv.second);
    }
    std::string out;
    for (const auto& kv : vars) out += kv.first + "=" + kv.second + '\0';
    out += '\0';
    return out;
}

static HANDLE InheritableFile(const std::string& path) {
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    return ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

static std::string TempFileName(const char* prefix) {
    char dir[MAX_PATH], name[MAX_PATH];
    ::GetTempPathA(sizeof dir, dir);
    ::GetTempFileNameA(dir, prefix, 0, name);
    return name;
}

BOOL StartProgram(const std::string& exe, const std::vector<std::string>& args,
                  const ProcessOptions& options, DWORD flags, STARTUPINFOA& si,
                  PROCESS_INFORMATION& pi) {
    std::vector<std::string> all{exe};
    all.insert(all.end(), args.begin(), args.end());
    std::string cmdLine = QuoteArguments(all);
    std::string env = BuildEnvironment(options.env);
    const BOOL inherit = (si.dwFlags & STARTF_USESTDHANDLES) != 0;
    DWORD error = 0;
    // Now and then, under load, Wine fails to start a program that starts at the next
    // attempt. That is not the program's failure, so the runner tries again a few times.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt) ::Sleep(200);
        if (::CreateProcessA(exe.c_str(), &cmdLine[0], nullptr, nullptr, inherit, flags, &env[0],
                             options.cwd.empty() ? nullptr : options.cwd.c_str(), &si, &pi))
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
    : m_timeoutMs(options.timeoutMs), m_outPath(TempFileName("out")), m_errPath(TempFileName("err")) {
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

std::string BinDir() {
    char path[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, path, sizeof path);
    std::string s(path, n);
    return s.substr(0, s.find_last_of('\\'));
}

TempDir::TempDir() {
    std::string base = TempFileName("kdt");
    ::DeleteFileA(base.c_str());
    ::CreateDirectoryA(base.c_str(), nullptr);
    m_path = base;
}

TempDir::~TempDir() {
    WIN32_FIND_DATAA fd;
    HANDLE h = ::FindFirstFileA((m_path + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = fd.cFileName;
            if (name != "." && name != "..") ::DeleteFileA(File(name).c_str());
        } while (::FindNextFileA(h, &fd));
        ::FindClose(h);
    }
    ::RemoveDirectoryA(m_path.c_str());
}

std::string ReadFileText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

bool WriteFileText(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
    return static_cast<bool>(f);
}

bool CopyFileTo(const std::string& from, const std::string& to) {
    return ::CopyFileA(from.c_str(), to.c_str(), FALSE) != 0;
}
