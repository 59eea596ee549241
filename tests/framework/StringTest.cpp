// The narrow string class.
#include <gtest/gtest.h>

#include <mbctype.h>

#include <string>

#include "framework/CString.h"
#include "tests/framework/FrameworkTestIds.h"
#include "tests/framework/TestApp.h"

namespace {

TEST(StringTest, FindAndMidStayInsideTheText) {
    // Thirteen characters: "10" starts at 5 and "/skip" at 8, so 13 is the end of the text and the
    // last start that Find accepts.
    const CString s("/set=10 /skip");
    struct FindCase {
        const char* sub;
        int start;
        int result;
    };
    // Starting at 1 skips the slash at 0, so "/s" is found at 8. An empty text is found where the
    // search starts, even at the end; starts of 14 and -1 give -1.
    for (const FindCase& c : {FindCase{"/skip", 0, 8}, FindCase{"/s", 1, 8}, FindCase{"x", 0, -1},
                              FindCase{"", 13, 13}, FindCase{"s", 14, -1}, FindCase{"s", -1, -1}}) {
        EXPECT_EQ(c.result, s.Find(c.sub, c.start)) << c.sub << " from " << c.start;
    }
    struct MidCase {
        int first;
        int count;
        const char* result;
    };
    // A negative first becomes 0 while the count stays 4, giving "/set". A count of 100 from 8 is
    // cut to the five characters left.
    for (const MidCase& c : {MidCase{5, 2, "10"}, MidCase{-3, 4, "/set"}, MidCase{8, 100, "/skip"},
                             MidCase{13, 1, ""}, MidCase{2, 0, ""}}) {
        EXPECT_STREQ(c.result, s.Mid(c.first, c.count)) << c.first << ", " << c.count;
    }
    EXPECT_STREQ("/skip", s.Mid(8));
}

TEST(StringTest, NulNeverEntersTheText) {
    EXPECT_TRUE(CString('\0').IsEmpty());
    // Five characters are offered, but the text stops at the NUL after "ab".
    EXPECT_STREQ("ab", CString("ab\0cd", 5));
    CString s("x");
    s += '\0';
    EXPECT_EQ(1, s.GetLength());
    EXPECT_STREQ("", CString(static_cast<const char*>(nullptr)));
}

TEST(StringTest, MakeLowerLeavesTheTrailBytesOfDoubleByteCharactersAlone) {
    // The multibyte code page holds for the whole process, so it is set back at the end of the
    // test.
    ASSERT_EQ(0, _setmbcp(932));
    // 0x83 0x41 is one Shift-JIS character whose trail byte is an 'A'.
    CString s("AB\x83\x41Z");
    // Lowering byte by byte would turn the trail byte 0x41 into 0x61 and so change the character.
    s.MakeLower();
    EXPECT_STREQ("ab\x83\x41z", s);
    _setmbcp(_MB_CP_ANSI);
}

TEST(StringTest, FormatTakesTextOfAnyLength) {
    const std::string longText(5000, 'x');
    CString s;
    s.Format("%s-%d", longText.c_str(), 42);
    EXPECT_EQ(longText + "-42", std::string(s));
}

TEST(StringTest, LoadStringReadsTheProgramsStringTable) {
    // Called for its effect: the first call binds the application to this module, whose string
    // table LoadString reads.
    TestApp();
    CString s("previous");
    EXPECT_TRUE(s.LoadString(IDS_SHORT));
    EXPECT_STREQ("short", s);
    // A failed load empties the string instead of leaving "short" in it.
    EXPECT_FALSE(s.LoadString(IDS_MISSING));
    EXPECT_TRUE(s.IsEmpty());
}

TEST(StringTest, ABufferWrittenInPlaceEndsAtItsNul) {
    CString s("abc");
    char* buffer = s.GetBuffer(10);
    strcpy(buffer, "written");
    // Without a length, ReleaseBuffer takes it from the NUL: 7 characters of the 10 asked for.
    s.ReleaseBuffer();
    EXPECT_STREQ("written", s);
    EXPECT_EQ(7, s.GetLength());
}

}  // namespace
