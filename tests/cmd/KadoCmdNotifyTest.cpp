// KadoCmd's signal to a running tray program: the event is set only when a window of the
// tray program's class exists, after both radios have been handled.
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "core/KadoContract.h"
#include "core/ObjectSecurity.h"
#include "tests/support/Files.h"
#include "tests/support/ObjectDescriptors.h"
#include "tests/support/SimFixture.h"
#include "tests/support/TrayStandIn.h"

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
