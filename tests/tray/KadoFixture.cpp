#include "tests/tray/KadoFixture.h"

#include <cstdlib>

#include "tests/support/Input.h"

const char kRefreshTrace[] = "[KADO] CMainFrame::GetCurrentStatus()";
const char kNoDeviceTrace[] = "[KADO] No Device!";

namespace {

struct FrameSearch {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK MatchFrame(HWND hWnd, LPARAM param) {
    auto* s = reinterpret_cast<FrameSearch*>(param);
    char cls[32] = {};
    ::GetClassNameA(hWnd, cls, sizeof cls);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    if (strcmp(cls, "ZentaraClass") != 0 || (s->pid && pid != s->pid)) return TRUE;
    s->found = hWnd;
    return FALSE;
}

const int kIcon = 16;

int Distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8)
        d += abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return d;
}

long Difference(const Pixels& a, const Pixels& b) {
    long d = 0;
    for (size_t i = 0; i < a.argb.size(); ++i) d += Distance(a.argb[i], b.argb[i]);
    return d;
}

// The right-most block of the taskbar that differs from the bar's own colour (its
// bottom-right pixel): the icon's right edge, its box centred in the bar's height.
bool LocateIcon(const Pixels& bar, RECT* where) {
    uint32_t background = bar.At(bar.width - 1, bar.height - 1);
    for (int x = bar.width - 1; x >= kIcon; --x) {
        for (int y = 0; y < bar.height; ++y) {
            if (Distance(bar.At(x, y), background) < 48) continue;
            int left = x - kIcon + 1, top = (bar.height - kIcon) / 2;
            *where = RECT{left, top, left + kIcon, top + kIcon};
            return true;
        }
    }
    return false;
}

}  // namespace

HWND FindFrame(DWORD pid) {
    FrameSearch s{pid, nullptr};
    ::EnumWindows(MatchFrame, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

HWND WaitForFrame(DWORD pid, DWORD timeoutMs) {
    DWORD end = ::GetTickCount() + timeoutMs;
    for (;;) {
        if (HWND hWnd = FindFrame(pid)) return hWnd;
        if (static_cast<LONG>(::GetTickCount() - end) > 0) return nullptr;
        ::Sleep(20);
    }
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

void KadoTest::TearDown() {
    if (m_kado && !m_kado->Exited()) {
        if (m_frame) ::PostMessageA(m_frame, WM_COMMAND, 57665, 0);
        if (!m_kado->WaitForExit(5000)) m_kado->Kill();
    }
    m_kado.reset();
}

void KadoTest::StartKado(const std::vector<std::string>& args) {
    m_kado = std::make_unique<TracedProcess>(BinDir() + "\\Kado.exe", args, Options());
    ASSERT_TRUE(m_kado->Started());
    m_frame = WaitForFrame(m_kado->ProcessId(), 10000);
    ASSERT_NE(m_frame, nullptr) << "Kado's window did not appear";
    // The window exists from the start of the frame's creation, but signals reach it only
    // once start-up has parked it off-screen and the message loop runs: a message sent
    // after the parking is answered from that loop.
    RECT r = {};
    for (int i = 0; i < 500 && r.left != -100; ++i) {
        ::GetWindowRect(m_frame, &r);
        if (r.left != -100) ::Sleep(10);
    }
    ASSERT_EQ(r.left, -100) << "Kado's start-up did not complete";
    DWORD_PTR ignored;
    ASSERT_TRUE(::SendMessageTimeoutA(m_frame, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored));
    // Under Wine, keys injected while the desktop is still putting up the first tray icon
    // can miss the hooks; a user's first key comes later than that.
    DWORD end = ::GetTickCount() + 3000;
    while (ShownTrayState() == 0 && static_cast<LONG>(::GetTickCount() - end) < 0) ::Sleep(20);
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
    ASSERT_TRUE(m_kado->WaitForExit(5000)) << "Kado did not end on E&xit";
    EXPECT_EQ(m_kado->ExitCode(), 0u);
}

RECT TaskbarRect() {
    RECT r = {};
    for (int i = 0; i < 50 && r.bottom - r.top <= kIcon; ++i) {
        ::GetWindowRect(::FindWindowA("Shell_TrayWnd", nullptr), &r);
        if (r.bottom - r.top <= kIcon) PumpFor(100);
    }
    return r;
}

UINT ShownTrayState(RECT* where, Pixels* shown) {
    RECT barRect = TaskbarRect();
    if (barRect.bottom - barRect.top <= kIcon) return 0;
    Pixels bar = CaptureScreen(&barRect);
    RECT icon;
    if (!LocateIcon(bar, &icon)) return 0;
    Pixels pixels;
    pixels.width = pixels.height = kIcon;
    for (int j = 0; j < kIcon; ++j)
        for (int i = 0; i < kIcon; ++i) pixels.argb.push_back(bar.At(icon.left + i, icon.top + j));
    uint32_t background = bar.At(bar.width - 1, bar.height - 1);
    UINT nearest = 0;
    long best = 0;
    for (UINT state = 143; state <= 148; ++state) {
        long d = Difference(pixels, RenderIcon(::GetModuleHandleA(nullptr), state, kIcon, background));
        if (nearest == 0 || d < best) nearest = state, best = d;
    }
    if (where) *where = RECT{barRect.left + icon.left, barRect.top + icon.top,
                             barRect.left + icon.right, barRect.top + icon.bottom};
    if (shown) *shown = pixels;
    return nearest;
}

UINT WaitForTrayState(UINT expected, DWORD timeoutMs) {
    DWORD end = ::GetTickCount() + timeoutMs;
    for (;;) {
        UINT state = ShownTrayState();
        if (state == expected || static_cast<LONG>(::GetTickCount() - end) > 0) return state;
        ::Sleep(50);
    }
}
