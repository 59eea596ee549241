#pragma once
// What the notebook's platform does when the radios change outside the programs (the hard
// switch flipped, a device coming or going): it types the status-refresh key, scan code
// 0x71, and the tray program reads the radios again when its keyboard hook sees it.

// Types one press and release of that key as injected input. False, with GetLastError()
// telling why, when the system took neither.
bool TypeRefreshKey();
