#pragma once
// Where the build's programs are, and whole files read, written and copied.
#include <string>

// The folder of the running test program: the build's bin folder.
std::string BinDir();

// The file's bytes; empty when it cannot be read.
std::string ReadFileText(const std::string& path);
bool WriteFileText(const std::string& path, const std::string& text);
bool CopyFileTo(const std::string& from, const std::string& to);
