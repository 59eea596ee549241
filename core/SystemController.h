#pragma once
// The radio controller: reads the radio register and switches one radio at a time.
// Every user holds its own instance; they share only the EC register and the entry point.
//
// Guarantees:
// - Accessors report the last ReadStatus of this instance, as exactly 1 or 0.
// - A set operation reads the register and writes it back with one bit changed; the
//   cached status stays the value read before the write.
// - Each read-and-write cycle holds a session-wide named lock, so two programs that
//   switch radios at the same moment never undo each other's change.
// - A failed read is told from a register that holds the preset: a read that comes back
//   as the preset 0x66 is made once more with another preset, and only when that one
//   comes back untouched too has the read failed. m_status then keeps 0x66, and a set
//   operation whose read failed writes nothing: a byte never read would overwrite the
//   kill-switch, presence and reserved bits. A normal read is one call.
// - Without a bound entry point no call is made: every read fails as above.
#include <windows.h>
#include "core/RadioFlags.h"
#include "core/RadioStatus.h"

class SystemController {
public:
    SystemController() = default;
    virtual ~SystemController() = default;

    BOOL ReadStatus();
    // ReadStatus, then the five flags of that read.
    RadioFlags ReadFlags();
    int IsWirelessOn() const { return Bit(RS_WIRELESS_ON); }
    int IsBluetoothOn() const { return Bit(RS_BLUETOOTH_ON); }
    int IsWirelessPresent() const { return Bit(RS_WIRELESS_PRESENT); }
    int IsBluetoothPresent() const { return Bit(RS_BLUETOOTH_PRESENT); }
    int IsKillSwitchOn() const { return Bit(RS_KILLSWITCH_ON); }
    BOOL SetWireless(BOOL on) { return SetRadioBit(RS_WIRELESS_ON, on); }
    BOOL SetBluetooth(BOOL on) { return SetRadioBit(RS_BLUETOOTH_ON, on); }
    // One synchronous request to the radio driver; fails without effect when no device
    // handle is open (none is, so far).
    BOOL NotifyDriver(DWORD w0, DWORD w1, DWORD w2);
    // How many reads of this instance have failed, set operations' own reads included.
    unsigned FailedReads() const { return m_nFailedReads; }

    HANDLE m_hDevice = nullptr;
    RadioStatus m_status = 0;

private:
    int Bit(uint8_t mask) const { return (m_status & mask) ? 1 : 0; }
    BOOL SetRadioBit(uint8_t mask, BOOL on);
    BOOL EcRead(uint8_t* input, int32_t inputLength, uint8_t* output, int32_t outputLength);
    BOOL EcWrite(uint8_t* input, int32_t inputLength);
    bool ReadRegister();

    unsigned m_nFailedReads = 0;
};

// The notify request's first word: the bytes 'N', 'T', 'F', 'Y'.
enum : DWORD { RADIO_NOTIFY_TAG = 0x5946544E, IOCTL_RADIO_NOTIFY = 0x0022200C };
