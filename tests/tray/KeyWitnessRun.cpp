#include "tests/tray/KeyWitnessRun.h"

#include "tests/support/Files.h"

std::unique_ptr<RunningProcess> StartKeyWitness() {
    HANDLE ready = ::CreateEventA(nullptr, TRUE, FALSE, "KeyWitnessReady");
    ProcessOptions o;
    o.timeoutMs = 90000;  // beyond the witness's own 60 s
    auto witness = std::make_unique<RunningProcess>(BinDir() + "\\KeyWitness.exe", std::vector<std::string>{}, o);
    const bool watching = ::WaitForSingleObject(ready, 10000) == WAIT_OBJECT_0;
    ::CloseHandle(ready);
    if (!watching) witness.reset();
    return witness;
}
