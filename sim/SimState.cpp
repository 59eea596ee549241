#include "sim/SimState.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool ParseSimState(const char* text, size_t length, uint8_t* value) {
    if (length < 2) return false;
    int hi = HexDigit(text[0]), lo = HexDigit(text[1]);
    if (hi < 0 || lo < 0) return false;
    const char* rest = text + 2;
    size_t restLength = length - 2;
    bool lineEnd = restLength == 0 || (restLength == 1 && rest[0] == '\n') ||
                   (restLength == 2 && rest[0] == '\r' && rest[1] == '\n');
    if (!lineEnd) return false;
    *value = static_cast<uint8_t>(hi * 16 + lo);
    return true;
}

static std::string EnvOrEmpty(const char* name) {
    char buf[MAX_PATH];
    DWORD n = ::GetEnvironmentVariableA(name, buf, sizeof buf);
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

SimState::SimState() : m_path(EnvOrEmpty("HWQX_SIM_STATE")), m_bOwned(false) {
    if (m_path.empty()) m_path = DefaultStatePath();
    m_hMutex = ::CreateMutexA(nullptr, FALSE, kLockName);
    if (m_hMutex) {
        DWORD r = ::WaitForSingleObject(static_cast<HANDLE>(m_hMutex), 10000);
        m_bOwned = r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
    }
}

SimState::~SimState() {
    if (m_bOwned) ::ReleaseMutex(static_cast<HANDLE>(m_hMutex));
    if (m_hMutex) ::CloseHandle(static_cast<HANDLE>(m_hMutex));
}

bool SimState::Read(uint8_t* value) const {
    if (!m_bOwned || m_path.empty()) return false;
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
    if (!m_bOwned || m_path.empty()) return false;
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
    if (!m_bOwned || m_path.empty()) return false;
    return ::DeleteFileA(m_path.c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

void SimLogCall(char kind, uint8_t reg, uint8_t value, bool completed) {
    std::string path = EnvOrEmpty("HWQX_SIM_LOG");
    if (path.empty()) return;
    HANDLE f = ::CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return;
    char line[16];
    int n = completed ? snprintf(line, sizeof line, "%c %02X %02X\n", kind, reg, value)
                      : snprintf(line, sizeof line, "%c %02X --\n", kind, reg);
    DWORD written = 0;
    ::WriteFile(f, line, static_cast<DWORD>(n), &written, nullptr);
    ::CloseHandle(f);
}
