// Where KadoCmd finds HWQX.dll: beside itself, else in the system folder. Without a usable
// one (none, or one without the entry point) the message box, then a failing exit status;
// a copy planted in the current folder or on PATH must not be loaded.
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
        // Left by a run that ended half-way, it would answer for every program alone.
        ::DeleteFileA(m_systemCopy.c_str());
        ASSERT_TRUE(CopyFileTo(BinDir() + "\\HWQX.dll", m_planted.File("HWQX.dll")));
        ASSERT_TRUE(CopyFileTo(BinDir() + "\\" + kDependency, m_planted.File(kDependency)));
    }
    void TearDown() override { ::DeleteFileA(m_systemCopy.c_str()); }

    // KadoCmd.exe copied into folder, with library (a file of the bin folder, if any)
    // beside it as HWQX.dll, and system (likewise) as HWQX.dll in the system folder.
    std::string Place(const TempDir& folder, const char* library, const char* system) {
        EXPECT_TRUE(CopyFileTo(BinDir() + "\\KadoCmd.exe", folder.File("KadoCmd.exe")));
        if (library) {
            EXPECT_TRUE(CopyFileTo(BinDir() + "\\" + library, folder.File("HWQX.dll")));
        }
        ::DeleteFileA(m_systemCopy.c_str());
        if (system) {
            EXPECT_TRUE(CopyFileTo(BinDir() + "\\" + system, m_systemCopy));
        }
        return folder.File("KadoCmd.exe");
    }

    TempDir m_planted;  // a library and a dependency where only an unsafe search would find them
    std::string m_systemCopy;
};


}  // namespace

TEST_F(KadoCmdLibrary, NoUsableLibraryShowsTheBoxThenFails) {
    struct Case {
        std::vector<std::string> args;
        bool planted;
        const char* library;  // beside the program
        const char* system;   // in the system folder
    } cases[] = {
        {{"/get"}, false, nullptr, nullptr},
        {{"/?"}, false, nullptr, nullptr},
        {{}, false, nullptr, nullptr},
        {{"/set=11"}, true, nullptr, nullptr},
        // Found, but without the entry point: beside the program, or in the system folder.
        {{"/get"}, false, kNoEntry, nullptr},
        {{"/get"}, false, nullptr, kNoEntry},
        // Found, but what it needs is only in the current folder and on PATH.
        {{"/get"}, true, kDependent, nullptr},
    };
    for (const Case& k : cases) {
        TempDir alone;
        const std::string program = Place(alone, k.library, k.system);
        const std::string what = std::string(k.args.empty() ? "" : k.args[0]) + (k.library ? " beside" : "") +
                                 (k.system ? " in the system folder" : "");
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
        EXPECT_EQ(ReadFileText(m_log), "") << "the planted library must not run";
    }
}

TEST_F(KadoCmdLibrary, TheSystemFolderServesOnlyWhenTheProgramsFolderHasNone) {
    struct Case {
        const char* library;
        const char* system;
    } cases[] = {
        {nullptr, "HWQX.dll"},
        {"HWQX.dll", kNoEntry},  // the program's own folder comes first
    };
    for (const Case& k : cases) {
        TempDir alone;
        SetRegister(0x1D);
        ::DeleteFileA(m_log.c_str());
        ProcessOptions o = Options();
        o.captureTraces = false;
        ProcessResult r = RunProgram(Place(alone, k.library, k.system), {"/get"}, o);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, 0u) << k.system;
        EXPECT_EQ(r.out, "Wireless feature is On.\r\nBluetooth feature is Off.\r\n") << k.system;
        EXPECT_EQ(Log(), std::vector<std::string>{"R BB 1D"}) << k.system;
    }
}

TEST_F(KadoCmdLibrary, TheLibrarysOwnFolderServesItsDependencies) {
    TempDir alone;
    const std::string program = Place(alone, kDependent, nullptr);
    ASSERT_TRUE(CopyFileTo(BinDir() + "\\" + kDependency, alone.File(kDependency)));
    ProcessOptions o = Options();
    o.captureTraces = false;
    o.timeoutMs = 10000;  // a message box would wait for ever
    ProcessResult r = RunProgram(program, {"/get"}, o);
    EXPECT_FALSE(r.timedOut) << "the library was not loaded";
    // Loaded and called: it answers no read, which is the status of its own.
    EXPECT_EQ(r.exitCode, 4u);
}
