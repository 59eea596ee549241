#pragma once
// Two RadioToggler programs switching different radios at the same moment, and what the
// simulator's call log says of their writes.
#include <string>
#include <vector>

#include "tests/support/ProcessRunner.h"

struct RaceResult {
    DWORD wlanExit = 1, btExit = 1;
    bool started = false;  // both were ready and were started together
    bool Ok() const { return started && wlanExit == 0 && btExit == 0; }
};

// Runs "RadioToggler wlan COUNT" and "RadioToggler bt COUNT" from the bin folder with
// options (their traces not captured), released together once both have bound the
// library; with notify each tells a running tray program after every switch, as KadoCmd
// does.
RaceResult RunTogglers(int count, bool notify, ProcessOptions options);

struct WriteOrder {
    size_t writes = 0;
    std::vector<std::string> lost;  // each write that changed more than one bit
    int turns = 0;                  // how often the radio written changed
};

// Each write is read-modify-write of one bit on the latest value, so consecutive writes in
// the EC's own order differ in at most one bit. A lost update shows as a write that also
// puts back the other radio's older bit.
WriteOrder ReadWriteOrder(const std::vector<std::string>& log, unsigned initial);
