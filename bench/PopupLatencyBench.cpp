// PopupLatencyBench [RUNS [esc]]: the time from the radio hotkey's press (E0 04, by
// SendInput) to the pop-up being visible: Kado's visible top-level dialog ("#32770" of its
// process), with the EC in state 1F (the three-button pop-up), against PopupBaseline.exe,
// which shows a plain dialog of the same size on the same key through its own low-level
// hook.
//
// Both programs run side by side for the whole sitting and take turns; only the one whose
// turn it is has a keyboard hook. The baseline is armed and disarmed by a message; Kado's
// frame drops and reinstalls its hook on the session lock and unlock notifications, which
// are delivered to it here as the window messages the system sends. Each pop-up is closed
// with the refresh key (scan 0x71; with "esc", with Esc by virtual-key code), then a fixed
// pause lets the hook return to the frame (and the desktop settle) before the next turn.
// The runs spread widely, so both distributions are printed, not only their medians.
#include "bench/Baselines.h"
#include "bench/BenchKado.h"
#include "bench/KadoPopupWindow.h"
#include "core/KadoContract.h"
#include "tests/support/Input.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

const WORD SCAN_HOTKEY = 0x04, SCAN_REFRESH = 0x71;
const DWORD SETTLE_MS = 400;     // after arming, and after a pop-up has gone
const DWORD SHOWN_MS = 200;      // the pop-up stays up this long, as if looked at
const double TIMEOUT_MS = 3000;  // below the pop-ups' own 4 s

bool s_bCloseWithEsc = false;

// Handles this program's messages and waits about a millisecond: the tray program joins
// the input of the program in front while its pop-up opens, and may send to us.
void PumpBriefly() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
}

struct Contestant {
    const char* name;
    DWORD pid;
    HWND hwnd;  // the window that arms and disarms it
    bool kado;
};

void Arm(const Contestant& c, bool on) { ArmHook(c.hwnd, c.kado, on); }

// True when popup has the radio pop-up's size and, for Kado in state 1F, its three buttons.
bool LooksRight(const Contestant& c, HWND popup) {
    RECT r = {};
    ::GetWindowRect(popup, &r);
    bool right = r.right - r.left == POPUP_WIDTH && r.bottom - r.top == POPUP_HEIGHT;
    for (int id = 1001; c.kado && id <= 1003; ++id) right = right && ::IsWindowVisible(::GetDlgItem(popup, id));
    if (!right) fprintf(stderr, "%s: the pop-up is %ld x %ld, or lacks its buttons\n", c.name, r.right - r.left, r.bottom - r.top);
    return right;
}

// One press of the hotkey: milliseconds until the pop-up is visible, or -1. The other
// contestant must show nothing meanwhile.
double OneRun(const Contestant& c, const Contestant& other) {
    Arm(c, true);
    Pump(SETTLE_MS);
    if (KadoPopupWindow(c.pid)) {
        fprintf(stderr, "%s: a pop-up is already up\n", c.name);
        return -1;
    }
    const double t0 = NowMs();
    TapScanKey(SCAN_HOTKEY, true);
    double shown = -1;
    // A search of the desktop's windows asks the server about each of them: under the
    // 32-bit Wine one search took long enough to see a pop-up up to 20 ms after it showed.
    // The desktop is searched only until the dialog exists, hidden while it is set up;
    // from then on only that window's visibility is read.
    HWND dialog = nullptr;
    while (NowMs() - t0 < TIMEOUT_MS) {
        if (!dialog) dialog = KadoDialogWindow(c.pid);
        if (dialog && ::IsWindowVisible(dialog)) {
            shown = NowMs() - t0;
            break;
        }
        PumpBriefly();
    }
    Pump(SHOWN_MS);
    if (shown >= 0 && !LooksRight(c, KadoPopupWindow(c.pid))) shown = -1;
    if (KadoPopupWindow(other.pid)) {
        fprintf(stderr, "%s answered %s's hotkey too\n", other.name, c.name);
        shown = -1;
    }
    if (s_bCloseWithEsc) {
        // Dialogs read Esc by its virtual-key code, which a scan code alone leaves 0 here.
        TapVirtualKey(VK_ESCAPE);
    } else {
        TapScanKey(SCAN_REFRESH, false);
    }
    const double closing = NowMs();
    // Well before the pop-ups' own 4 s, so a key that did not close it is seen.
    while ((KadoPopupWindow(c.pid) || KadoPopupWindow(other.pid)) && NowMs() - closing < 2000) PumpBriefly();
    if (KadoPopupWindow(c.pid)) {
        fprintf(stderr, "%s: the pop-up did not close on %s\n", c.name, s_bCloseWithEsc ? "Esc" : "the refresh key");
        shown = -1;
    }
    Pump(SETTLE_MS);  // the hook back at Kado's frame
    Arm(c, false);
    return shown;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? atoi(argv[1]) : 30;
    s_bCloseWithEsc = argc > 2 && std::strcmp(argv[2], "esc") == 0;
    if (TrayProgramWindow() || ::FindWindowA(POPUP_BASELINE_CLASS, nullptr)) {
        fprintf(stderr, "a tray program or a baseline is already running; end it first\n");
        return 1;
    }
    HWND keeper = ::CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);

    SideBySide both = StartSideBySide("PopupBaseline.exe", POPUP_BASELINE_CLASS);
    Pump(500);
    const Contestant ours{"Kado", both.kado.dwProcessId, both.frame, true};
    const Contestant base{"baseline", both.baseline.dwProcessId, both.baseWnd, false};
    Arm(ours, false);

    std::vector<double> tOurs, tBase;
    int failed = 0;
    for (int i = -2; i < runs; ++i) {  // two pairs to warm both
        // The order swaps each pair, so neither always follows the other.
        const Contestant* order[2] = {&ours, &base};
        if (i % 2) std::swap(order[0], order[1]);
        for (const Contestant* c : order) {
            const double t = OneRun(*c, c->kado ? base : ours);
            if (t < 0) {
                ++failed;
                continue;
            }
            if (i >= 0) (c->kado ? tOurs : tBase).push_back(t);
        }
    }

    EndSideBySide(both);
    ::DestroyWindow(keeper);
    if (tOurs.empty() || tBase.empty()) {
        fprintf(stderr, "no complete runs\n");
        return 1;
    }
    const Figures o = Summarise(tOurs), b = Summarise(tBase);
    printf("runs: %zu Kado, %zu baseline, alternating (%d failed)\n", tOurs.size(), tBase.size(), failed);
    printf("hotkey to pop-up visible, ms (baseline: a plain dialog of the same size)\n");
    printf("%-9s %7s %7s %7s %7s %7s %7s %7s\n", "", "min", "p10", "p25", "median", "p75", "p90", "max");
    PrintDistribution("baseline", b);
    PrintDistribution("Kado", o);
    printf("ratio of medians (Kado / baseline): %.2f\n", o.median / b.median);
    PrintRow("hotkey to pop-up visible (state 1F)", o.median, b.median, "ms", "<= 1.3");
    return failed ? 2 : 0;
}
