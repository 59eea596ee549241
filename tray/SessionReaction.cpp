#include "tray/SessionReaction.h"

SessionReaction ChooseSessionReaction(std::uintptr_t event, int& consoleDisconnected) {
    switch (event) {
        case SESSION_CONSOLE_CONNECT:
            consoleDisconnected = 0;
            return {HOOK_INSTALL, true};
        case SESSION_CONSOLE_DISCONNECT:
            consoleDisconnected = 1;
            return {HOOK_KEEP, false};
        case SESSION_LOCK:
            return {HOOK_REMOVE, false};
        case SESSION_UNLOCK:
            return {consoleDisconnected ? HOOK_KEEP : HOOK_INSTALL, true};
        default:
            return {HOOK_KEEP, false};
    }
}
