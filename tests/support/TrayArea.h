#pragma once
// What the notification area of the test desktop shows. Only one program shows an icon
// there while these are used (the tests that use them hold the desktop lock).
#include <windows.h>

#include "tests/support/Screenshot.h"

// The taskbar, which comes up with the first icon; empty when there is none.
RECT TaskbarRect();
// Read instead of a state when the icon shown is none of the state icons.
enum : UINT { TRAY_ICON_UNKNOWN = 1 };

// The state icon (143 to 148, rendered from this program's resources) that the pixels
// shown in the notification area match, within a small difference; TRAY_ICON_UNKNOWN when
// they match none (a garbled or foreign icon), 0 when no icon is shown. where receives
// the icon's screen rectangle, shown its pixels.
UINT ShownTrayState(RECT* where = nullptr, Pixels* shown = nullptr);
// Polls until the notification area shows expected (0: no icon) or timeoutMs passes;
// returns what it showed last.
UINT WaitForTrayState(UINT expected, DWORD timeoutMs = 3000);
