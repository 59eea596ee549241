// KadoCmd without a usable HWQX.dll: the message box, then a failing exit status. A copy
// planted in the current folder or on PATH must not be loaded.
#include <gtest/gtest.h>

#include "core/EcLibrary.h"
#include "tests/support/SimFixture.h"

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
    for (int i = 0; i < 200; ++i) {
        BoxSearch s{pid, {}};
        ::EnumWindows(FindBox, reinterpret_cast<LPARAM>(&s));
        if (s.box.hWnd) return s.box;
        ::Sleep(50);
    }
    return {};
}

class KadoCmdLibrary : public SimFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(CopyFileTo(BinDir() + "\\KadoCmd.exe", m_alone.File("KadoCmd.exe")));
        ASSERT_TRUE(CopyFileTo(BinDir() + "\\HWQX.dll", m_planted.File("HWQX.dll")));
    }
    TempDir m_alone;    // the program without its library
    TempDir m_planted;  // a library where only an unsafe search would find it
};

}  // namespace

TEST_F(KadoCmdLibrary, MissingLibraryShowsTheBoxThenFails) {
    struct Case {
        std::vector<std::string> args;
        bool planted;
    } cases[] = {{{"/get"}, false}, {{"/?"}, false}, {{}, false}, {{"/set=11"}, true}};
    for (const Case& k : cases) {
        ProcessOptions o = Options();
        o.captureTraces = false;
        if (k.planted) {
            o.cwd = m_planted.Path();
            o.env.push_back({"PATH", m_planted.Path() + ";C:\\windows\\system32;C:\\windows"});
        }
        RunningProcess p(m_alone.File("KadoCmd.exe"), k.args, o);
        ASSERT_TRUE(p.Started());
        Box box = WaitForBox(p.ProcessId());
        ASSERT_NE(box.hWnd, nullptr) << "no message box";
        EXPECT_EQ(box.caption, "KadoCmd");
        EXPECT_EQ(box.statics, std::vector<std::string>{"HWQX.dll ERROR!"});
        EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
        ::PostMessageA(box.hWnd, WM_COMMAND, IDOK, 0);
        ProcessResult r = p.Wait();
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, static_cast<DWORD>(EXIT_EC_LIBRARY));
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(ReadFileText(m_log), "") << "the planted library must not run";
    }
}
