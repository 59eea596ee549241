#include "cmd/CommandLine.h"

#include <cstring>

bool JoinArguments(int argc, const char* const* argv, char* buffer, size_t capacity,
                   size_t* needed) {
    size_t total = 0;
    for (int i = 1; i < argc; ++i) total += strlen(argv[i]) + 1;
    *needed = total;
    if (capacity == 0) return false;
    buffer[0] = '\0';
    if (total >= capacity) return false;
    char* out = buffer;
    for (int i = 1; i < argc; ++i) {
        size_t n = strlen(argv[i]);
        memcpy(out, argv[i], n);
        out[n] = ' ';
        out += n + 1;
    }
    *out = '\0';
    return true;
}

CommandRequest ParseCommand(const char* line) {
    CommandRequest r;
    r.skipDetect = strstr(line, "/skip") != nullptr;
    if (const char* set = strstr(line, "/set=")) {
        const char* tail = set + 5;
        r.kind = CommandKind::Set;
        r.wireless = tail[0];
        r.bluetooth = tail[0] ? tail[1] : '\0';
    } else if (strstr(line, "/get")) {
        r.kind = CommandKind::Get;
    } else if (strstr(line, "/?")) {
        r.kind = CommandKind::Usage;
    }
    return r;
}
