#include "cmd/ZNTCmdEngine.h"

#include <cstdio>

#include "cmd/CommandLine.h"
#include "cmd/SwitchInterruptGuard.h"
#include "core/EcLibrary.h"
#include "core/KadoContract.h"
#include "core/NamedSignal.h"
#include "framework/Trace.h"

static bool IsOnCharacter(const CString& s) { return s == "1"; }

// Standard output keeps the lines a script may parse, exactly as they always were; what
// went wrong goes to standard error, and the exit status tells a script that it did.
static void ReportUnreadState() {
    fputs("KadoCmd: the radio state could not be read from the EC; the lines printed do not "
          "show the radios.\n",
          stderr);
}

// Says on standard error how a switch of one radio failed, and when it was made without
// the radio cycle lock; nothing when it was done under the lock.
static void ReportSwitch(const char* radio, bool on, const SystemController& controller) {
    const char* way = on ? "on" : "off";
    if (controller.LastLock() == LOCK_REFUSED)
        fprintf(stderr, "KadoCmd: switching %s %s went ahead without the radio cycle lock: "
                "it was refused (error %lu).\n", radio, way,
                static_cast<unsigned long>(controller.LastLockError()));
    else if (controller.LastLock() == LOCK_TIMED_OUT)
        fprintf(stderr, "KadoCmd: switching %s %s went ahead without the radio cycle lock: "
                "another program held it too long.\n", radio, way);
    if (const char* why = SwitchFailureText(controller.LastSwitch()))
        fprintf(stderr, "KadoCmd: switching %s %s %s.\n", radio, way, why);
}

BOOL ZNTCmdEngine::LoadEcLibrary() { return BindEcLibrary(&m_hRadioLibrary); }

void ZNTCmdEngine::ProcessCommandLine(CString line) {
    m_bSkipDetect = false;
    LoadEcLibrary();
    CommandRequest request = ParseCommand(line);
    m_bSkipDetect = request.skipDetect;
    switch (request.kind) {
        case CommandKind::Set:
            SetRadios(CString(request.bluetooth), CString(request.wireless));
            break;
        case CommandKind::Get:
            QueryStatus();
            break;
        case CommandKind::Usage:
            ShowUsage();
            break;
        case CommandKind::None:
            break;
    }
    FreeEcLibrary(m_hRadioLibrary);
}

BOOL ZNTCmdEngine::SetRadios(CString bluetooth, CString wireless) {
    Trace("bluetooth=%s, wireless=%s", static_cast<const char*>(bluetooth),
          static_cast<const char*>(wireless));
    m_controller.ReadStatus();
    if (m_controller.ReadFailed()) ReportUnreadState();
    // From here a console interrupt waits for both cycles, their lines and the notification.
    SwitchInterruptGuard guard;

    if (m_controller.IsWirelessPresent() == 1 || m_bSkipDetect) {
        if (IsOnCharacter(wireless)) {
            ::OutputDebugStringA("wireless == DEVICEOPENED");
            m_controller.SetWireless(TRUE);
            fputs("Enable Wireless feature.\n", stdout);
        } else {
            m_controller.SetWireless(FALSE);
            ::OutputDebugStringA("Disable Wireless device.\n");
            fputs("Disable Wireless device.\n", stdout);
        }
        ReportSwitch("Wireless", IsOnCharacter(wireless), m_controller);
    } else {
        fputs("Cannot find Wireless device.\n", stdout);
    }

    // Decided on the status cached by the read above or by the one inside SetWireless.
    if (m_controller.IsBluetoothPresent() == 1 || m_bSkipDetect) {
        if (IsOnCharacter(bluetooth)) {
            m_controller.SetBluetooth(TRUE);
            fputs("Enable Bluetooth feature.\n", stdout);
        } else {
            m_controller.SetBluetooth(FALSE);
            fputs("Disable Bluetooth device.\n", stdout);
        }
        ReportSwitch("Bluetooth", IsOnCharacter(bluetooth), m_controller);
    } else {
        fputs("Cannot find Bluetooth device.\n", stdout);
    }

    NotifyTrayProgram();
    return TRUE;
}

int ZNTCmdEngine::ExitStatus() const {
    if (m_controller.FailedWrites()) return EXIT_EC_WRITE_FAILED;
    return m_controller.FailedReads() ? EXIT_EC_READ_FAILED : 0;
}

// Opened with the one right that setting it takes: the tray program's event grants no
// more, whatever the level the tray program runs at. The switch itself is done, so a
// refusal changes no exit status.
void ZNTCmdEngine::NotifyTrayProgram() {
    if (!::FindWindowA(KADO_WINDOW_CLASS, nullptr)) return;
    if (const DWORD error = SetNamedEvent(KADO_NOTIFY_EVENT))
        fprintf(stderr, "KadoCmd: the running Kado could not be told to show the new radio "
                "state (error %lu).\n", static_cast<unsigned long>(error));
}

namespace {

// The four report lines of one radio.
struct StatusTexts {
    const char* missing;
    const char* killSwitchOff;
    const char* on;
    const char* off;
};

const StatusTexts kWirelessTexts = {"Cannot find Wireless device.\n", "Kill Switch turns off.\n",
                                    "Wireless feature is On.\n", "Wireless feature is Off.\n"};
const StatusTexts kBluetoothTexts = {"Cannot find Bluetooth device.\n",
                                     "You need to turn Kill Switch on.\n",
                                     "Bluetooth feature is On.\n", "Bluetooth feature is Off.\n"};

const char* StatusLine(bool reported, bool killSwitchOn, bool on, const StatusTexts& texts) {
    if (!reported) return texts.missing;
    if (!killSwitchOn) return texts.killSwitchOff;
    return on ? texts.on : texts.off;
}

}  // namespace

BOOL ZNTCmdEngine::QueryStatus() {
    m_controller.ReadStatus();
    if (m_controller.ReadFailed()) ReportUnreadState();
    const bool killSwitchOn = m_controller.IsKillSwitchOn() == 1;
    fputs(StatusLine(m_controller.IsWirelessPresent() == 1 || m_bSkipDetect, killSwitchOn,
                     m_controller.IsWirelessOn() == 1, kWirelessTexts),
          stdout);
    fputs(StatusLine(m_controller.IsBluetoothPresent() == 1 || m_bSkipDetect, killSwitchOn,
                     m_controller.IsBluetoothOn() == 1, kBluetoothTexts),
          stdout);
    return TRUE;
}

void ZNTCmdEngine::ShowUsage() {
    static const char* const kPieces[] = {
        "\n",
        "Zentara.exe\n",
        "\t/set=00\n", "\tDisable Wireless & Bluetooth", "\n",
        "\t/set=01\n", "\tEnable Bluetooth only", "\n",
        "\t/set=10\n", "\tEnable Wireless only", "\n",
        "\t/set=11\n", "\tEnable Wireless & Bluetooth", "\n",
        "\t/get\n", "\tQuery Wireless & Bluetooth current status", "\n",
        "\t/skip\n", "\tDon't detect Wireless & Bluetooth hardware device", "\n",
    };
    for (const char* piece : kPieces) fputs(piece, stdout);
}
