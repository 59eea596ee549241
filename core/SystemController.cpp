#include "core/SystemController.h"

#include "core/EcCall.h"
#include "core/EcLibrary.h"
#include "core/KadoContract.h"
#include "core/ObjectSecurity.h"
#include "framework/AfxWait.h"
#include "framework/Trace.h"

// A holder keeps the cycle lock for two EC calls only; without it after this long the cycle
// goes on unlocked, as the EC itself would allow.
enum : DWORD { CYCLE_LOCK_WAIT_MS = 5000 };

// The library's result is its own and says nothing we can rely on; a read that failed
// leaves the output byte as it was, which is what is looked for.
bool SystemController::ReadRegister(uint8_t* value) {
    uint8_t input[1] = {EC_REG_RADIO};
    *value = EC_READ_PRESET;
    EcRead(input, 1, value, 1);
    if (*value != EC_READ_PRESET) return true;
    uint8_t again = EC_READ_PRESET_AGAIN;
    EcRead(input, 1, &again, 1);
    if (again == EC_READ_PRESET_AGAIN) return false;
    *value = again;
    return true;
}

bool SystemController::ReadCounted(uint8_t* value) {
    if (ReadRegister(value)) return true;
    ++m_nFailedReads;
    ::OutputDebugStringA(g_pfnEvaluate ? "SystemController: read of register BB failed: the "
                                         "output byte kept the presets 66 and 99"
                                       : "SystemController: read of register BB failed: "
                                         "no EC library bound");
    return false;
}

BOOL SystemController::ReadStatus() {
    m_bReadFailed = !ReadCounted(&m_status);
    return TRUE;
}

RadioFlags SystemController::ReadFlags() {
    ReadStatus();
    return {IsWirelessPresent(), IsBluetoothPresent(), IsKillSwitchOn(), IsWirelessOn(), IsBluetoothOn()};
}

const char* SwitchFailureText(SwitchOutcome outcome) {
    switch (outcome) {
        case SWITCH_NOT_READ: return "not done: the radio state could not be read, so nothing was written";
        case SWITCH_NOT_WRITTEN: return "failed: the EC did not take the write";
        case SWITCH_UNCONFIRMED: return "not confirmed: the radio state could not be read back after the write";
        case SWITCH_DONE: break;
    }
    return nullptr;
}

BOOL SystemController::SetRadioBit(uint8_t mask, BOOL on) {
    m_lastSwitch = SwitchBit(mask, on);
    return m_lastSwitch == SWITCH_DONE;
}

SwitchOutcome SystemController::SwitchBit(uint8_t mask, BOOL on) {
    // The tray program switches on its user-interface thread, which answers its keyboard
    // hook while it waits. Whoever creates the lock gives it the descriptor that lets
    // every user's programs take it, whatever the creator's level.
    NamedObjectSecurity security(ObjectAudience::AuthenticatedUsers, CYCLE_LOCK_RIGHTS);
    const NamedMutexLock lock(RADIO_CYCLE_LOCK_NAME, CYCLE_LOCK_WAIT_MS, security.Attributes(),
                              AfxWaitAnsweringSentMessages);
    m_lastLock = lock.Outcome();
    m_dwLastLockError = lock.Error();
    if (m_lastLock == LOCK_ABANDONED)
        Trace("SystemController: radio cycle lock taken over from a holder that ended holding it");
    else if (m_lastLock == LOCK_TIMED_OUT)
        Trace("SystemController: radio cycle lock not taken: held by another program");
    else if (m_lastLock == LOCK_REFUSED)
        Trace("SystemController: radio cycle lock not taken: refused (error %lu)",
              static_cast<unsigned long>(m_dwLastLockError));
    const char* way = on ? "on" : "off";
    if (!ReadCounted(&m_status)) {
        Trace("SystemController: bit %02X not switched %s: the register was not read", mask, way);
        return SWITCH_NOT_READ;
    }
    const uint8_t wanted = on ? (m_status | mask) : (m_status & ~mask);
    uint8_t input[2] = {EC_REG_RADIO, wanted};
    EcWrite(input, 2);
    // Read back under the same lock, so no other program's switch can stand in between.
    uint8_t after = 0;
    if (!ReadCounted(&after)) {
        Trace("SystemController: bit %02X switched %s but not confirmed: the register was not "
              "read back", mask, way);
        return SWITCH_UNCONFIRMED;
    }
    if ((after ^ wanted) & mask) {
        ++m_nFailedWrites;
        Trace("SystemController: bit %02X not switched %s: the register reads %02X after the "
              "write of %02X", mask, way, after, wanted);
        return SWITCH_NOT_WRITTEN;
    }
    return SWITCH_DONE;
}

BOOL SystemController::NotifyDriver(DWORD w0, DWORD w1, DWORD w2) {
    DWORD buffer[3] = {w0, w1, w2};
    DWORD returned = 0;
    if (m_hDevice)
        ::DeviceIoControl(m_hDevice, IOCTL_RADIO_NOTIFY, buffer, sizeof buffer, buffer,
                          sizeof buffer, &returned, nullptr);
    return TRUE;
}

BOOL SystemController::EcRead(uint8_t* input, int32_t inputLength, uint8_t* output,
                              int32_t outputLength) {
    if (g_pfnEvaluate)
        HwqxCallEitherConvention(g_pfnEvaluate, EC_CMD_READ, input, inputLength, output,
                                 outputLength);
    return TRUE;
}

BOOL SystemController::EcWrite(uint8_t* input, int32_t inputLength) {
    if (g_pfnEvaluate)
        HwqxCallEitherConvention(g_pfnEvaluate, EC_CMD_WRITE, input, inputLength, nullptr, 0);
    return TRUE;
}
