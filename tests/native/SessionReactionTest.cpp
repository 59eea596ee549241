// The frame's reaction to each session change, and what it remembers of a console
// disconnect.
#include <gtest/gtest.h>

#include "tray/SessionReaction.h"

TEST(ChooseSessionReaction, MovesTheHookAndRefreshes) {
    struct Case {
        std::uintptr_t event;
        int disconnectedBefore;
        HookChange hook;
        bool refresh;
        int disconnectedAfter;
    } cases[] = {
        {SESSION_CONSOLE_CONNECT, 0, HOOK_INSTALL, true, 0},
        {SESSION_CONSOLE_CONNECT, 1, HOOK_INSTALL, true, 0},  // the end of a disconnect
        {SESSION_CONSOLE_DISCONNECT, 0, HOOK_KEEP, false, 1},
        {SESSION_CONSOLE_DISCONNECT, 1, HOOK_KEEP, false, 1},
        {SESSION_LOCK, 0, HOOK_REMOVE, false, 0},
        {SESSION_LOCK, 1, HOOK_REMOVE, false, 1},
        {SESSION_UNLOCK, 0, HOOK_INSTALL, true, 0},
        {SESSION_UNLOCK, 1, HOOK_KEEP, true, 1},  // still disconnected: no hook yet
        {3, 1, HOOK_KEEP, false, 1},              // remote connect and the rest: nothing
        {5, 0, HOOK_KEEP, false, 0},
        {6, 1, HOOK_KEEP, false, 1},
        {9, 0, HOOK_KEEP, false, 0},
    };
    for (const Case& c : cases) {
        int disconnected = c.disconnectedBefore;
        const SessionReaction r = ChooseSessionReaction(c.event, disconnected);
        EXPECT_EQ(r.hook, c.hook) << "event " << c.event << ", disconnected " << c.disconnectedBefore;
        EXPECT_EQ(r.refresh, c.refresh) << "event " << c.event << ", disconnected " << c.disconnectedBefore;
        EXPECT_EQ(disconnected, c.disconnectedAfter) << "event " << c.event;
    }
}
