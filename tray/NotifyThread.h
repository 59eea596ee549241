#pragma once
// The notify thread: waits on the two named events and turns them into messages for the
// main frame. "ZentaraNotifyEvent" becomes WM_STATUS_REFRESH, one at a time: none while a
// posted one has not started. "ZentaraCloseEvent" becomes WM_APP_EXIT, after which the
// thread ends; a close that comes before the frame is up is handed to the start-up, and
// the thread goes on listening. It touches only the application object's signal wait,
// frame handle, flags and exit request, and ends without posting when it wakes to find the
// stop flag set, which is how the application ends it at exit.
#include <windows.h>

// param: the CKadoApp. Returns 0.
UINT NotifyThreadProc(LPVOID param);
