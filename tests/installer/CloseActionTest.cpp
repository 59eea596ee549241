// The package's close action (KadoSetup.dll's CloseKado), called as the installer calls
// it, against a tray program it finds but may not signal: a close event that grants
// waiting only refuses it, as a Kado at a higher level refuses a lower installer.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "core/KadoContract.h"
#include "tests/support/DebugTextRecorder.h"
#include "tests/support/ObjectDescriptors.h"
#include "tests/support/TrayStandIn.h"

TEST(CloseAction, ATrayProgramItCannotSignalIsLoggedAndEndsTheActionAsFailed) {
    HMODULE setup = ::LoadLibraryA(KADO_SETUP_DLL);
    ASSERT_NE(setup, nullptr);
    using CloseAction = UINT(__stdcall*)(ULONG install);
    auto closeKado = reinterpret_cast<CloseAction>(::GetProcAddress(setup, "CloseKado"));
    ASSERT_NE(closeKado, nullptr);

    TrayStandIn tray;
    ASSERT_NE(tray.m_hWnd, nullptr);
    HANDLE close = CreateWaitOnlyEvent(KADO_CLOSE_EVENT);
    ASSERT_NE(close, nullptr);

    DebugTextRecorder traces;
    // No installation behind handle 0: its properties read as empty and its log takes
    // nothing, which leaves the action's own result and trace.
    EXPECT_EQ(closeKado(0), UINT(ERROR_INSTALL_FAILURE));
    const std::vector<std::string>& texts = traces.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "CloseKado: the tray program could not be told to end (error 5)"),
              texts.end())
        << ::testing::PrintToString(texts);
    EXPECT_EQ(::WaitForSingleObject(close, 0), DWORD(WAIT_TIMEOUT));
    ::CloseHandle(close);
    ::FreeLibrary(setup);
}
