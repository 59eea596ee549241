#include "sim/SimState.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

// The variable's value; empty when it is not set or is empty. *tooLong, where given, tells
// a value that does not fit a path from an unset one.
static std::string EnvOrEmpty(const char* name, bool* tooLong = nullptr) {
    char buf[MAX_PATH];
    DWORD n = ::GetEnvironmentVariableA(name, buf, sizeof buf);
    if (tooLong) *tooLong = n >= sizeof buf;
    return (n > 0 && n < sizeof buf) ? std::string(buf, n) : std::string();
}

// The local application data folder from the environment rather than the shell: the
// shell library would load a dozen others into every program that reads the EC.
static std::string DefaultStatePath() {
    std::string folder = EnvOrEmpty("LOCALAPPDATA");
    if (folder.empty()) folder = EnvOrEmpty("APPDATA");
    if (folder.empty()) return std::string();
    std::string dir = folder + "\\HwqxSim";
    ::CreateDirectoryA(dir.c_str(), nullptr);
    return dir + "\\state.txt";
}

// Held over every read and write of the state file and the log.
static const char kLockName[] = "HwqxSimStateLock";
enum : DWORD { STATE_LOCK_WAIT_MS = 10000 };

SimState::SimState() : m_lock(kLockName, STATE_LOCK_WAIT_MS) {
    bool tooLong = false;
    m_path = EnvOrEmpty("HWQX_SIM_STATE", &tooLong);
    if (tooLong) {
        m_problem = "(HWQX_SIM_STATE is longer than a path can be)";
    } else if (m_path.empty()) {
        m_path = DefaultStatePath();
        if (m_path.empty()) m_problem = "(neither LOCALAPPDATA nor APPDATA is set)";
    }
}

bool SimState::Read(uint8_t* value) const {
    if (!m_lock.IsOwned() || m_path.empty()) return false;
    HANDLE f = ::CreateFileA(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) {
        DWORD e = ::GetLastError();
        if (e == ERROR_FILE_NOT_FOUND) {
            *value = SIM_DEFAULT_REGISTER;
            return true;
        }
        return false;
    }
    char text[8];
    DWORD got = 0;
    BOOL ok = ::ReadFile(f, text, sizeof text, &got, nullptr);
    ::CloseHandle(f);
    return ok && ParseSimState(text, got, value);
}

bool SimState::Write(uint8_t value) const {
    if (!m_lock.IsOwned() || m_path.empty()) return false;
    std::string temp = m_path + ".new";
    HANDLE f = ::CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    char text[4];
    snprintf(text, sizeof text, "%02X\n", value);
    DWORD written = 0;
    BOOL ok = ::WriteFile(f, text, 3, &written, nullptr) && written == 3;
    ok = ::CloseHandle(f) && ok;
    if (ok) ok = ::MoveFileExA(temp.c_str(), m_path.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!ok) ::DeleteFileA(temp.c_str());
    return ok;
}

bool SimState::Reset() const {
    if (!m_lock.IsOwned() || m_path.empty()) return false;
    return ::DeleteFileA(m_path.c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

void SimLog(const std::string& line) {
    std::string path = EnvOrEmpty("HWQX_SIM_LOG");
    if (path.empty()) return;
    HANDLE f = ::CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return;
    std::string text = line + "\n";
    DWORD written = 0;
    ::WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(f);
}
