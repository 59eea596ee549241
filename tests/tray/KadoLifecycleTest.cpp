// Kado's life as a user meets it: one tray program per session, the close command, the
// menu's "E&xit", the Restart Manager's close, a frame that WM_CLOSE cannot end, and a
// missing radio library.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "core/EcLibrary.h"
#include "core/KadoContract.h"
#include "tests/support/Files.h"
#include "tests/support/Input.h"
#include "tests/support/ObjectDescriptors.h"
#include "tests/support/TempDir.h"
#include "tests/support/TrayStandIn.h"
#include "tests/support/WaitUntil.h"
#include "tests/tray/KadoFixture.h"

namespace {

// Written when the notify thread did not end in time at exit.
const char kNotifyThreadKept[] = "CKadoApp: the notify thread did not end; its objects are kept";

class KadoLifecycle : public KadoTest {
protected:
    // A second run of Kado with args, not traced; it must end at once with 0.
    void RunAgain(const std::vector<std::string>& args) {
        ProcessOptions o = Options();
        o.captureTraces = false;
        o.timeoutMs = 10000;
        ProcessResult r = RunProgram(BinDir() + "\\Kado.exe", args, o);
        EXPECT_FALSE(r.timedOut) << "Kado " << (args.empty() ? "" : args[0]) << " did not end";
        EXPECT_EQ(r.exitCode, 0u) << (args.empty() ? "" : args[0]);
    }
};

}  // namespace

TEST_F(KadoLifecycle, StartsWithOneReadAndTheStateIcon) {
    SetRegister(0x1D);
    StartKado();
    EXPECT_EQ(WaitForTrayState(147), 147u);
    EXPECT_EQ(Refreshes(), 1u);
    EXPECT_TRUE(::IsWindow(m_frame));
    EXPECT_FALSE(::IsWindowVisible(m_frame)) << "the frame must never show";
    // Parked off the top-left corner. (Wine keeps a captioned window at its minimum
    // tracking size where Windows applies the zero size.)
    RECT r;
    ::GetWindowRect(m_frame, &r);
    EXPECT_EQ(r.left, -100);
    EXPECT_EQ(r.top, -100);
    ExitKado();
}

TEST_F(KadoLifecycle, OneInstanceAndOnlyTheExactCloseWordEndsIt) {
    StartKado();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"close"}, {"/Close"}, {"-Close"}, {"CLOSE"}}) {
        RunAgain(args);
        EXPECT_FALSE(m_kado->Exited()) << "a second run ended the first";
        EXPECT_EQ(FindFrame(), m_frame) << "a second tray program is running";
    }
    // The first argument that is no flag counts; whatever follows is ignored.
    RunAgain({"/x", "Close", "more"});
    ASSERT_TRUE(m_kado->WaitForExit(5000)) << "Close did not end the tray program";
    EXPECT_EQ(m_kado->ExitCode(), 0u);
    EXPECT_EQ(FindFrame(), nullptr);
    EXPECT_EQ(WaitForTrayState(0), 0u) << "the icon outlived the program";
    EXPECT_TRUE(m_kado->Exceptions().empty());
}

TEST_F(KadoLifecycle, CloseWithNothingRunningEndsAtOnceAndStartsNothing) {
    // RunAgain saw it end, so whatever it would have started is up by now.
    RunAgain({"Close"});
    EXPECT_EQ(FindFrame(), nullptr);
    // Not the close command: a tray program starts.
    StartKado({"close"});
    EXPECT_EQ(WaitForTrayState(143), 143u);
    RunAgain({"Close"});
    ASSERT_TRUE(m_kado->WaitForExit(5000));
    EXPECT_EQ(m_kado->ExitCode(), 0u);
}

// The events other programs set: this logon session and SYSTEM may set them, whatever
// level the tray program runs at, and nothing more; the close run opens the close event
// with that one right.
TEST_F(KadoLifecycle, TheSignalEventsGrantSettingThemAndNothingMore) {
    const std::string logon = LogonSid();
    ASSERT_FALSE(logon.empty());
    StartKado();
    for (const char* name : {KADO_NOTIFY_EVENT, KADO_CLOSE_EVENT}) {
        HANDLE event = ::OpenEventA(READ_CONTROL, FALSE, name);
        ASSERT_NE(event, nullptr) << name;
        EXPECT_EQ(ObjectDacl(event), "D:P(A;;0x100002;;;" + logon + ")(A;;0x100002;;;SY)")
            << name;
        ::CloseHandle(event);
        ::SetLastError(0);
        EXPECT_EQ(::OpenEventA(EVENT_ALL_ACCESS, FALSE, name), nullptr) << name;
        EXPECT_EQ(::GetLastError(), DWORD(ERROR_ACCESS_DENIED)) << name;
    }
    RunAgain({"Close"});
    ASSERT_TRUE(m_kado->WaitForExit(5000)) << "Close did not end the tray program";
    EXPECT_EQ(m_kado->ExitCode(), 0u);
}

// A close run that finds the tray program's window but may not set its close event (as
// a lower level may not set a higher one's; here its DACL grants waiting only) ends with
// a status and a trace that say so.
TEST_F(KadoLifecycle, ACloseRunThatCannotSignalSaysSo) {
    TrayStandIn tray;
    ASSERT_NE(tray.m_hWnd, nullptr);
    HANDLE close = CreateWaitOnlyEvent(KADO_CLOSE_EVENT);
    ASSERT_NE(close, nullptr);
    ProcessOptions o = Options();
    o.timeoutMs = 10000;
    ProcessResult r = RunProgram(BinDir() + "\\Kado.exe", {"Close"}, o);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 3u);
    EXPECT_NE(std::find(r.traces.begin(), r.traces.end(),
                        "CKadoApp: the running tray program could not be told to end (error 5)"),
              r.traces.end())
        << ::testing::PrintToString(r.traces);
    EXPECT_EQ(::WaitForSingleObject(close, 0), DWORD(WAIT_TIMEOUT));
    ::CloseHandle(close);
}

TEST_F(KadoLifecycle, ExitFromTheMenuRemovesTheIconAndEndsWithZero) {
    StartKado();
    ASSERT_EQ(WaitForTrayState(143), 143u);
    ExitKado();
    EXPECT_EQ(WaitForTrayState(0), 0u) << "the icon outlived the program";
    // The notify thread was blocked in its wait when the program ended: woken, it ended
    // before what it waits on was released.
    EXPECT_EQ(m_kado->Count(kNotifyThreadKept), 0u);
    EXPECT_TRUE(m_kado->Exceptions().empty());
}

TEST_F(KadoLifecycle, ExitWhileNotificationsArriveEndsCleanly) {
    // The notify thread is woken by signals while the program releases what it waits on.
    for (int round = 0; round < 3; ++round) {
        StartKado();
        HANDLE notify = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, KADO_NOTIFY_EVENT);
        ASSERT_NE(notify, nullptr);
        ASSERT_TRUE(::PostMessageA(m_frame, WM_COMMAND, 57665, 0));
        for (int i = 0; i < 200 && !m_kado->Exited(); ++i) ::SetEvent(notify);
        ::CloseHandle(notify);
        ASSERT_TRUE(m_kado->WaitForExit(5000)) << "round " << round;
        EXPECT_EQ(m_kado->ExitCode(), 0u) << "round " << round;
        EXPECT_TRUE(m_kado->Exceptions().empty()) << "round " << round;
        EXPECT_EQ(m_kado->Count(kNotifyThreadKept), 0u) << "round " << round;
    }
}

TEST_F(KadoLifecycle, EndOfSessionReleasesAndALaterExitStillEndsCleanly) {
    StartKado();
    // The session's end runs the application's exit routine while the frame still exists.
    ::SendMessageA(m_frame, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_TRUE(::IsWindow(m_frame));
    ExitKado();
    EXPECT_TRUE(m_kado->Exceptions().empty());
}

// An installer's Restart Manager closes programs that hold its files, in every session,
// with the end-of-session messages and ENDSESSION_CLOSEAPP: Kado ends as on "E&xit".
TEST_F(KadoLifecycle, RestartManagerCloseEndsItCleanly) {
    StartKado();
    ASSERT_EQ(WaitForTrayState(143), 143u);
    EXPECT_NE(::SendMessageA(m_frame, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP), 0)
        << "Kado refused to close";
    ::SendMessageA(m_frame, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP);
    ASSERT_TRUE(m_kado->WaitForExit(5000)) << "Kado still runs after the Restart Manager's close";
    EXPECT_EQ(m_kado->ExitCode(), 0u);
    EXPECT_EQ(WaitForTrayState(0), 0u) << "the icon outlived the program";
    EXPECT_TRUE(m_kado->Exceptions().empty());
}

TEST_F(KadoLifecycle, ExitChosenInTheTrayMenu) {
    StartKado();
    RECT icon;
    ASSERT_EQ(WaitForTrayState(143), 143u);
    ASSERT_EQ(ShownTrayState(&icon), 143u);
    ClickAt((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2, true);
    HWND menu = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        menu = ::FindWindowA("#32768", nullptr);
        return menu && ::IsWindowVisible(menu);
    })) << "no menu after a right click on the icon";
    SaveScreenshot(CaptureScreen(), "kado_menu");
    PumpFor(200);
    // "E&xit" is the last item: the menu's bottom row. (Menu handles do not cross
    // processes under Wine, so the item is found by the window's geometry.)
    RECT r;
    ::GetWindowRect(menu, &r);
    ClickAt((r.left + r.right) / 2, r.bottom - 10);
    ASSERT_TRUE(m_kado->WaitForExit(5000)) << "choosing E&xit did not end the program";
    EXPECT_EQ(m_kado->ExitCode(), 0u);
    EXPECT_EQ(WaitForTrayState(0), 0u);
}

TEST_F(KadoLifecycle, CloseRequestsAreIgnored) {
    StartKado();
    ASSERT_EQ(WaitForTrayState(143), 143u);
    ::SendMessageA(m_frame, WM_CLOSE, 0, 0);
    ::SendMessageA(m_frame, WM_SYSCOMMAND, SC_CLOSE, 0);  // Alt+F4, the system menu
    // Ignored leaves nothing to wait for: once the handlers are done the program is given a
    // moment to end, as a close that was not ignored would make it.
    SyncWithFrame();
    EXPECT_FALSE(m_kado->WaitForExit(300)) << "a close request ended it";
    EXPECT_TRUE(::IsWindow(m_frame));
    EXPECT_EQ(ShownTrayState(), 143u);
    ExitKado();
}

TEST_F(KadoLifecycle, MissingRadioLibraryShowsTheBoxBeforeAnyIcon) {
    TempDir alone;
    ASSERT_TRUE(CopyFileTo(BinDir() + "\\Kado.exe", alone.File("Kado.exe")));
    m_kado = std::make_unique<TracedProcess>(alone.File("Kado.exe"), std::vector<std::string>{},
                                             Options());
    ASSERT_TRUE(m_kado->Started());
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        HWND w = nullptr;
        while ((w = ::FindWindowExA(nullptr, w, "#32770", nullptr))) {
            DWORD pid = 0;
            ::GetWindowThreadProcessId(w, &pid);
            if (pid == m_kado->ProcessId() && ::IsWindowVisible(w)) box = w;
        }
        return box != nullptr;
    })) << "no message box";
    char caption[64] = {}, text[64] = {};
    ::GetWindowTextA(box, caption, sizeof caption);
    ::GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    EXPECT_STREQ(caption, "Kado");
    EXPECT_STREQ(text, "HWQX.dll ERROR!");
    SaveScreenshot(CaptureScreen(), "kado_missing_library");
    EXPECT_EQ(ShownTrayState(), 0u) << "a tray icon exists before the library is bound";
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(m_kado->WaitForExit(5000));
    EXPECT_EQ(m_kado->ExitCode(), static_cast<DWORD>(EXIT_EC_LIBRARY));
    EXPECT_EQ(ShownTrayState(), 0u);
    EXPECT_EQ(m_kado->Count(kRefreshTrace), 0u);
}

TEST_F(KadoLifecycle, ACloseRequestDuringStartUpIsKeptUntilTheFrameIsUp) {
    // Every EC call waits, so the start-up's read holds the frame for a while between its
    // creation (when a close run finds it) and its hand-over to the notify thread. The wait
    // outlasts the start of the close run, which takes about two seconds under the
    // emulator that runs the 32-bit suite.
    m_kado = std::make_unique<TracedProcess>(BinDir() + "\\Kado.exe", std::vector<std::string>{},
                                             Options({{"HWQX_SIM_DELAY_MS", "5000"}}));
    ASSERT_TRUE(m_kado->Started());
    m_frame = WaitForFrame(m_kado->ProcessId(), 10000);
    ASSERT_NE(m_frame, nullptr);
    RunAgain({"Close"});
    EXPECT_FALSE(m_kado->Exited()) << "the close came after the start-up";
    ASSERT_TRUE(m_kado->WaitForExit(20000)) << "the close request was dropped";
    EXPECT_EQ(m_kado->ExitCode(), 0u);
    EXPECT_EQ(m_kado->Count("CKadoApp: close request kept until start-up is complete"), 1u);
    EXPECT_TRUE(m_kado->Exceptions().empty());
}

// A switch told while the start-up's read is under way: the frame reads the register again
// once it is up, or the icon would show the state from before the switch.
TEST_F(KadoLifecycle, ANotificationDuringStartUpIsReadOnceTheFrameIsUp) {
    m_kado = std::make_unique<TracedProcess>(BinDir() + "\\Kado.exe", std::vector<std::string>{},
                                             Options({{"HWQX_SIM_DELAY_MS", "3000"}}));
    ASSERT_TRUE(m_kado->Started());
    m_frame = WaitForFrame(m_kado->ProcessId(), 10000);
    ASSERT_NE(m_frame, nullptr);
    // The radios switch once the start-up's read is done, before the frame is up: at the
    // first trace after that read, while the program waits in it.
    std::atomic<bool> switched{false}, upAtSwitch{false};
    m_kado->Watch([&](const std::string&) {
        if (switched || Log().size() != 1) return;
        SetRegister(0x1D);
        upAtSwitch = WindowRect(m_frame).left == -100;
        switched = true;
    });
    // The notify event exists before the frame; its first read is waiting on the EC now.
    HANDLE notify = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, KADO_NOTIFY_EVENT);
    ASSERT_NE(notify, nullptr);
    ::SetEvent(notify);
    ::CloseHandle(notify);
    EXPECT_NE(WindowRect(m_frame).left, -100) << "the start-up was over before the notification";
    EXPECT_TRUE(WaitUntil([&] { return Log().size() >= 2; }, 20000))
        << "the notification made during start-up was dropped";
    m_kado->Watch({});
    ASSERT_TRUE(switched) << "no trace after the start-up's read";
    EXPECT_FALSE(upAtSwitch) << "the start-up was over before the switch";
    EXPECT_EQ(Log(), (std::vector<std::string>{"R BB 1F", "R BB 1D"}));
    EXPECT_EQ(WaitForTrayState(147), 147u) << "the icon shows the state from before the switch";
    ExitKado();
}
