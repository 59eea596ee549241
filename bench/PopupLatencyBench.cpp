// PopupLatencyBench [RUNS [esc]]: the time from the radio hotkey's press (E0 04, by
// SendInput) to the pop-up being visible: Kado's visible top-level dialog ("#32770" of its
// process), with the EC in state 1F (the three-button pop-up), against two baselines that
// show a dialog of the same size on the same key through their own low-level hooks:
// PopupBaseline.exe, a plain dialog made at the key, and PopupSkinBaseline.exe, the
// pop-up's own picture (background, window region, three image buttons, a tooltip) made
// ready at its start and only shown at the key: the floor for the same picture.
//
// The three programs run side by side for the whole sitting and take turns, every order
// of the three in turn; only the one whose turn it is has a keyboard hook. The baselines
// are armed and disarmed by a message; Kado's frame drops and reinstalls its hook on the
// session lock and unlock notifications, which are delivered to it here as the window
// messages the system sends. Each pop-up is closed
// with the refresh key (scan 0x71; with "esc", with Esc by virtual-key code), then a fixed
// pause lets the hook return to the frame (and the desktop settle) before the next turn.
// The runs spread widely, so the distributions are printed, and the ratios of the medians
// and of the 90th percentiles.
#include "bench/Baselines.h"
#include "bench/BenchKado.h"
#include "bench/KadoPopupWindow.h"
#include "core/KadoContract.h"
#include "tests/support/Input.h"

#include <cstdlib>
#include <cstring>
#include <vector>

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
    bool buttons;  // shows the three buttons, ids 1001 to 1003
};
using Field = const Contestant* [3];

void Arm(const Contestant& c, bool on) { ArmHook(c.hwnd, c.kado, on); }

// True when popup has the radio pop-up's size and, for Kado in state 1F and the picture's
// baseline, its three buttons.
bool LooksRight(const Contestant& c, HWND popup) {
    RECT r = {};
    ::GetWindowRect(popup, &r);
    bool right = r.right - r.left == POPUP_WIDTH && r.bottom - r.top == POPUP_HEIGHT;
    for (int id = 1001; c.buttons && id <= 1003; ++id) right = right && ::IsWindowVisible(::GetDlgItem(popup, id));
    if (!right) fprintf(stderr, "%s: the pop-up is %ld x %ld, or lacks its buttons\n", c.name, r.right - r.left, r.bottom - r.top);
    return right;
}

// A visible pop-up of any contestant but c, or null.
const Contestant* OtherShowing(const Contestant& c, const Field& all) {
    for (const Contestant* other : all)
        if (other != &c && KadoPopupWindow(other->pid)) return other;
    return nullptr;
}

// One press of the hotkey: milliseconds until the pop-up is visible, or -1. The other
// contestants must show nothing meanwhile.
double OneRun(const Contestant& c, const Field& all) {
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
    if (const Contestant* other = OtherShowing(c, all)) {
        fprintf(stderr, "%s answered %s's hotkey too\n", other->name, c.name);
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
    while ((KadoPopupWindow(c.pid) || OtherShowing(c, all)) && NowMs() - closing < 2000) PumpBriefly();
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
    if (TrayProgramWindow() || ::FindWindowA(POPUP_BASELINE_CLASS, nullptr) ||
        ::FindWindowA(POPUP_SKIN_BASELINE_CLASS, nullptr)) {
        fprintf(stderr, "a tray program or a baseline is already running; end it first\n");
        return 1;
    }
    HWND keeper = ::CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);

    SideBySide both = StartSideBySide("PopupBaseline.exe", POPUP_BASELINE_CLASS);
    const PROCESS_INFORMATION skinned = StartProgram(BinFile("PopupSkinBaseline.exe"));
    const HWND skinWnd = WaitForWindow(POPUP_SKIN_BASELINE_CLASS, 10000);
    if (!skinWnd) {
        fprintf(stderr, "the picture's baseline did not start\n");
        ::TerminateProcess(skinned.hProcess, 1);
        EndSideBySide(both);
        return 1;
    }
    Pump(500);
    const Contestant ours{"Kado", both.kado.dwProcessId, both.frame, true, true};
    const Contestant plain{"plain", both.baseline.dwProcessId, both.baseWnd, false, false};
    const Contestant picture{"picture", skinned.dwProcessId, skinWnd, false, true};
    const Field all = {&ours, &plain, &picture};
    Arm(ours, false);

    // Every order of the three in turn, so that none always follows another.
    static const int ORDERS[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {2, 1, 0}, {1, 0, 2}};
    std::vector<double> times[3];
    int failed = 0;
    for (int i = -2; i < runs; ++i) {  // two rounds to warm all three
        for (int k : ORDERS[(i + 6) % 6]) {
            const double t = OneRun(*all[k], all);
            if (t < 0) {
                ++failed;
                continue;
            }
            if (i >= 0) times[k].push_back(t);
        }
    }

    EndBaseline(skinWnd, skinned.hProcess);
    EndSideBySide(both);
    ::DestroyWindow(keeper);
    if (times[0].empty() || times[1].empty() || times[2].empty()) {
        fprintf(stderr, "no complete runs\n");
        return 1;
    }
    const Figures o = Summarise(times[0]), b = Summarise(times[1]), p = Summarise(times[2]);
    printf("runs: %zu Kado, %zu plain, %zu picture, alternating (%d failed)\n", times[0].size(), times[1].size(),
           times[2].size(), failed);
    printf("hotkey to pop-up visible, ms (plain: a plain dialog of the same size made at the key;\n"
           "picture: the pop-up's background, region, buttons and tooltip made at start, shown at the key)\n");
    printf("%-9s %7s %7s %7s %7s %7s %7s %7s\n", "", "min", "p10", "p25", "median", "p75", "p90", "max");
    PrintDistribution("plain", b);
    PrintDistribution("picture", p);
    PrintDistribution("Kado", o);
    printf("Kado / plain dialog:  median %.2f, p90 %.2f\n", o.median / b.median, o.p90 / b.p90);
    printf("Kado / same picture:  median %.2f, p90 %.2f\n", o.median / p.median, o.p90 / p.p90);
    PrintRow("hotkey to pop-up visible (state 1F)", o.median, b.median, "ms", "<= 1.3");
    PrintRow("hotkey to pop-up visible (state 1F) / same picture made ready at start", o.median, p.median, "ms",
             "<= 1.2");
    return failed ? 2 : 0;
}
