#pragma once
// What the frame does on a change of its logon session: where the keyboard hook goes and
// whether the radios are read again. Free of any Windows API, so it is tested natively;
// the event codes are those of WM_WTSSESSION_CHANGE.
#include <cstdint>

enum : unsigned {
    SESSION_CONSOLE_CONNECT = 1,
    SESSION_CONSOLE_DISCONNECT = 2,
    SESSION_LOCK = 7,
    SESSION_UNLOCK = 8,
};

enum HookChange : int { HOOK_KEEP, HOOK_INSTALL, HOOK_REMOVE };

struct SessionReaction {
    HookChange hook;  // first
    bool refresh;     // then
};

// consoleDisconnected is the frame's memory of a console disconnect (0 or 1), kept up to
// date here: after a disconnect the hook stays away until the console is connected again,
// even across an unlock. The keys typed at the lock screen are not the program's.
SessionReaction ChooseSessionReaction(std::uintptr_t event, int& consoleDisconnected);
