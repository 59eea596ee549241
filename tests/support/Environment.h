#pragma once
// The environment handed to the programs a test starts.
#include <string>
#include <utility>
#include <vector>

// The current environment with env applied (a value of "" removes the variable), as a
// sorted environment block for CreateProcess. Names match without regard to case, as
// Windows matches them: an override of "PATH" replaces "Path".
std::string BuildEnvironment(const std::vector<std::pair<std::string, std::string>>& env);
