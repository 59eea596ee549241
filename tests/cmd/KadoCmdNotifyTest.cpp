// KadoCmd's signal to a running tray program: the event is set only when a window of the
// tray program's class exists, after both radios have been handled.
#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "core/KadoContract.h"
#include "core/ObjectSecurity.h"
#include "tests/support/Files.h"
#include "tests/support/ObjectDescriptors.h"
#include "tests/support/SimFixture.h"
#include "tests/support/TrayStandIn.h"
#include "tests/support/WaitUntil.h"

namespace {

// Watches the event on a thread of its own and reads the state file the moment it is
// set: a signal sent before the writes finds the register as it was.
class SignalWitness {
public:
    SignalWitness(HANDLE event, const std::string& stateFile)
        : m_hStop(::CreateEventA(nullptr, TRUE, FALSE, nullptr)), m_thread([this, event, stateFile] {
              const HANDLE both[2] = {event, m_hStop};
              if (::WaitForMultipleObjects(2, both, FALSE, INFINITE) != WAIT_OBJECT_0) return;
              m_state = ReadFileText(stateFile);
              m_bSignalled = true;
          }) {}
    ~SignalWitness() { Stop(); }
    SignalWitness(const SignalWitness&) = delete;
    SignalWitness& operator=(const SignalWitness&) = delete;

    // Stops watching (a signal already given still counts); true when the event was set,
    // with the state file's text at that moment in *state.
    bool Stop(std::string* state = nullptr) {
        if (m_thread.joinable()) {
            ::SetEvent(m_hStop);
            m_thread.join();
            ::CloseHandle(m_hStop);
        }
        if (state) *state = m_state;
        return m_bSignalled;
    }

private:
    HANDLE m_hStop;
    bool m_bSignalled = false;
    std::string m_state;
    std::thread m_thread;
};

class KadoCmdNotify : public SimFixture {
protected:
    void SetUp() override {
        m_event = ::CreateEventA(nullptr, FALSE, FALSE, KADO_NOTIFY_EVENT);
        ASSERT_NE(m_event, nullptr);
    }
    void TearDown() override { ::CloseHandle(m_event); }
    HANDLE m_event = nullptr;
};

}  // namespace

TEST_F(KadoCmdNotify, SwitchSignalsARunningTrayProgramAfterItsWrites) {
    TrayStandIn tray;
    ASSERT_NE(tray.m_hWnd, nullptr);
    struct Case {
        uint8_t reg;
        std::vector<std::string> args;
        bool signalled;
    } cases[] = {
        {0x1F, {"/set=10"}, true},
        {0x1C, {"/set=01"}, true},
        {0x13, {"/set=11"}, true},  // devices missing: still signalled
        {0x0C, {"/set=00"}, true},
        {0x1F, {"/get"}, false},
        {0x1F, {"/?"}, false},
        {0x1F, {}, false},
    };
    for (const Case& k : cases) {
        SetRegister(k.reg);
        SignalWitness witness(m_event, m_state);
        // Every EC call waits a while first, so the writes come well after any early signal.
        ProcessResult r = Run("KadoCmd.exe", k.args, {{"HWQX_SIM_DELAY_MS", "50"}});
        EXPECT_EQ(r.exitCode, 0u);
        std::string atSignal;
        const std::string what = k.args.empty() ? "" : k.args[0];
        EXPECT_EQ(witness.Stop(&atSignal), k.signalled) << what;
        if (k.signalled) {
            char last[4];
            snprintf(last, sizeof last, "%02X\n", Register());
            EXPECT_EQ(atSignal, last) << what << ": signalled before the last write";
        }
    }
}

TEST_F(KadoCmdNotify, NothingIsSignalledWithoutTheWindow) {
    SetRegister(0x1F);
    SignalWitness witness(m_event, m_state);
    ProcessResult r = Run("KadoCmd.exe", {"/set=11"});
    EXPECT_EQ(r.exitCode, 0u);
    EXPECT_FALSE(witness.Stop());
}

namespace {

bool HasModule(DWORD pid, const char* name) {
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    MODULEENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = ::Module32First(snapshot, &entry); more && !found;
         more = ::Module32Next(snapshot, &entry))
        found = _stricmp(entry.szModule, name) == 0;
    ::CloseHandle(snapshot);
    return found;
}

bool HasWrite(const std::vector<std::string>& log) {
    return std::any_of(log.begin(), log.end(), [](const std::string& line) { return line[0] == 'W'; });
}

}  // namespace

// Ctrl+C typed into KadoCmd's console. Once the switch has begun it is finished whole (both
// writes, both lines, the signal) and the program ends as after any switch; before that the
// program ends at once with the status Windows' own handler gives.
TEST_F(KadoCmdNotify, CtrlCLetsASwitchThatHasBegunFinish) {
    TrayStandIn tray;
    ASSERT_NE(tray.m_hWnd, nullptr);
    struct Case {
        const char* when;
        bool begun;
        const char* delayMs;  // before every EC call, so that Ctrl+C lands where it should
    } cases[] = {
        {"between the Wireless write and the Bluetooth cycle", true, "1000"},
        {"during the first read", false, "3000"},
    };
    for (const Case& k : cases) {
        SetRegister(0x1C);
        ::DeleteFileA(m_log.c_str());
        ::WaitForSingleObject(m_event, 0);
        ProcessOptions o = Options({{"HWQX_SIM_DELAY_MS", k.delayMs}});
        o.captureTraces = false;
        o.creationFlags = CREATE_NEW_CONSOLE;
        RunningProcess cmd(BinDir() + "\\KadoCmd.exe", {"/set=11"}, o);
        ASSERT_TRUE(cmd.Started());
        // The library is bound after the handler is installed and before the first read.
        ASSERT_TRUE(WaitUntil([&] {
            return k.begun ? HasWrite(Log()) : HasModule(cmd.ProcessId(), "HWQX.dll");
        }, 15000, 10)) << k.when;
        ProcessResult c = RunProgram(BinDir() + "\\ConsoleCtrlC.exe", {std::to_string(cmd.ProcessId())});
        ASSERT_EQ(c.exitCode, 0u) << c.err;
        ProcessResult r = cmd.Wait();
        EXPECT_FALSE(r.timedOut) << k.when;
        if (k.begun) {
            EXPECT_EQ(r.exitCode, 0u) << k.when;
            EXPECT_EQ(r.out, "Enable Wireless feature.\r\nEnable Bluetooth feature.\r\n") << k.when;
            EXPECT_EQ(Register(), 0x1F) << k.when;
            EXPECT_EQ(::WaitForSingleObject(m_event, 0), static_cast<DWORD>(WAIT_OBJECT_0))
                << k.when << ": the tray program was not told";
        } else {
            EXPECT_EQ(r.exitCode, static_cast<DWORD>(STATUS_CONTROL_C_EXIT)) << k.when;
            EXPECT_EQ(r.out, "") << k.when;
            EXPECT_EQ(Register(), 0x1C) << k.when;
            EXPECT_FALSE(HasWrite(Log())) << k.when;
            EXPECT_EQ(::WaitForSingleObject(m_event, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << k.when;
        }
    }
}

namespace {

class KadoCmdNotifyRights : public SimFixture {};

}  // namespace

// The tray program's event grants setting it and nothing more: KadoCmd opens it with that
// one right. One it cannot set (the event of a program at a higher level refuses a lower
// one so; here its DACL grants waiting only) is told on standard error, and the switch,
// which was made, keeps its exit status.
TEST_F(KadoCmdNotifyRights, ATrayProgramThatCannotBeSignalledIsTold) {
    TrayStandIn tray;
    ASSERT_NE(tray.m_hWnd, nullptr);
    NamedObjectSecurity traySecurity(ObjectAudience::LogonSession, SIGNAL_EVENT_RIGHTS);
    PSECURITY_DESCRIPTOR waitOnly = DescriptorFromSddl("D:P(A;;0x100000;;;WD)");
    ASSERT_NE(waitOnly, nullptr);
    SECURITY_ATTRIBUTES waitOnlyAttributes = {sizeof waitOnlyAttributes, waitOnly, FALSE};
    struct Case {
        const char* what;
        SECURITY_ATTRIBUTES* security;  // no event at all when null
        bool signalled;
        std::vector<std::string> err;
    } cases[] = {
        {"the tray program's event", traySecurity.Attributes(), true, {}},
        {"an event that grants waiting only", &waitOnlyAttributes, false,
         {"KadoCmd: the running Kado could not be told to show the new radio state "
          "(error 5)."}},
        {"no event", nullptr, false,
         {"KadoCmd: the running Kado could not be told to show the new radio state "
          "(error 2)."}},
    };
    for (const Case& k : cases) {
        SetRegister(0x1F);
        HANDLE event =
            k.security ? ::CreateEventA(k.security, FALSE, FALSE, KADO_NOTIFY_EVENT) : nullptr;
        ASSERT_EQ(event != nullptr, k.security != nullptr) << k.what;
        ProcessResult r = Run("KadoCmd.exe", {"/set=10"});
        EXPECT_EQ(r.exitCode, 0u) << k.what;
        EXPECT_EQ(SplitLines(r.out),
                  (std::vector<std::string>{"Enable Wireless feature.", "Disable Bluetooth device."}))
            << k.what;
        EXPECT_EQ(SplitLines(r.err), k.err) << k.what;
        if (event) {
            EXPECT_EQ(::WaitForSingleObject(event, 0) == WAIT_OBJECT_0, k.signalled) << k.what;
            ::CloseHandle(event);
        }
        EXPECT_EQ(Register(), 0x1D) << k.what;
    }
    ::LocalFree(waitOnly);
}
