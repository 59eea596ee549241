// The about box as a user opens it from the tray menu: the version line with the registry
// value set through Wine's reg tool, read afresh at each opening, and one box at a time.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/Input.h"
#include "tests/support/WaitUntil.h"
#include "tests/tray/KadoFixture.h"

namespace {

const char kKey[] = "HKLM\\SOFTWARE\\KADO";

struct BoxSearch {
    DWORD pid;
    std::vector<HWND> boxes;
};

BOOL CALLBACK CollectBox(HWND hWnd, LPARAM param) {
    auto* s = reinterpret_cast<BoxSearch*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    char caption[64] = {};
    ::GetWindowTextA(hWnd, caption, sizeof caption);
    if (pid == s->pid && ::IsWindowVisible(hWnd) && strcmp(caption, "About Tovani") == 0)
        s->boxes.push_back(hWnd);
    return TRUE;
}

class KadoAbout : public KadoTest {
protected:
    void SetUp() override {
        KadoTest::SetUp();
        Reg({"delete", kKey, "/f"});
    }
    void TearDown() override {
        Reg({"delete", kKey, "/f"});
        KadoTest::TearDown();
    }
    // Wine's own reg.exe, as a user or an installer would use it.
    void Reg(std::vector<std::string> args) {
        ProcessOptions o;
        o.timeoutMs = 20000;
        RunProgram("C:\\windows\\system32\\reg.exe", args, o);
    }
    std::vector<HWND> Boxes() const {
        BoxSearch s{m_kado->ProcessId(), {}};
        ::EnumWindows(CollectBox, reinterpret_cast<LPARAM>(&s));
        return s.boxes;
    }
    HWND OpenBox() {
        ::PostMessageA(m_frame, WM_COMMAND, 57664, 0);  // "&About Tovani"
        std::vector<HWND> boxes;
        WaitUntil([&] { return !(boxes = Boxes()).empty(); });
        return boxes.empty() ? nullptr : boxes[0];
    }
    void CloseBox(HWND box) {
        ::PostMessageA(box, WM_COMMAND, IDCANCEL, 0);  // Esc
        WaitUntil([&] { return !::IsWindow(box); });
        EXPECT_FALSE(::IsWindow(box)) << "the about box did not close";
    }
    static std::string VersionLine(HWND box) {
        char text[128] = {};
        ::GetDlgItemTextA(box, 1007, text, sizeof text);
        return text;
    }
};

}  // namespace

TEST_F(KadoAbout, TheVersionLineShowsTheStoredValueWhenItFits) {
    StartKado();
    struct Case {
        std::vector<std::string> reg;  // arguments of "reg add" after the value name
        const char* line;
        const char* what;
    } cases[] = {
        {{}, "Tovani Ver ", "no key"},
        {{"/d", "1.0.0.1"}, "Tovani Ver 1.0.0.1", "a short value"},
        {{"/d", "1234567890123456789"}, "Tovani Ver 1234567890123456789", "19 characters"},
        {{"/d", "12345678901234567890"}, "Tovani Ver ", "20 characters"},
        {{"/d", "1234567890123456789012345"}, "Tovani Ver ", "25 characters"},
        {{"/t", "REG_BINARY", "/d", "4141414141414141414141414141414141414141"}, "Tovani Ver ",
         "20 bytes without a terminating zero"},
        {{"/t", "REG_BINARY", "/d", "312E32004142"}, "Tovani Ver 1.2", "bytes with a zero inside"},
        {{"/d", ""}, "Tovani Ver ", "an empty value"},
    };
    for (const Case& k : cases) {
        Reg({"delete", kKey, "/f"});
        if (!k.reg.empty()) {
            std::vector<std::string> args{"add", kKey, "/v", "Version"};
            args.insert(args.end(), k.reg.begin(), k.reg.end());
            args.push_back("/f");
            Reg(args);
        }
        HWND box = OpenBox();
        ASSERT_NE(box, nullptr) << "no about box: " << k.what;
        EXPECT_EQ(VersionLine(box), k.line) << k.what;
        if (strcmp(k.what, "19 characters") == 0) SaveScreenshot(CaptureScreen(), "kado_about_19");
        CloseBox(box);
    }
    // A key without the value.
    Reg({"add", kKey, "/v", "Other", "/d", "x", "/f"});
    HWND box = OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(VersionLine(box), "Tovani Ver ");
    CloseBox(box);
    ExitKado();
}

TEST_F(KadoAbout, OneBoxAtATimeAndTheTrayKeepsWorking) {
    Reg({"add", kKey, "/v", "Version", "/d", "2.5", "/f"});
    StartKado();
    HWND box = OpenBox();
    ASSERT_NE(box, nullptr);
    char caption[64] = {};
    ::GetWindowTextA(box, caption, sizeof caption);
    EXPECT_STREQ(caption, "About Tovani");
    EXPECT_EQ(VersionLine(box), "Tovani Ver 2.5");
    // Its owner, the frame, is hidden off-screen: the box opens in the middle of the work
    // area instead of in a corner.
    RECT r, work;
    ::GetWindowRect(box, &r);
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_LE(std::abs((r.left + r.right) - (work.left + work.right)), 1) << r.left << "," << r.top;
    EXPECT_LE(std::abs((r.top + r.bottom) - (work.top + work.bottom)), 1) << r.left << "," << r.top;
    ::PostMessageA(m_frame, WM_COMMAND, 57664, 0);
    ::PostMessageA(m_frame, WM_COMMAND, 57664, 0);
    // While the box is open the frame still reads the state when told to.
    size_t before = Refreshes();
    ::PostMessageA(m_frame, 0x8082, 0, 0);
    EXPECT_TRUE(WaitForRefreshes(before + 1));
    PumpFor(300);
    EXPECT_EQ(Boxes().size(), 1u) << "a second about box opened";
    CloseBox(box);
    // Closed, it opens again.
    box = OpenBox();
    ASSERT_NE(box, nullptr) << "the about box does not open a second time";
    CloseBox(box);
    ExitKado();
}

TEST_F(KadoAbout, TheSessionEndingWhileTheBoxIsOpenLeavesNoCrash) {
    StartKado();
    // The box open when the session ends, then closed; the session ending first, then the
    // box asked for.
    HWND box = OpenBox();
    ASSERT_NE(box, nullptr);
    ::SendMessageA(m_frame, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    CloseBox(box);
    SyncWithFrame();
    ::PostMessageA(m_frame, WM_COMMAND, 57664, 0);
    SyncWithFrame();
    for (HWND again : Boxes()) CloseBox(again);
    EXPECT_FALSE(m_kado->Exited()) << "the program ended";
    EXPECT_TRUE(m_kado->Exceptions().empty());
    ExitKado();
}
