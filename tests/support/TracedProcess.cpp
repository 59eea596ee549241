#include "tests/support/TracedProcess.h"

#include <cstdio>
#include <cstring>
#include <utility>

// The image file handle some events hand to the debugger, which is to close it.
static void CloseEventFile(const DEBUG_EVENT& ev) {
    HANDLE file = ev.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT ? ev.u.CreateProcessInfo.hFile
                  : ev.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT     ? ev.u.LoadDll.hFile
                                                                     : nullptr;
    if (file) ::CloseHandle(file);
}

// The path of a file the debugger was handed; "" when there is none.
static std::string FilePath(HANDLE file) {
    char path[MAX_PATH];
    DWORD n = file ? ::GetFinalPathNameByHandleA(file, path, MAX_PATH, FILE_NAME_NORMALIZED) : 0;
    return n && n < MAX_PATH ? std::string(path, strnlen(path, n)) : std::string();
}

TracedProcess::TracedProcess(const std::string& exe, const std::vector<std::string>& args,
                             const ProcessOptions& options, STARTUPINFOA startup) {
    m_thread = std::thread(&TracedProcess::Serve, this, exe, args, options, startup);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_bLaunched; });
}

TracedProcess::~TracedProcess() {
    Kill();
    m_thread.join();
}

// Only the thread that started a debuggee may wait for its debug events, so this thread
// does both, and is the only one that touches the process handle.
void TracedProcess::Serve(std::string exe, std::vector<std::string> args, ProcessOptions options,
                          STARTUPINFOA startup) {
    PROCESS_INFORMATION pi = {};
    BOOL created = StartProgram(exe, args, options, DEBUG_ONLY_THIS_PROCESS, startup, pi);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bLaunched = true;
        if (created) {
            m_pid = pi.dwProcessId;
            m_hProcess = pi.hProcess;
            ::CloseHandle(pi.hThread);
        } else {
            m_bExited = true;
            m_exitCode = static_cast<DWORD>(-1);
        }
    }
    m_changed.notify_all();
    if (!created) return;

    DWORD endedAt = 0;  // when the process handle was first seen signalled
    for (;;) {
        DEBUG_EVENT ev = {};
        if (!::WaitForDebugEvent(&ev, 100)) {
            // An ended program whose exit event never comes must not hold this thread.
            if (::WaitForSingleObject(m_hProcess, 0) != WAIT_OBJECT_0) continue;
            if (!endedAt) endedAt = ::GetTickCount();
            if (::GetTickCount() - endedAt < 5000) continue;
            fprintf(stderr, "TracedProcess: %s ended without its exit event\n", exe.c_str());
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bExited = true;
            ::GetExitCodeProcess(m_hProcess, &m_exitCode);
            break;
        }
        DWORD status = DBG_CONTINUE;
        if (ev.dwProcessId != m_pid) {
            // A start that Wine failed (see StartProgram) leaves the events of its dead
            // process to this thread, its exit among them: taken for this program's, that
            // exit would end the serving early and leave the program stopped at its next
            // event. They are let through unseen.
            CloseEventFile(ev);
            if (ev.dwDebugEventCode == EXCEPTION_DEBUG_EVENT) status = DBG_EXCEPTION_NOT_HANDLED;
            ::ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, status);
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            Record(ev, status);
        }
        m_changed.notify_all();
        ::ContinueDebugEvent(ev.dwProcessId, ev.dwThreadId, status);
        if (ev.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT) break;
    }
    m_changed.notify_all();
    ::WaitForSingleObject(m_hProcess, 5000);
    ::CloseHandle(m_hProcess);
}

// Called with the mutex held.
void TracedProcess::Record(const DEBUG_EVENT& ev, DWORD& status) {
    switch (ev.dwDebugEventCode) {
        case OUTPUT_DEBUG_STRING_EVENT: {
            const OUTPUT_DEBUG_STRING_INFO& info = ev.u.DebugString;
            std::string text(info.nDebugStringLength, '\0');
            SIZE_T got = 0;
            ::ReadProcessMemory(m_hProcess, info.lpDebugStringData, &text[0], text.size(), &got);
            text.resize(strnlen(text.c_str(), got));
            m_traces.push_back(text);
            if (m_watch) m_watch(text);
            break;
        }
        case EXCEPTION_DEBUG_EVENT: {
            // Not ours to handle: the program's own handlers see it as without a debugger.
            DWORD code = ev.u.Exception.ExceptionRecord.ExceptionCode;
            if (code != EXCEPTION_BREAKPOINT) {
                m_exceptions.push_back(code);
                status = DBG_EXCEPTION_NOT_HANDLED;
            }
            break;
        }
        case LOAD_DLL_DEBUG_EVENT:
            m_modules.push_back(FilePath(ev.u.LoadDll.hFile));
            CloseEventFile(ev);
            break;
        case CREATE_PROCESS_DEBUG_EVENT:
            CloseEventFile(ev);
            break;
        case EXIT_PROCESS_DEBUG_EVENT:
            m_bExited = true;
            m_exitCode = ev.u.ExitProcess.dwExitCode;
            break;
    }
}

bool TracedProcess::WaitUntil(const std::function<bool()>& done, DWORD timeoutMs) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), done);
}

std::vector<std::string> TracedProcess::Traces() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_traces;
}

size_t TracedProcess::CountLocked(const std::string& text) const {
    size_t n = 0;
    for (const std::string& t : m_traces) n += t == text;
    return n;
}

size_t TracedProcess::Count(const std::string& text) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return CountLocked(text);
}

bool TracedProcess::HasTraceStartingWith(const std::string& prefix) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const std::string& t : m_traces)
        if (t.rfind(prefix, 0) == 0) return true;
    return false;
}

bool TracedProcess::WaitForCount(const std::string& text, size_t n, DWORD timeoutMs) const {
    return WaitUntil([&] { return CountLocked(text) >= n; }, timeoutMs);
}

std::vector<DWORD> TracedProcess::Exceptions() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_exceptions;
}

void TracedProcess::Watch(std::function<void(const std::string&)> watch) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_watch = std::move(watch);
}

std::vector<std::string> TracedProcess::Modules() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_modules;
}

bool TracedProcess::WaitForExit(DWORD timeoutMs) {
    return WaitUntil([this] { return m_bExited; }, timeoutMs);
}

bool TracedProcess::Exited() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bExited;
}

DWORD TracedProcess::ExitCode() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_exitCode;
}

void TracedProcess::Kill() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bExited || !m_hProcess) return;
        ::TerminateProcess(m_hProcess, 255);
    }
    WaitForExit(10000);
}
