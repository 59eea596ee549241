#pragma once
// tests/helpers/KeyWitness.exe, the second program that records the keys it sees, started
// for one test.
#include <windows.h>

#include <memory>

#include "tests/support/ProcessRunner.h"

// Starts the witness and returns once it watches the keyboard; null when it did not start
// within 10 s. Its window (class "KeyWitness") has put itself in front.
std::unique_ptr<RunningProcess> StartKeyWitness();
