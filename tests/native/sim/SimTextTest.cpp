// The simulator's state file text and control values, natively under the sanitizers.
#include <gtest/gtest.h>

#include <cstring>

#include "sim/SimText.h"

// Feeds good and bad strings to the simulator's three text parsers and checks both the verdict and
// the output. ParseSimState takes a pointer and a length, the other two take NUL-terminated text.
// Except in the test for runs, the output is filled with a marker beforehand, which shows whether
// a rejected text left it alone. An accepted fail rule is also asked, through Fails, which
// numbered calls it hits.
TEST(SimText, StateFileIsTwoHexDigitsAndAtMostOneLineEnd) {
    struct Case {
        const char* text;
        // Needed for "1F\0": with length 3 the NUL is a third character and the text is refused,
        // while strlen would stop at 2 and hide it.
        size_t length;  // 0: strlen
        bool ok;
        uint8_t value;
    } cases[] = {
        {"1F", 0, true, 0x1F},     {"1f\n", 0, true, 0x1F},   {"A0\r\n", 0, true, 0xA0},
        {"00", 0, true, 0x00},     {"ff", 0, true, 0xFF},
        {"", 0, false, 0},         {"1", 0, false, 0},        {"1G", 0, false, 0},
        {" 1F", 0, false, 0},      {"1F ", 0, false, 0},      {"1F\n\n", 0, false, 0},
        {"1F\r", 0, false, 0},     {"1F\n\r", 0, false, 0},   {"1F1", 0, false, 0},
        {"1F\0", 3, false, 0},     {"0x1F", 0, false, 0},
    };
    for (const Case& k : cases) {
        // No accepted row expects 0x5A, so a missing write would show as well as an unwanted one.
        uint8_t value = 0x5A;
        const size_t length = k.length ? k.length : strlen(k.text);
        EXPECT_EQ(ParseSimState(k.text, length, &value), k.ok) << '"' << k.text << '"';
        EXPECT_EQ(value, k.ok ? k.value : 0x5A) << '"' << k.text << "\": a rejected text leaves the value";
    }
}

TEST(SimText, FailRuleNamesOneReadAndOneWriteAtMost) {
    struct Case {
        const char* text;
        bool ok;
        // 0 means the rule does not name that kind. Call numbers run from 1 to 999999, so "R0" and
        // "R1000000" are both refused.
        uint32_t read, write;
    } cases[] = {
        {"R2", true, 2, 0},        {"W1", true, 0, 1},        {"r1,w2", true, 1, 2},
        {"W2,R3", true, 3, 2},     {"R999999", true, 999999, 0},
        {"", false, 0, 0},         {"R", false, 0, 0},        {"R0", false, 0, 0},
        {"R1,", false, 0, 0},      {",R1", false, 0, 0},      {"R1,R2", false, 0, 0},
        {"X1", false, 0, 0},       {"R1 ", false, 0, 0},      {"R 1", false, 0, 0},
        {"R1000000", false, 0, 0}, {"R-1", false, 0, 0},      {"R1;W2", false, 0, 0},
    };
    for (const Case& k : cases) {
        SimFailRule rule;
        // An accepted "R2" must turn the 77 in write into 0: the parser has to set both kinds, not
        // just the one named.
        rule.read = rule.write = 77;
        EXPECT_EQ(ParseSimFail(k.text, &rule), k.ok) << '"' << k.text << '"';
        EXPECT_EQ(rule.read, k.ok ? k.read : 77u) << '"' << k.text << '"';
        EXPECT_EQ(rule.write, k.ok ? k.write : 77u) << '"' << k.text << '"';
    }
}

TEST(SimText, FailRuleMayNameARunOfCalls) {
    struct Case {
        const char* text;
        bool ok;
        // Both ends belong to the run, and a single number is a run of one: "R2" gives 2 and 2.
        // The end may equal the start but not lie below it.
        uint32_t read, readLast, write, writeLast;
    } cases[] = {
        {"R3-4", true, 3, 4, 0, 0},  {"W2-2", true, 0, 0, 2, 2},  {"r1-3,w2-5", true, 1, 3, 2, 5},
        {"R2", true, 2, 2, 0, 0},    {"R4-3", false, 0, 0, 0, 0}, {"R3-", false, 0, 0, 0, 0},
        {"R-", false, 0, 0, 0, 0},   {"R3-4-5", false, 0, 0, 0, 0}, {"R1-1000000", false, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SimFailRule rule;
        EXPECT_EQ(ParseSimFail(k.text, &rule), k.ok) << '"' << k.text << '"';
        if (!k.ok) continue;
        EXPECT_EQ(rule.read, k.read) << k.text;
        EXPECT_EQ(rule.readLast, k.readLast) << k.text;
        EXPECT_EQ(rule.write, k.write) << k.text;
        EXPECT_EQ(rule.writeLast, k.writeLast) << k.text;
    }
    SimFailRule run;
    ASSERT_TRUE(ParseSimFail("R3-4", &run));
    // Calls 2 and 5 are the neighbours just outside the run, so an end that is off by one shows
    // here.
    for (uint32_t n = 1; n <= 6; ++n) EXPECT_EQ(run.Fails('R', n), n == 3 || n == 4) << n;
    EXPECT_FALSE(run.Fails('W', 3));
}

TEST(SimText, DelayIsDecimalMillisecondsUpToTenSeconds) {
    struct Case {
        const char* text;
        bool ok;
        // Text with a leading zero is still decimal: "010" is 10, not 8. The upper bound itself,
        // 10000, is accepted.
        uint32_t ms;
    } cases[] = {
        {"0", true, 0},      {"150", true, 150}, {"10000", true, 10000}, {"010", true, 10},
        {"10001", false, 0}, {"", false, 0},     {"x", false, 0},        {"-5", false, 0},
        {"1 0", false, 0},   {"5ms", false, 0},  {"9999999", false, 0},
    };
    for (const Case& k : cases) {
        uint32_t ms = 77;
        EXPECT_EQ(ParseSimDelay(k.text, &ms), k.ok) << '"' << k.text << '"';
        EXPECT_EQ(ms, k.ok ? k.ms : 77u) << '"' << k.text << '"';
    }
}
