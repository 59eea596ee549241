// KeyWaitBench [EC_DELAY_MS]: how long a key typed anywhere waits for the tray program's
// keyboard hook while that hook's thread is busy. Every 10 ms a key nothing acts on (F13)
// is injected and timed until a hook of this program's, behind Kado's in the chain, sees
// it (SendInput itself returns at once under Wine). Three spells: at rest (the floor: a plain key), while a refresh reads an EC
// whose every call takes EC_DELAY_MS (default 1500), and while the pop-up opens the help
// document on F1. For scale, the shell's own time to open that document is timed too, on
// this program's thread: what F1 used to keep the hook waiting.
#include <windows.h>
#include <shellapi.h>

#include <cstdlib>

#include "bench/BenchKado.h"
#include "bench/KadoPopupWindow.h"
#include "bench/KeyWatch.h"
#include "tests/support/Files.h"
#include "tests/support/Input.h"
#include "tests/support/TempDir.h"

namespace {

// Types F13 every 10 ms for ms and returns the longest wait.
double LongestKeyWait(KeyWatch& watch, double ms) {
    std::vector<double> waits;
    const double start = NowMs();
    while (NowMs() - start < ms) {
        waits.push_back(watch.Send(false));
        waits.push_back(watch.Send(true));
        Pump(10);
    }
    return Summarise(waits).high;
}

}  // namespace

int main(int argc, char** argv) {
    const int delayMs = argc > 1 ? atoi(argv[1]) : 1500;
    if (TrayProgramWindow()) {
        fprintf(stderr, "a tray program is already running; end it first\n");
        return 1;
    }
    TempDir dir;
    ::SetEnvironmentVariableA("HWQX_SIM_STATE", dir.File("state.txt").c_str());
    WriteFileText(dir.File("state.txt"), "1F\n");
    // A help document where the pop-up looks for it, so the shell has something to open.
    char programFiles[MAX_PATH] = {};
    ::GetEnvironmentVariableA("ProgramFiles", programFiles, sizeof programFiles);
    const std::string helpDir = std::string(programFiles) + "\\Vantor\\Tovani";
    const std::string help = helpDir + "\\tvHelp.mht";
    const bool ownHelp = ::GetFileAttributesA(help.c_str()) == INVALID_FILE_ATTRIBUTES;
    if (ownHelp) {
        ::CreateDirectoryA((std::string(programFiles) + "\\Vantor").c_str(), nullptr);
        ::CreateDirectoryA(helpDir.c_str(), nullptr);
        WriteFileText(help, "MIME-Version: 1.0\r\nContent-Type: text/html\r\n\r\n<p>help</p>\r\n");
    }

    double t0 = NowMs();
    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = "open";
    info.lpFile = help.c_str();
    info.nShow = SW_SHOWNORMAL;
    const BOOL opened = ::ShellExecuteExA(&info);
    const double shellMs = NowMs() - t0;

    KeyWatch watch;
    ::SetEnvironmentVariableA("HWQX_SIM_DELAY_MS", std::to_string(delayMs).c_str());
    PROCESS_INFORMATION kado = StartProgram(BinFile("Kado.exe"));
    for (int i = 0; i < 3000 && !TrayIconShown(); ++i) Pump(10);
    Pump(500);

    const double rest = LongestKeyWait(watch, 1000);
    TapScanKey(0x71, false);  // the refresh key: one EC read on the hook's thread
    const double slowRead = LongestKeyWait(watch, delayMs + 1000.0);

    TapScanKey(0x04, true);
    HWND popup = nullptr;
    for (int i = 0; i < 3000 && !(popup = KadoPopupWindow(kado.dwProcessId)); ++i) Pump(10);
    double duringHelp = -1;
    if (popup) {
        Pump(300);
        ::SetForegroundWindow(popup);
        TapVirtualKey(VK_F1);
        duringHelp = LongestKeyWait(watch, std::max(1000.0, shellMs + 500));
    }
    EndTrayProgram(kado.hProcess);
    if (ownHelp) {
        ::DeleteFileA(help.c_str());
        ::RemoveDirectoryA(helpDir.c_str());
        ::RemoveDirectoryA((std::string(programFiles) + "\\Vantor").c_str());
    }

    printf("longest wait of a key (F13 every 10 ms), ms:\n");
    printf("  at rest (a plain key)                         %8.1f\n", rest);
    printf("  while a refresh reads an EC taking %5d ms   %8.1f\n", delayMs, slowRead);
    if (popup) printf("  while the pop-up opens the help on F1         %8.1f\n", duringHelp);
    else printf("  the pop-up did not open\n");
    printf("the shell opening the help document on one thread: %.1f ms (%s)\n", shellMs,
           opened ? "opened" : "not opened");
    return popup ? 0 : 1;
}
