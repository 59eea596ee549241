#include "tests/tray/KadoFixture.h"

#include <cstdlib>

#include "core/KadoContract.h"
#include "tests/support/Files.h"
#include "tests/support/Input.h"
#include "tests/support/WaitUntil.h"

const char kRefreshTrace[] = "[KADO] CMainFrame::GetCurrentStatus()";
const char kNoDeviceTrace[] = "[KADO] No Device!";

namespace {

// A top-level window of class cls: of process pid (of any process for 0), and visible
// unless any state will do.
struct WindowSearch {
    DWORD pid;
    const char* cls;
    bool visibleOnly;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND hWnd, LPARAM param) {
    auto* s = reinterpret_cast<WindowSearch*>(param);
    char cls[32] = {};
    ::GetClassNameA(hWnd, cls, sizeof cls);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    if (strcmp(cls, s->cls) != 0 || (s->pid && pid != s->pid) || (s->visibleOnly && !::IsWindowVisible(hWnd)))
        return TRUE;
    s->found = hWnd;
    return FALSE;
}

}  // namespace

HWND FindTopLevel(DWORD pid, const char* cls, bool visibleOnly) {
    WindowSearch s{pid, cls, visibleOnly, nullptr};
    ::EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

RECT WindowRect(HWND hWnd) {
    RECT r = {};
    ::GetWindowRect(hWnd, &r);
    return r;
}

POINT CentreOf(HWND hWnd) {
    const RECT r = WindowRect(hWnd);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

HWND FindFrame(DWORD pid) { return FindTopLevel(pid, KADO_WINDOW_CLASS, false); }

HWND WaitForFrame(DWORD pid, DWORD timeoutMs) {
    HWND hWnd = nullptr;
    WaitUntil([&] { return (hWnd = FindFrame(pid)) != nullptr; }, timeoutMs);
    return hWnd;
}

void EndStrayTrayPrograms() {
    for (int i = 0; i < 20; ++i) {
        HWND frame = FindFrame();
        if (!frame) return;
        DWORD pid = 0;
        ::GetWindowThreadProcessId(frame, &pid);
        HANDLE process = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
        if (process) {
            ::TerminateProcess(process, 255);
            ::WaitForSingleObject(process, 5000);
            ::CloseHandle(process);
        }
        ::Sleep(100);
    }
}

void KadoTest::SetUp() {
    EndStrayTrayPrograms();
    SetRegister(0x1F);
}

void KadoPointerTest::SetUp() {
    KadoTest::SetUp();
    MoveMouseTo(kRestingPointer.x, kRestingPointer.y);
}

void KadoTest::TearDown() {
    if (m_kado && !m_kado->Exited()) {
        if (m_frame) ::PostMessageA(m_frame, WM_COMMAND, 57665, 0);
        if (!m_kado->WaitForExit(5000)) m_kado->Kill();
    }
    m_kado.reset();
}

void KadoTest::StartKado(const std::vector<std::string>& args, const std::string& exe,
                         std::vector<std::pair<std::string, std::string>> env, const std::string& cwd) {
    ProcessOptions options = Options(std::move(env));
    options.cwd = cwd;
    m_kado = std::make_unique<TracedProcess>(exe.empty() ? BinDir() + "\\Kado.exe" : exe, args, options);
    ASSERT_TRUE(m_kado->Started());
    m_frame = WaitForFrame(m_kado->ProcessId(), 10000);
    ASSERT_NE(m_frame, nullptr) << "Kado's window did not appear";
    // The window exists from the start of the frame's creation, but signals reach it only
    // once start-up has parked it off-screen and the message loop runs: a message sent
    // after the parking is answered from that loop.
    RECT r = {};
    WaitUntil([&] { return ::GetWindowRect(m_frame, &r) && r.left == -100; }, 5000, 10);
    ASSERT_EQ(r.left, -100) << "Kado's start-up did not complete";
    DWORD_PTR ignored;
    ASSERT_TRUE(::SendMessageTimeoutA(m_frame, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored));
    // Under Wine, keys injected while the desktop is still putting up the first tray icon
    // can miss the hooks; a user's first key comes later than that.
    WaitUntil([] { return ShownTrayState() != 0; }, 10000);
    ASSERT_NE(ShownTrayState(), 0u) << "Kado shows no tray icon";
    PumpFor(100);
}

bool KadoTest::WaitForRefreshes(size_t n, DWORD timeoutMs) const {
    if (!m_kado->WaitForCount(kRefreshTrace, n, timeoutMs)) return false;
    // The test's register writes are not atomic: a read still under way could see half a
    // file. Once the frame answers, the read of that refresh is done.
    SyncWithFrame();
    return true;
}

void KadoTest::SyncWithFrame() const {
    DWORD_PTR ignored;
    ::SendMessageTimeoutA(m_frame, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
}

void KadoTest::ExitKado() {
    ASSERT_TRUE(::PostMessageA(m_frame, WM_COMMAND, 57665, 0));
    ASSERT_TRUE(m_kado->WaitForExit(15000)) << "Kado did not end on E&xit";
    EXPECT_EQ(m_kado->ExitCode(), 0u);
}

HWND FindPopup(DWORD pid) { return FindTopLevel(pid, "#32770", true); }

HWND KadoTest::Popup() const { return FindPopup(m_kado->ProcessId()); }

HWND KadoTest::WaitForPopup(DWORD timeoutMs) const {
    HWND popup = nullptr;
    // The wait pumps: while the pop-up opens, the tray program may send to this program's
    // windows (it joins the input of the program in front).
    WaitUntil([&] { return (popup = Popup()) != nullptr; }, timeoutMs, 10);
    return popup;
}

bool KadoTest::WaitForPopupGone(DWORD timeoutMs) const {
    return WaitUntil([this] { return Popup() == nullptr; }, timeoutMs, 10);
}

HWND KadoTest::OpenPopupByHotkey() {
    // A key typed while the hook is not (yet, or again) at the frame is lost; a refresh
    // key the frame answers shows that it is there.
    if (!WaitForHookAtFrame()) return nullptr;
    TapScanKey(0x04, true);
    HWND popup = WaitForPopup();
    // Shown, centred and painted once it answers: it shows itself during its set-up.
    DWORD_PTR ignored;
    if (popup) ::SendMessageTimeoutA(popup, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
    return popup;
}

bool KadoTest::WaitForHookAtFrame() {
    for (int attempt = 0; attempt < 20; ++attempt) {
        const size_t before = Refreshes();
        TapScanKey(0x71, false);
        if (WaitForRefreshes(before + 1, 250)) return true;
    }
    return false;
}
