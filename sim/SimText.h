#pragma once
// The simulator's texts that need no Windows: the state file's contents and the values of
// its test controls. Kept apart so they also build natively for the sanitizers and the fuzzer.
#include <stddef.h>
#include <stdint.h>

// Parses the state file's text; false when it is not two hex digits and an optional line end.
bool ParseSimState(const char* text, size_t length, uint8_t* value);

// Which calls of a process fail, from HWQX_SIM_FAIL: "R2" fails the second read, "W1" the
// first write, "R2,W1" both, and "R3-4" the third and fourth reads (a run, so that a read
// and its retry both fail). Calls are counted from 1 in each process; 0 means none.
struct SimFailRule {
    uint32_t read = 0, readLast = 0;
    uint32_t write = 0, writeLast = 0;

    // Whether call n of its kind ('R' or 'W') fails.
    bool Fails(char kind, uint32_t n) const {
        const uint32_t first = kind == 'R' ? read : write, last = kind == 'R' ? readLast : writeLast;
        return first != 0 && n >= first && n <= last;
    }
};
// False for anything else (an unknown letter, a count of 0 or above 999999, a run that ends
// before it starts, a kind given twice); *rule is then left alone.
bool ParseSimFail(const char* text, SimFailRule* rule);

// HWQX_SIM_DELAY_MS: a decimal count of milliseconds, at most SIM_DELAY_MAX_MS; false otherwise.
enum : uint32_t { SIM_DELAY_MAX_MS = 10000 };
bool ParseSimDelay(const char* text, uint32_t* ms);
