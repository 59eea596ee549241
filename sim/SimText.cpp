/*
 * Parses the register text and the test controls strictly: the whole text must fit, and the
 * caller's output is written only once it does. ReadCount serves both control parsers by moving
 * their cursor past the digits, leaving them to judge what follows.
 */
#include "sim/SimText.h"

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool ParseSimState(const char* text, size_t length, uint8_t* value) {
    if (length < 2) return false;
    int hi = HexDigit(text[0]), lo = HexDigit(text[1]);
    if (hi < 0 || lo < 0) return false;
    const char* rest = text + 2;
    size_t restLength = length - 2;
    bool lineEnd = restLength == 0 || (restLength == 1 && rest[0] == '\n') ||
                   (restLength == 2 && rest[0] == '\r' && rest[1] == '\n');
    if (!lineEnd) return false;
    *value = static_cast<uint8_t>(hi * 16 + lo);
    return true;
}

// Reads 1 to 6 decimal digits at *p and moves *p past them; false without any, or with more.
static bool ReadCount(const char** p, uint32_t* n) {
    uint32_t v = 0;
    int digits = 0;
    for (; **p >= '0' && **p <= '9'; ++*p) {
        // Six digits cap v at 999999, so the sum cannot overflow.
        if (++digits > 6) return false;
        v = v * 10 + static_cast<uint32_t>(**p - '0');
    }
    if (digits == 0) return false;
    *n = v;
    return true;
}

bool ParseSimFail(const char* text, SimFailRule* rule) {
    SimFailRule parsed;
    const char* p = text;
    for (;;) {
        const char kind = *p++;
        const bool read = kind == 'R' || kind == 'r';
        if (!read && kind != 'W' && kind != 'w') return false;
        uint32_t& first = read ? parsed.read : parsed.write;
        uint32_t& last = read ? parsed.readLast : parsed.writeLast;
        uint32_t n = 0;
        // A parsed count is never 0, so a nonzero first means this kind was already given: "R2,R5"
        // fails here.
        if (first != 0 || !ReadCount(&p, &n) || n == 0) return false;
        uint32_t end = n;
        // The comma operator steps over the dash before the run's end is read: "R3-4" gives n = 3,
        // end = 4, while "R4-3" is refused.
        if (*p == '-' && (++p, !ReadCount(&p, &end) || end < n)) return false;
        first = n;
        last = end;
        if (*p == '\0') break;
        // After a trailing comma, as in "R2,", the next pass finds the terminator as its kind and
        // returns false.
        if (*p++ != ',') return false;
    }
    *rule = parsed;
    return true;
}

bool ParseSimDelay(const char* text, uint32_t* ms) {
    const char* p = text;
    uint32_t n = 0;
    if (!ReadCount(&p, &n) || *p != '\0' || n > SIM_DELAY_MAX_MS) return false;
    *ms = n;
    return true;
}
