#pragma once
// Sets a named event another program waits on, as KadoCmd tells the tray program to read
// the radios again and a close run tells it to end.
#include <windows.h>

// Opens the event with EVENT_MODIFY_STATE only (all that setting it takes, and all the
// tray program's events grant), sets it and closes it again. 0 when it was set, else the
// system's error: no such event, or access refused.
DWORD SetNamedEvent(const char* name);
