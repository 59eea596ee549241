#pragma once
// Keeps a console interrupt from cutting a radio switch in two.
//
// Ctrl+C, Ctrl+Break and the console closing end a console program wherever it stands;
// between the Wireless and the Bluetooth cycle that left one radio switched, no line for the
// other and the tray program not told. With the handler installed:
// - an interrupt while no guard lives ends the process at once, with the status the system's
//   own handler gives (STATUS_CONTROL_C_EXIT), as it always did;
// - an interrupt while a guard lives waits until the guard ends (the switch's lines written
//   and flushed, the tray program told); the program then ends as after any switch, with the
//   status the switch earned. Windows allows a closing console about 5 s for this and ends
//   the process itself once the handler returns.
#include <windows.h>

class SwitchInterruptGuard {
public:
    // Registers the console control handler; without it the system's default stays.
    static void Install();

    // The switch begins. Does not return when an interrupt is already ending the process.
    SwitchInterruptGuard();
    // The switch is done: flushes standard output and lets waiting interrupts go on.
    ~SwitchInterruptGuard();
    SwitchInterruptGuard(const SwitchInterruptGuard&) = delete;
    SwitchInterruptGuard& operator=(const SwitchInterruptGuard&) = delete;
};
