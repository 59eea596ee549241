#pragma once
// The simulated EC register, kept in a small state file so that it lasts between
// processes and runs as a real EC's would.
//
// File: two hexadecimal digits (e.g. "1F"), optionally followed by a line end. Path from
// HWQX_SIM_STATE (Windows form), else "HwqxSim\state.txt" in the user's local
// application data folder (%LOCALAPPDATA%, or %APPDATA% where that is not set).
// A missing file reads as 0x1F: both radios fitted, hard switch on, both radios on.
// A HWQX_SIM_STATE that is set but unusable (too long for a path) fails every access: a
// test that names its own file must never read or change the user's shared one instead.
// Every access runs under a session-wide lock and a write replaces
// the file in one step, so concurrent programs never see or leave a torn value.
#include <stdint.h>
#include <string>

#include "core/NamedMutexLock.h"
#include "sim/SimText.h"

enum : uint8_t { SIM_DEFAULT_REGISTER = 0x1F };

class SimState {
public:
    SimState();  // takes the lock; the object's end releases it
    SimState(const SimState&) = delete;
    SimState& operator=(const SimState&) = delete;

    bool Read(uint8_t* value) const;  // false for an unreadable or malformed file
    bool Write(uint8_t value) const;
    bool Reset() const;               // deletes the file: back to the default
    // The state file's path, or why there is none.
    const std::string& Where() const { return m_path.empty() ? m_problem : m_path; }

private:
    std::string m_path;     // empty when there is no usable path
    std::string m_problem;  // why, then
    NamedMutexLock m_lock;
};

// Appends line and a line end to the call log named by HWQX_SIM_LOG, if set.
void SimLog(const std::string& line);
