#pragma once
// Keyboard and mouse input injected as a user's would be: through SendInput, so that
// low-level hooks of every process see it with the usual flags.
#include <windows.h>

// One key event by scan code; extended adds the 0xE0 prefix.
void SendScanKey(WORD scan, bool extended, bool release);
void TapScanKey(WORD scan, bool extended);
// Screen coordinates in pixels.
void MoveMouseTo(int x, int y);
void ClickAt(int x, int y, bool right = false);
void DoubleClickAt(int x, int y);
// Lets other programs handle what was sent (and this one, if it has windows).
void PumpFor(DWORD ms);
