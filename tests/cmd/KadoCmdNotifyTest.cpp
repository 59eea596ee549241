// KadoCmd's signal to a running tray program: the event is set only when a window of the
// tray program's class exists, after both radios have been handled.
#include <gtest/gtest.h>

#include "tests/support/SimFixture.h"

namespace {

class TrayStandIn {
public:
    TrayStandIn() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ZentaraClass";
        ::RegisterClassA(&wc);
        m_hWnd = ::CreateWindowA("ZentaraClass", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                 wc.hInstance, nullptr);
    }
    ~TrayStandIn() { ::DestroyWindow(m_hWnd); }
    HWND m_hWnd;
};

class KadoCmdNotify : public SimFixture {
protected:
    void SetUp() override {
        m_event = ::CreateEventA(nullptr, FALSE, FALSE, "ZentaraNotifyEvent");
        ASSERT_NE(m_event, nullptr);
    }
    void TearDown() override { ::CloseHandle(m_event); }
    bool Signalled() { return ::WaitForSingleObject(m_event, 0) == WAIT_OBJECT_0; }
    HANDLE m_event = nullptr;
};

}  // namespace

TEST_F(KadoCmdNotify, SwitchSignalsARunningTrayProgram) {
    TrayStandIn tray;
    ASSERT_NE(tray.m_hWnd, nullptr);
    struct Case {
        uint8_t reg;
        std::vector<std::string> args;
        bool signalled;
    } cases[] = {
        {0x1F, {"/set=10"}, true},
        {0x13, {"/set=11"}, true},  // devices missing: still signalled
        {0x0C, {"/set=00"}, true},
        {0x1F, {"/get"}, false},
        {0x1F, {"/?"}, false},
        {0x1F, {}, false},
    };
    for (const Case& k : cases) {
        SetRegister(k.reg);
        ProcessResult r = Run("KadoCmd.exe", k.args);
        EXPECT_EQ(r.exitCode, 0u);
        EXPECT_EQ(Signalled(), k.signalled) << (k.args.empty() ? "" : k.args[0]);
    }
}

TEST_F(KadoCmdNotify, NothingIsSignalledWithoutTheWindow) {
    SetRegister(0x1F);
    ProcessResult r = Run("KadoCmd.exe", {"/set=11"});
    EXPECT_EQ(r.exitCode, 0u);
    EXPECT_FALSE(Signalled());
}
