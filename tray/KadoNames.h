#pragma once
// Names other processes use to find and signal the tray program. KadoCmd and a second
// run of Kado depend on these exact texts; they live in the session's own namespace.

// The frame's window class, and the single-instance mutex of the same name.
constexpr char KADO_WINDOW_CLASS[] = "ZentaraClass";
// Auto-reset events: read the radio state again / end the tray program.
constexpr char KADO_NOTIFY_EVENT[] = "ZentaraNotifyEvent";
constexpr char KADO_CLOSE_EVENT[] = "ZentaraCloseEvent";
// Keeps hotkey handling single while a dialog opened by the hotkey is shown.
constexpr char KADO_KEY_SEMAPHORE[] = "QIRA_Semaphore";
// The first argument that asks a running tray program to end (exact, case-sensitive).
constexpr char KADO_CLOSE_COMMAND[] = "Close";
