#include "framework/AfxWait.h"

DWORD AfxWaitAnsweringSentMessages(HANDLE object, DWORD timeoutMs) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        const DWORD elapsed = ::GetTickCount() - start;
        const DWORD r = ::MsgWaitForMultipleObjects(
            1, &object, FALSE, elapsed < timeoutMs ? timeoutMs - elapsed : 0, QS_SENDMESSAGE);
        if (r != WAIT_OBJECT_0 + 1) return r;
        // Delivers the sent messages and hook calls waiting for this thread, nothing else.
        MSG msg;
        ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}
