// Joining and searching the console tool's command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmd/CommandLine.h"

namespace {

// Exercises the two halves of the console tool's command line: joining argv into one string, and
// finding a command in such a string. Join puts a program name in front of the test's arguments,
// calls JoinArguments on a buffer larger than the capacity it reports, and returns the verdict,
// the text and the needed length. The parsing cases hand literal lines straight to ParseCommand,
// so they do not depend on the joining.
struct Joined {
    bool ok;
    std::string line;
    size_t needed;
};

Joined Join(std::vector<std::string> args, size_t capacity = COMMAND_LINE_CAPACITY) {
    std::vector<const char*> argv{"KadoCmd.exe"};
    // argv only borrows the characters of args, so args must stay unchanged until JoinArguments
    // has returned.
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::vector<char> buffer(capacity + 8, 'X');  // guard bytes past the capacity
    Joined j;
    j.ok = JoinArguments(static_cast<int>(argv.size()), argv.data(), buffer.data(), capacity,
                         &j.needed);
    j.line = buffer.data();
    for (size_t i = capacity; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 'X') << "overrun";
    return j;
}

}  // namespace

TEST(JoinArguments, EveryArgumentIsFollowedByOneBlank) {
    EXPECT_EQ(Join({}).line, "");
    EXPECT_EQ(Join({"/get"}).line, "/get ");
    EXPECT_EQ(Join({"/set=1", "/skip"}).line, "/set=1 /skip ");
    EXPECT_EQ(Join({"a b", ""}).line, "a b  ");
}

TEST(JoinArguments, LongestLineFitsAndOneMoreIsRefusedWhole) {
    Joined fits = Join({std::string(258, 'a')});  // 258 + blank = 259 characters
    EXPECT_TRUE(fits.ok);
    EXPECT_EQ(fits.line.size(), 259u);

    // 259 characters and the blank make 260, which leaves no room for the NUL; needed counts the
    // blanks but not the NUL.
    Joined over = Join({std::string(259, 'a')});
    EXPECT_FALSE(over.ok);
    EXPECT_EQ(over.needed, 260u);
    EXPECT_EQ(over.line, "");

    // Never cut: "/skip" at the end of an overlong line must not silently vanish.
    Joined many = Join({"/set=11", std::string(250, 'x'), "/skip"});
    // The full line would be 8 + 251 + 6 = 265 characters. The first two arguments alone, 259,
    // would have fitted, so stopping at the last whole argument would lose "/skip".
    EXPECT_FALSE(many.ok);
    EXPECT_EQ(many.line, "");
}

TEST(ParseCommand, SearchOrderAndCharacters) {
    struct Case {
        const char* line;
        CommandKind kind;
        bool skip;
        // The two characters right after "/set=", taken as they stand: "/set=1 " gives '1' and the
        // closing blank.
        char wireless, bluetooth;
    } cases[] = {
        {"", CommandKind::None, false, 0, 0},
        {"/get ", CommandKind::Get, false, 0, 0},
        {"/getall ", CommandKind::Get, false, 0, 0},
        {"/? /get ", CommandKind::Get, false, 0, 0},
        {"/? ", CommandKind::Usage, false, 0, 0},
        {"/get /set=00 ", CommandKind::Set, false, '0', '0'},
        {"/set=10 ", CommandKind::Set, false, '1', '0'},
        {"/set=1 ", CommandKind::Set, false, '1', ' '},
        {"/set= ", CommandKind::Set, false, ' ', '\0'},
        {"/set=", CommandKind::Set, false, '\0', '\0'},
        {"/set=11 /skip ", CommandKind::Set, true, '1', '1'},
        {"/skip /get ", CommandKind::Get, true, 0, 0},
        {"/set=21 /set=00 ", CommandKind::Set, false, '2', '1'},  // first occurrence
        {"/skip ", CommandKind::None, true, 0, 0},
        {"/set ", CommandKind::None, false, 0, 0},
    };
    for (const Case& k : cases) {
        CommandRequest r = ParseCommand(k.line);
        EXPECT_EQ(r.kind, k.kind) << '"' << k.line << '"';
        EXPECT_EQ(r.skipDetect, k.skip) << '"' << k.line << '"';
        // For the other kinds the zeros in the table are not compared.
        if (k.kind == CommandKind::Set) {
            EXPECT_EQ(r.wireless, k.wireless) << '"' << k.line << '"';
            EXPECT_EQ(r.bluetooth, k.bluetooth) << '"' << k.line << '"';
        }
    }
}
