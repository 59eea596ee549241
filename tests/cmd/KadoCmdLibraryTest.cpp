// Where KadoCmd finds HWQX.dll: beside itself, else in the system folder, else in the Windows
// folder. Without a usable one (none, or one without the entry point) the line on standard
// error and, where a user can see it, the message box, then a failing exit status; a copy
// planted in the current folder or on PATH must not be loaded.
#include <gtest/gtest.h>

#include "core/EcLibrary.h"
#include "tests/support/Files.h"
#include "tests/support/SimFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

namespace {

struct Box {
    HWND hWnd = nullptr;
    std::string caption;
    std::vector<std::string> statics, buttons;
};

struct BoxSearch {
    DWORD pid;
    Box box;
};

BOOL CALLBACK CollectChild(HWND child, LPARAM param) {
    Box& box = *reinterpret_cast<Box*>(param);
    char cls[64] = {}, text[256] = {};
    ::GetClassNameA(child, cls, sizeof cls);
    ::GetWindowTextA(child, text, sizeof text);
    if (_stricmp(cls, "Static") == 0 && text[0]) box.statics.push_back(text);
    if (_stricmp(cls, "Button") == 0) box.buttons.push_back(text);
    return TRUE;
}

BOOL CALLBACK FindBox(HWND hWnd, LPARAM param) {
    BoxSearch& s = *reinterpret_cast<BoxSearch*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    char cls[64] = {};
    ::GetClassNameA(hWnd, cls, sizeof cls);
    if (pid != s.pid || strcmp(cls, "#32770") != 0 || !::IsWindowVisible(hWnd)) return TRUE;
    char caption[256] = {};
    ::GetWindowTextA(hWnd, caption, sizeof caption);
    s.box.hWnd = hWnd;
    s.box.caption = caption;
    ::EnumChildWindows(hWnd, CollectChild, reinterpret_cast<LPARAM>(&s.box));
    return FALSE;
}

Box WaitForBox(DWORD pid) {
    BoxSearch s{pid, {}};
    WaitUntil([&] {
        ::EnumWindows(FindBox, reinterpret_cast<LPARAM>(&s));
        return s.box.hWnd != nullptr;
    }, 10000, 50);
    return s.box;
}

const char kNoEntry[] = "NoEntryLibrary.dll";
const char kDependent[] = "DependentLibrary.dll";  // needs kDependency to load
const char kDependency[] = "KadoDependency.dll";

class KadoCmdLibrary : public SimFixture {
protected:
    void SetUp() override {
        char folder[MAX_PATH];
        UINT n = ::GetSystemDirectoryA(folder, sizeof folder);
        ASSERT_TRUE(n > 0 && n < sizeof folder);
        m_systemCopy = std::string(folder) + "\\HWQX.dll";
        n = ::GetSystemWindowsDirectoryA(folder, sizeof folder);
        ASSERT_TRUE(n > 0 && n < sizeof folder);
        m_windowsCopy = std::string(folder) + "\\HWQX.dll";
        // Left by a run that ended half-way, they would answer for every program alone.
        ::DeleteFileA(m_systemCopy.c_str());
        ::DeleteFileA(m_windowsCopy.c_str());
        ASSERT_TRUE(CopyFileTo(BinDir() + "\\HWQX.dll", m_planted.File("HWQX.dll")));
        ASSERT_TRUE(CopyFileTo(BinDir() + "\\" + kDependency, m_planted.File(kDependency)));
    }
    void TearDown() override {
        ::DeleteFileA(m_systemCopy.c_str());
        ::DeleteFileA(m_windowsCopy.c_str());
    }

    // KadoCmd.exe copied into folder, with library (a file of the bin folder, if any)
    // beside it as HWQX.dll, system (likewise) as HWQX.dll in the system folder, and windows
    // as HWQX.dll in the Windows folder.
    std::string Place(const TempDir& folder, const char* library, const char* system,
                      const char* windows) {
        EXPECT_TRUE(CopyFileTo(BinDir() + "\\KadoCmd.exe", folder.File("KadoCmd.exe")));
        if (library) {
            EXPECT_TRUE(CopyFileTo(BinDir() + "\\" + library, folder.File("HWQX.dll")));
        }
        ::DeleteFileA(m_systemCopy.c_str());
        if (system) {
            EXPECT_TRUE(CopyFileTo(BinDir() + "\\" + system, m_systemCopy));
        }
        ::DeleteFileA(m_windowsCopy.c_str());
        if (windows) {
            EXPECT_TRUE(CopyFileTo(BinDir() + "\\" + windows, m_windowsCopy));
        }
        return folder.File("KadoCmd.exe");
    }

    TempDir m_planted;  // a library and a dependency where only an unsafe search would find them
    std::string m_systemCopy, m_windowsCopy;
};

// A window station without display surfaces, as a scheduled task, a service or a remote
// shell runs in, with a desktop to start programs on.
class HiddenWindowStation {
public:
    HiddenWindowStation() : m_name("KadoHidden" + std::to_string(::GetCurrentProcessId())) {
        m_hStation = ::CreateWindowStationA(m_name.c_str(), 0, WINSTA_ALL_ACCESS, nullptr);
        HWINSTA own = ::GetProcessWindowStation();
        if (!m_hStation || !::SetProcessWindowStation(m_hStation)) return;
        m_hDesktop = ::CreateDesktopA("Default", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
        ::SetProcessWindowStation(own);
    }
    ~HiddenWindowStation() {
        if (m_hDesktop) ::CloseDesktop(m_hDesktop);
        if (m_hStation) ::CloseWindowStation(m_hStation);
    }
    HiddenWindowStation(const HiddenWindowStation&) = delete;
    HiddenWindowStation& operator=(const HiddenWindowStation&) = delete;

    // Whether it is there and, as Windows makes it, not visible.
    bool Hidden() const {
        USEROBJECTFLAGS flags = {};
        return m_hDesktop &&
               ::GetUserObjectInformationA(m_hStation, UOI_FLAGS, &flags, sizeof flags, nullptr) &&
               !(flags.dwFlags & WSF_VISIBLE);
    }
    std::string Desktop() const { return m_name + "\\Default"; }

private:
    std::string m_name;
    HWINSTA m_hStation = nullptr;
    HDESK m_hDesktop = nullptr;
};


}  // namespace

TEST_F(KadoCmdLibrary, NoUsableLibraryShowsTheBoxThenFails) {
    struct Case {
        std::vector<std::string> args;
        bool planted;
        const char* library;  // beside the program
        const char* system;   // in the system folder
        const char* windows;  // in the Windows folder
    } cases[] = {
        {{"/get"}, false, nullptr, nullptr, nullptr},
        {{"/?"}, false, nullptr, nullptr, nullptr},
        {{}, false, nullptr, nullptr, nullptr},
        {{"/set=11"}, true, nullptr, nullptr, nullptr},
        // Found, but without the entry point: beside the program, in the system folder, or
        // in the Windows folder, the last one searched before the planted copy would be.
        {{"/get"}, false, kNoEntry, nullptr, nullptr},
        {{"/get"}, false, nullptr, kNoEntry, nullptr},
        {{"/get"}, true, nullptr, nullptr, kNoEntry},
        // Found, but what it needs is only in the current folder and on PATH.
        {{"/get"}, true, kDependent, nullptr, nullptr},
    };
    for (const Case& k : cases) {
        TempDir alone;
        const std::string program = Place(alone, k.library, k.system, k.windows);
        const std::string what = std::string(k.args.empty() ? "" : k.args[0]) + (k.library ? " beside" : "") +
                                 (k.system ? " in the system folder" : "") +
                                 (k.windows ? " in the Windows folder" : "");
        ProcessOptions o = Options();
        o.captureTraces = false;
        if (k.planted) {
            o.cwd = m_planted.Path();
            o.env.push_back({"PATH", m_planted.Path() + ";C:\\windows\\system32;C:\\windows"});
        }
        RunningProcess p(program, k.args, o);
        ASSERT_TRUE(p.Started());
        Box box = WaitForBox(p.ProcessId());
        ASSERT_NE(box.hWnd, nullptr) << "no message box: " << what;
        EXPECT_EQ(box.caption, "KadoCmd");
        EXPECT_EQ(box.statics, std::vector<std::string>{"HWQX.dll ERROR!"});
        EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
        ::PostMessageA(box.hWnd, WM_COMMAND, IDOK, 0);
        ProcessResult r = p.Wait();
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, static_cast<DWORD>(EXIT_EC_LIBRARY)) << what;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "HWQX.dll ERROR!\r\n") << what;
        EXPECT_EQ(ReadFileText(m_log), "") << "the planted library must not run";
    }
}

// A box there would wait for ever: the line on standard error is all, and the program ends.
TEST_F(KadoCmdLibrary, NoBoxWhereNoOneCanSeeIt) {
    HiddenWindowStation station;
    ASSERT_TRUE(station.Hidden());
    TempDir alone;
    ProcessOptions o = Options();
    o.timeoutMs = 10000;
    o.desktop = station.Desktop();
    ProcessResult r = RunProgram(Place(alone, nullptr, nullptr, nullptr), {"/get"}, o);
    EXPECT_FALSE(r.timedOut) << "waits on a box nobody sees";
    EXPECT_EQ(r.exitCode, static_cast<DWORD>(EXIT_EC_LIBRARY));
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "HWQX.dll ERROR!\r\n");
}

TEST_F(KadoCmdLibrary, EachFolderServesOnlyWhenTheOnesBeforeItHaveNone) {
    struct Case {
        const char* library;
        const char* system;
        const char* windows;
    } cases[] = {
        {nullptr, "HWQX.dll", nullptr},
        {"HWQX.dll", kNoEntry, kNoEntry},  // the program's own folder comes first
        {nullptr, nullptr, "HWQX.dll"},    // where a driver package puts it
        {nullptr, "HWQX.dll", kNoEntry},   // the system folder before the Windows folder
    };
    for (const Case& k : cases) {
        TempDir alone;
        SetRegister(0x1D);
        ::DeleteFileA(m_log.c_str());
        ProcessOptions o = Options();
        o.captureTraces = false;
        o.timeoutMs = 10000;  // a message box would wait for ever
        ProcessResult r = RunProgram(Place(alone, k.library, k.system, k.windows), {"/get"}, o);
        const std::string what = std::string(k.library ? k.library : "-") + ", " +
                                 (k.system ? k.system : "-") + ", " + (k.windows ? k.windows : "-");
        EXPECT_FALSE(r.timedOut) << what;
        EXPECT_EQ(r.exitCode, 0u) << what;
        EXPECT_EQ(r.out, "Wireless feature is On.\r\nBluetooth feature is Off.\r\n") << what;
        EXPECT_EQ(Log(), std::vector<std::string>{"R BB 1D"}) << what;
    }
}

TEST_F(KadoCmdLibrary, TheLibrarysOwnFolderServesItsDependencies) {
    TempDir alone;
    const std::string program = Place(alone, kDependent, nullptr, nullptr);
    ASSERT_TRUE(CopyFileTo(BinDir() + "\\" + kDependency, alone.File(kDependency)));
    ProcessOptions o = Options();
    o.captureTraces = false;
    o.timeoutMs = 10000;  // a message box would wait for ever
    ProcessResult r = RunProgram(program, {"/get"}, o);
    EXPECT_FALSE(r.timedOut) << "the library was not loaded";
    // Loaded and called: it answers no read, which is the status of its own.
    EXPECT_EQ(r.exitCode, 4u);
}
