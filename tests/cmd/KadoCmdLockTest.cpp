// The radio cycle lock as KadoCmd takes it: one machine-wide mutex with its own descriptor,
// taken at once from a holder that ended holding it, and gone without, on standard error,
// when it is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/KadoContract.h"
#include "core/Ownership.h"
#include "tests/support/Files.h"
#include "tests/support/ObjectDescriptors.h"
#include "tests/support/SimFixture.h"
#include "tests/support/TracedProcess.h"
#include "tests/support/WaitUntil.h"

namespace {

class KadoCmdLock : public SimFixture {
protected:
    // Starts KadoCmd with the arguments, every EC call delayed by delayMs, and waits until
    // it holds the radio cycle lock; the handle returned (null after 10 s) keeps the mutex.
    HANDLE StartHolding(std::unique_ptr<TracedProcess>& program, const std::string& args,
                        const char* delayMs) {
        program = std::make_unique<TracedProcess>(BinDir() + "\\KadoCmd.exe",
                                                  std::vector<std::string>{args},
                                                  Options({{"HWQX_SIM_DELAY_MS", delayMs}}));
        HANDLE lock = nullptr;
        const bool held = WaitUntil([&] {
            if (!lock) lock = ::OpenMutexA(READ_CONTROL | SYNCHRONIZE, FALSE, RADIO_CYCLE_LOCK_NAME);
            if (!lock) return false;
            // Created but not yet taken: taken here for a moment, and given back.
            const DWORD wait = ::WaitForSingleObject(lock, 0);
            if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED) ::ReleaseMutex(lock);
            return wait == WAIT_TIMEOUT;
        }, 10000);
        if (!held && lock) {
            ::CloseHandle(lock);
            lock = nullptr;
        }
        return lock;
    }
};

bool HasTrace(const ProcessResult& r, const std::string& text) {
    return std::find(r.traces.begin(), r.traces.end(), text) != r.traces.end();
}

}  // namespace

TEST_F(KadoCmdLock, TheLockIsMachineWideAndAnyUserMayTakeIt) {
    SetRegister(0x1F);
    std::unique_ptr<TracedProcess> slow;
    UniqueHandle lock(StartHolding(slow, "/set=10", "800"));
    ASSERT_TRUE(lock) << "no " << RADIO_CYCLE_LOCK_NAME << " while the switch ran";
    EXPECT_EQ(std::string(RADIO_CYCLE_LOCK_NAME), "Global\\ZentaraRadioLock");
    // Authenticated users and SYSTEM, to wait on it and release it, and nobody else.
    EXPECT_EQ(ObjectDacl(lock.get()), "D:P(A;;0x100001;;;AU)(A;;0x100001;;;SY)");
    ::SetLastError(0);
    EXPECT_EQ(::OpenMutexA(SYNCHRONIZE, FALSE, "ZentaraRadioLock"), nullptr)
        << "the lock is in the session's namespace";
    EXPECT_EQ(::GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    ASSERT_TRUE(slow->WaitForExit(30000));
    EXPECT_EQ(slow->ExitCode(), 0u);
    EXPECT_EQ(Register(), 0x1D);
}

// A KadoCmd ended in the middle of a switch (Ctrl+C, a task ended) leaves the mutex
// abandoned: the next switch takes it at once instead of waiting out the bound.
TEST_F(KadoCmdLock, ALockAbandonedByAnEndedHolderIsTakenAtOnce) {
    SetRegister(0x1C);
    std::unique_ptr<TracedProcess> holder;
    UniqueHandle lock(StartHolding(holder, "/set=11", "3000"));
    ASSERT_TRUE(lock);
    holder->Kill();
    ASSERT_TRUE(holder->WaitForExit(10000));

    ProcessResult r = Run("KadoCmd.exe", {"/set=01"});
    EXPECT_EQ(r.exitCode, 0u);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(HasTrace(r, "SystemController: radio cycle lock taken over from a holder that "
                            "ended holding it"))
        << ::testing::PrintToString(r.traces);
    EXPECT_FALSE(HasTrace(r, "SystemController: radio cycle lock not taken: held by another program"));
    EXPECT_EQ(Register() & 0x03, 0x02);
}

// Whoever takes the name first decides its descriptor. One that refuses KadoCmd's open
// cannot stop the switch, but KadoCmd says it went ahead unlocked.
TEST_F(KadoCmdLock, ARefusedLockIsToldAndTheSwitchStillMade) {
    SetRegister(0x1F);
    PSECURITY_DESCRIPTOR waitOnly = DescriptorFromSddl("D:P(A;;0x100000;;;WD)");
    ASSERT_NE(waitOnly, nullptr);
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, waitOnly, FALSE};
    UniqueHandle squatter(::CreateMutexA(&attributes, FALSE, RADIO_CYCLE_LOCK_NAME));
    ::LocalFree(waitOnly);
    ASSERT_TRUE(squatter);

    ProcessResult r = Run("KadoCmd.exe", {"/set=10"});
    EXPECT_EQ(r.exitCode, 0u);
    EXPECT_EQ(SplitLines(r.out),
              (std::vector<std::string>{"Enable Wireless feature.", "Disable Bluetooth device."}));
    EXPECT_EQ(SplitLines(r.err),
              (std::vector<std::string>{
                  "KadoCmd: switching Wireless on went ahead without the radio cycle lock: it "
                  "was refused (error 5).",
                  "KadoCmd: switching Bluetooth off went ahead without the radio cycle lock: it "
                  "was refused (error 5)."}));
    EXPECT_EQ(Register(), 0x1D);
}
