#pragma once
// The simulated EC register, kept in a small state file so that it lasts between
// processes and runs as a real EC's would.
//
// File: two hexadecimal digits (e.g. "1F"), optionally followed by a line end. Path from
// HWQX_SIM_STATE (Windows form), else "HwqxSim\state.txt" in the user's local
// application data folder (%LOCALAPPDATA%, or %APPDATA% where that is not set).
// A missing file reads as 0x1F: both radios fitted, hard switch on, both radios on.
// Every access runs under a session-wide lock and a write replaces
// the file in one step, so concurrent programs never see or leave a torn value.
#include <stdint.h>
#include <string>

enum : uint8_t { SIM_DEFAULT_REGISTER = 0x1F };

// Parses the file's text; false when it is not two hex digits and an optional line end.
bool ParseSimState(const char* text, size_t length, uint8_t* value);

class SimState {
public:
    SimState();   // takes the lock
    ~SimState();  // releases it
    SimState(const SimState&) = delete;
    SimState& operator=(const SimState&) = delete;

    bool Read(uint8_t* value) const;  // false for an unreadable or malformed file
    bool Write(uint8_t value) const;
    bool Reset() const;               // deletes the file: back to the default
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    void* m_hMutex;
    bool m_bOwned;
};

// Appends one line to the call log named by HWQX_SIM_LOG, if set: "R BB 1C" or "W BB 1D";
// "--" stands for the value when the call did not complete.
void SimLogCall(char kind, uint8_t reg, uint8_t value, bool completed);
