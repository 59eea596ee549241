// What the frame lets through from processes below its integrity level (the shell, when an
// installed Kado runs with uiAccess): the taskbar's re-creation and the icon's clicks, and
// nothing else. Wine has no integrity levels; the stand-in records what Windows is asked.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "core/KadoContract.h"
#include "tray/ShellMessages.h"

namespace {

std::set<std::pair<HWND, UINT>> s_allowed;
int s_calls;

BOOL WINAPI RecordFilter(HWND window, UINT message, DWORD action, PCHANGEFILTERSTRUCT) {
    ++s_calls;
    if (action == MSGFLT_ALLOW) s_allowed.insert({window, message});
    return TRUE;
}

}  // namespace

TEST(ShellMessages, TheFrameAllowsTheTaskbarAndTheIconsCallbackAndNoMore) {
    HWND frame = reinterpret_cast<HWND>(0x1234);
    ShellMessageFilter::s_pfnChange = RecordFilter;
    EXPECT_TRUE(AllowShellMessages(frame, WM_TRAY_NOTIFY));
    ShellMessageFilter::s_pfnChange = ::ChangeWindowMessageFilterEx;
    const UINT taskbarCreated = ::RegisterWindowMessageA("TaskbarCreated");
    ASSERT_NE(taskbarCreated, 0u);
    EXPECT_EQ(TaskbarCreatedMessage(), taskbarCreated);
    const std::set<std::pair<HWND, UINT>> expected = {{frame, taskbarCreated}, {frame, WM_TRAY_NOTIFY}};
    EXPECT_EQ(s_allowed, expected);
    EXPECT_EQ(s_calls, 2);
}
