#pragma once
// The console tool's command line, free of any Windows API so that it can also be
// tested and fuzzed natively.
#include <stddef.h>

enum { COMMAND_LINE_CAPACITY = 260 };  // bytes, terminating NUL included

// Joins argv[1..argc-1] into buffer, each argument followed by exactly one blank.
// Returns false, leaving buffer empty, when the line would not fit in capacity - 1
// characters; *needed then tells the length it would have had. Never cuts a line:
// a cut could drop "/skip" or change what follows "/set=".
bool JoinArguments(int argc, const char* const* argv, char* buffer, size_t capacity,
                   size_t* needed);

enum class CommandKind { None, Set, Get, Usage };

struct CommandRequest {
    CommandKind kind = CommandKind::None;
    bool skipDetect = false;  // "/skip" anywhere in the line
    char wireless = '\0';     // first character after the first "/set="
    char bluetooth = '\0';    // second character after it; NUL at the end of the line
};

// Finds the command in a lower-cased line by plain substring search: "/set=" wins over
// "/get", which wins over "/?"; a word also matches inside a longer argument.
CommandRequest ParseCommand(const char* line);
