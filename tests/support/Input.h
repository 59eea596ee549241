#pragma once
// Keyboard and mouse input injected as a user's would be: through SendInput, so that
// low-level hooks of every process see it with the usual flags.
#include <windows.h>

// One key event by scan code; extended adds the 0xE0 prefix.
void SendScanKey(WORD scan, bool extended, bool release);
void TapScanKey(WORD scan, bool extended);
// A key by virtual-key code, with its scan code as a keyboard gives both: the code
// dialogs read (Esc, Enter, Space, F1). Injected by scan code alone, Wine leaves it 0.
void TapVirtualKey(WORD vk);
// Screen coordinates in pixels.
void MoveMouseTo(int x, int y);
void ClickAt(int x, int y, bool right = false);
void DoubleClickAt(int x, int y);
// The first extra mouse button (the "back" thumb button).
void XButton1(bool down);
// Lets other programs handle what was sent (and this one, if it has windows).
void PumpFor(DWORD ms);
