#pragma once
// Brings the tray program to the foreground before a radio dialog opens, so that the
// pop-up receives the keyboard although the program has no visible window.
#include <windows.h>

class CAppKit {
public:
    virtual ~CAppKit() = default;

    // Attaches the foreground window's input to this thread, then makes the (hidden) main
    // window foreground and focused. TRUE when the attachment succeeded. The attachment
    // is never undone.
    BOOL ForceForeground();

    DWORD m_dwForegroundThread = 0;  // owner of the foreground window at the last call
};
