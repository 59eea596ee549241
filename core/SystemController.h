#pragma once
// The radio controller: reads the radio register and switches one radio at a time.
// Every user holds its own instance; they share only the EC register and the entry point.
//
// Guarantees:
// - Accessors report the last ReadStatus of this instance, as exactly 1 or 0.
// - A set operation reads the register and writes it back with one bit changed; the
//   cached status stays the value read before the write.
// - Each read-and-write cycle holds a machine-wide named lock, so two programs that
//   switch radios at the same moment never undo each other's change. A lock that cannot
//   be had (refused, or held past its bound) is gone without: the switch is made
//   unlocked, and LastLock() says so.
// - A failed read is told from a register that holds the preset: a read that comes back
//   as the preset 0x66 is made once more with another preset, and only when that one
//   comes back untouched too has the read failed. m_status then keeps 0x66, and a set
//   operation whose read failed writes nothing: a byte never read would overwrite the
//   kill-switch, presence and reserved bits. A normal read is one call.
// - A write is read back at once, inside the same lock: a switch that the register does
//   not show afterwards has failed, whatever the library answered. The set operation then
//   returns FALSE and LastSwitch() says how it failed.
// - Without a bound entry point no call is made: every read fails as above.
#include <windows.h>
#include "core/NamedMutexLock.h"
#include "core/RadioFlags.h"
#include "core/RadioStatus.h"

// How the last set operation of an instance ended.
enum SwitchOutcome {
    SWITCH_DONE,         // written, and the register shows it
    SWITCH_NOT_READ,     // the read before the write failed: nothing was written
    SWITCH_NOT_WRITTEN,  // written, but the register read back does not show it
    SWITCH_UNCONFIRMED,  // written, but the read-back failed
};

// How a set operation failed and why, as the end of a sentence that names the switch
// ("switching WLAN on " + text); null for SWITCH_DONE.
const char* SwitchFailureText(SwitchOutcome outcome);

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
    // TRUE when the register read back shows the switch; LastSwitch() says why not.
    BOOL SetWireless(BOOL on) { return SetRadioBit(RS_WIRELESS_ON, on); }
    BOOL SetBluetooth(BOOL on) { return SetRadioBit(RS_BLUETOOTH_ON, on); }
    // One synchronous request to the radio driver; fails without effect when no device
    // handle is open (none is, so far).
    BOOL NotifyDriver(DWORD w0, DWORD w1, DWORD w2);
    // Whether the last ReadStatus failed (m_status holds the preset then).
    bool ReadFailed() const { return m_bReadFailed; }
    // How many reads of this instance have failed, set operations' own reads and
    // read-backs included.
    unsigned FailedReads() const { return m_nFailedReads; }
    // How many set operations of this instance ended in SWITCH_NOT_WRITTEN.
    unsigned FailedWrites() const { return m_nFailedWrites; }
    SwitchOutcome LastSwitch() const { return m_lastSwitch; }
    // How the last set operation of this instance came by the radio cycle lock, and the
    // system's error when it was refused.
    LockOutcome LastLock() const { return m_lastLock; }
    DWORD LastLockError() const { return m_dwLastLockError; }

    HANDLE m_hDevice = nullptr;
    RadioStatus m_status = 0;

private:
    int Bit(uint8_t mask) const { return (m_status & mask) ? 1 : 0; }
    BOOL SetRadioBit(uint8_t mask, BOOL on);
    SwitchOutcome SwitchBit(uint8_t mask, BOOL on);
    BOOL EcRead(uint8_t* input, int32_t inputLength, uint8_t* output, int32_t outputLength);
    BOOL EcWrite(uint8_t* input, int32_t inputLength);
    bool ReadRegister(uint8_t* value);
    bool ReadCounted(uint8_t* value);

    unsigned m_nFailedReads = 0;
    unsigned m_nFailedWrites = 0;
    bool m_bReadFailed = false;
    SwitchOutcome m_lastSwitch = SWITCH_DONE;
    LockOutcome m_lastLock = LOCK_TAKEN;
    DWORD m_dwLastLockError = 0;
};

// The notify request's first word: the bytes 'N', 'T', 'F', 'Y'.
enum : DWORD { RADIO_NOTIFY_TAG = 0x5946544E, IOCTL_RADIO_NOTIFY = 0x0022200C };
