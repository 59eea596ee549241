#pragma once
// Brings the tray program to the foreground before a radio dialog opens, so that the
// pop-up receives the keyboard although the program has no visible window. The input of
// the program that was in front is joined to ours for that; DetachInput parts them again
// once the pop-up has gone, so that program's input never waits on our thread afterwards.
#include <windows.h>

#include <vector>

class CAppKit {
public:
    virtual ~CAppKit() = default;

    // Attaches the foreground window's input to this thread, then makes the (hidden) main
    // window foreground and focused. TRUE when the attachment succeeded.
    BOOL ForceForeground();
    // Attaches the input of the thread that now owns the foreground window to this thread.
    BOOL AttachForegroundInput();
    // Undoes every attachment made since the last call.
    void DetachInput();

    DWORD m_dwForegroundThread = 0;  // owner of the foreground window at the last call

private:
    BOOL Attach(DWORD thread);

    std::vector<DWORD> m_attachedThreads;  // attached to this thread, not yet detached
};
