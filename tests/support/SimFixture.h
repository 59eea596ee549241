#pragma once
// A private simulated EC for one test: its own state file and call log, and helpers that
// run the build's programs against it.
#include <gtest/gtest.h>

#include <stdint.h>
#include <string>
#include <vector>

#include "tests/support/ProcessRunner.h"
#include "tests/support/TempDir.h"

class SimFixture : public ::testing::Test {
protected:
    void SetRegister(uint8_t value);
    // The register in the state file; -1, failing the test, when the file is missing,
    // empty or malformed (every test sets it first: a program that removed it is at fault).
    int Register() const;
    std::vector<std::string> Log() const;  // the simulator's call log, one entry per call
    // Runs a program from the bin folder against this simulator, with its traces captured.
    ProcessResult Run(const std::string& program, const std::vector<std::string>& args,
                      std::vector<std::pair<std::string, std::string>> env = {}) const;
    ProcessOptions Options(std::vector<std::pair<std::string, std::string>> env = {}) const;

    TempDir m_dir;
    std::string m_state = m_dir.File("state.txt");
    std::string m_log = m_dir.File("calls.log");
};

std::vector<std::string> SplitLines(const std::string& text);
