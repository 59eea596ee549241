#include "core/SystemController.h"

#include "core/EcCall.h"
#include "core/EcLibrary.h"
#include "core/KadoContract.h"
#include "core/NamedMutexLock.h"
#include "core/Trace.h"
#include "framework/AfxWait.h"

// A holder keeps the cycle lock for two EC calls only; without it after this long the cycle
// goes on unlocked, as the EC itself would allow.
enum : DWORD { CYCLE_LOCK_WAIT_MS = 5000 };

// The library's result is its own and says nothing we can rely on; a read that failed
// leaves the output byte as it was, which is what is looked for.
bool SystemController::ReadRegister() {
    uint8_t input[1] = {EC_REG_RADIO};
    m_status = EC_READ_PRESET;
    EcRead(input, 1, &m_status, 1);
    if (m_status != EC_READ_PRESET) return true;
    uint8_t again = EC_READ_PRESET_AGAIN;
    EcRead(input, 1, &again, 1);
    if (again == EC_READ_PRESET_AGAIN) return false;
    m_status = again;
    return true;
}

BOOL SystemController::ReadStatus() {
    if (!ReadRegister()) {
        ++m_nFailedReads;
        ::OutputDebugStringA(g_pfnEvaluate ? "SystemController: read of register BB failed: the "
                                             "output byte kept the presets 66 and 99"
                                           : "SystemController: read of register BB failed: "
                                             "no EC library bound");
    }
    return TRUE;
}

RadioFlags SystemController::ReadFlags() {
    ReadStatus();
    return {IsWirelessPresent(), IsBluetoothPresent(), IsKillSwitchOn(), IsWirelessOn(), IsBluetoothOn()};
}

BOOL SystemController::SetRadioBit(uint8_t mask, BOOL on) {
    // The tray program switches on its user-interface thread, which answers its keyboard
    // hook while it waits.
    const NamedMutexLock lock(RADIO_CYCLE_LOCK_NAME, CYCLE_LOCK_WAIT_MS, AfxWaitAnsweringSentMessages);
    if (!lock.IsOwned()) Trace("SystemController: radio cycle lock not taken");
    const unsigned failedBefore = m_nFailedReads;
    ReadStatus();
    if (m_nFailedReads != failedBefore) {
        Trace("SystemController: bit %02X not switched %s: the register was not read", mask,
              on ? "on" : "off");
        return TRUE;
    }
    uint8_t input[2] = {EC_REG_RADIO,
                        static_cast<uint8_t>(on ? (m_status | mask) : (m_status & ~mask))};
    EcWrite(input, 2);
    return TRUE;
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
