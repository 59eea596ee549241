// The program's list scanning (fscanf over a scratch file) against the in-memory scanner
// that the native tests and fuzzers exercise: both must read every input alike.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "skin/ScratchFile.h"
#include "skin/SkinArchive.h"
#include "skin/SkinList.h"
#include "skin/SkinListScan.h"
#include "tests/skin/ShippedArchive.h"

namespace {

// Everything one reader saw: each call's field count and the fields of the full lines,
// up to and including the first call that did not read a full line.
struct Reading {
    std::vector<int> counts;
    std::vector<std::string> lines;
    bool operator==(const Reading& o) const { return counts == o.counts && lines == o.lines; }
};

template <class ReadLine>
Reading ReadImageLines(ReadLine&& read) {
    Reading r;
    int id = 0;
    char name[SKIN_NAME_MAX + 1];
    for (;;) {
        const int n = read(id, name);
        r.counts.push_back(n);
        if (n != SKIN_IMAGE_FIELDS) return r;
        r.lines.push_back(std::to_string(id) + "|" + name);
    }
}

template <class ReadLine>
Reading ReadPositionLines(ReadLine&& read) {
    Reading r;
    int f[SKIN_POSITION_FIELDS];
    for (;;) {
        const int n = read(f);
        r.counts.push_back(n);
        if (n != SKIN_POSITION_FIELDS) return r;
        std::string line;
        for (int v : f) line += std::to_string(v) + " ";
        r.lines.push_back(line);
    }
}

void PrintTo(const Reading& r, std::ostream* os) {
    for (int n : r.counts) *os << n << " ";
    for (const std::string& l : r.lines) *os << "[" << l << "]";
}

const std::string kInputs[] = {
    "1001\timage/4wifiandbt.bmp\r\n1002\timage/4wifi.bmp\r\n1003\timage/4bluetooth.bmp",
    "1001\ta.bmp\n1002\tb.bmp",                // LF only
    "1001\ta.bmp\r\n1002\tb.bmp\r\n",          // trailing line break
    "1001   a.bmp \n 1002 b.bmp  ",            // spaces
    "\v1001\fa.bmp\t\t\t1002\r\rb.bmp",        // other whitespace
    "1002\tfirst.bmp\n1002\tsecond.bmp",      // two lines for one id
    "1001\t14\t87\t-1\t-1\r\n1002\t91\t87\t-1\t-1\r\n1003\t168\t87\t-1\t-1",
    "4711\t0\t0\t0\t0\n1002\t5\t6\t-1\t500",  // unknown id first
    "1001 1 2 3\n1002 5 6 7 8",               // short line takes the next id
    "1001 a\nxyz\n1002 b",                     // garbage token
    "1001 1 x 3 4\n1002 5 6 7 8",             // garbage field
    "- 1002 b", "-", "+", "+-5 a", "--5 a", "+1002 b", "-1002 b", "0001002 b", "1002b.bmp",
    "12", "12 ", "1 2 3 4", "1 2 3 4 -", "",  " \r\n\t ",
    "2147483647 a 2147483648 b 4294967296 c 99999999999999999999 d",
    "-2147483648 a -2147483649 b -99999999999999999999 c",
    "1002 0 00000000000000000000000000000000001 -0 +0",
    std::string("1002\tab\0cd 1003 x", 17),  // NUL inside a name
    std::string("\0 1002 x", 8),             // NUL where an id should be
    "1002\t\x1A\x1A 1003\t\x1A",             // Ctrl-Z is data, not an end
    "1002\t\xA0\xFF\x85 1003\t\x80",         // high bytes are not whitespace
    "7\t" + std::string(255, 'a') + "8\tb",  // 255-byte name, then the rest
    "7\t" + std::string(300, 'a') + " 8\tb",
    "0x10 a 010 b 1e3 c 1.5 d",
};

const int kIds[] = {1001, 1002, 1003, 1005, 7, 8, 12, 0, -1002, INT_MAX, INT_MIN};

class ScanAgreement : public ::testing::Test {
protected:
    FILE* Scratch(const std::string& text) {
        EXPECT_TRUE(m_file.Create(text.data(), text.size()));
        return m_file.GetFile();
    }
    ScratchFile m_file;
};

TEST_F(ScanAgreement, LineByLine) {
    for (const std::string& text : kInputs) {
        SkinTextScanner mem(text.data(), text.size());
        FILE* f = Scratch(text);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(ReadImageLines([&](int& id, char (&n)[SKIN_NAME_MAX + 1]) { return ScanImageLine(f, id, n); }),
                  ReadImageLines([&](int& id, char (&n)[SKIN_NAME_MAX + 1]) { return mem.ScanImageLine(id, n); }))
            << "image lines of \"" << text << "\"";

        SkinTextScanner mem2(text.data(), text.size());
        f = Scratch(text);
        EXPECT_EQ(ReadPositionLines([&](int (&v)[SKIN_POSITION_FIELDS]) { return ScanPositionLine(f, v); }),
                  ReadPositionLines([&](int (&v)[SKIN_POSITION_FIELDS]) { return mem2.ScanPositionLine(v); }))
            << "position lines of \"" << text << "\"";
    }
}

TEST_F(ScanAgreement, Lookups) {
    const std::set<int> controls = {1001, 1002, 1003, 1005, 7, 8, 12, 0};
    const auto isControl = [&](int id) { return controls.count(id) != 0; };
    for (const std::string& text : kInputs) {
        for (int id : kIds) {
            std::string fromFile = "<none>", fromMemory = "<none>";
            ScanImageList(Scratch(text), id, fromFile);
            FindImageListEntry(text.data(), text.size(), id, fromMemory);
            EXPECT_EQ(fromFile, fromMemory) << id << " in \"" << text << "\"";

            SkinPosition a, b;
            const SkinPositionResult ra = ScanPositionList(Scratch(text), id, isControl, a);
            const SkinPositionResult rb = FindPositionListEntry(text.data(), text.size(), id, isControl, b);
            EXPECT_EQ(ra, rb) << id << " in \"" << text << "\"";
            if (ra == SKINPOS_FOUND && rb == SKINPOS_FOUND) {
                EXPECT_TRUE(a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom)
                    << id << " in \"" << text << "\"";
            }
        }
    }
}

// The lists as the dialogs will read them: member bytes from the archive into a scratch file.
TEST(SkinListScan, ShippedListsThroughScratchFiles) {
    const ArchiveBytes bytes = ShippedArchive();
    SkinArchive archive;
    ASSERT_EQ(archive.Load(bytes.pData, bytes.nSize), 20u);
    auto scratch = [&](const char* name, ScratchFile& file) {
        const SkinMember* m = archive.FindMember(name);
        return m && file.Create(m->m_pData, m->GetSize());
    };

    ScratchFile images;
    ASSERT_TRUE(scratch("image/kon_main.txt", images));
    std::string member;
    ASSERT_TRUE(ScanImageList(images.GetFile(), 1002, member));
    EXPECT_EQ(member, "image/4wifi.bmp");
    EXPECT_NE(archive.FindStream(member), nullptr);

    ScratchFile positions;
    ASSERT_TRUE(scratch("image/kon_main.pos.txt", positions));
    SkinPosition pos;
    ASSERT_EQ(ScanPositionList(positions.GetFile(), 1002, [](int id) { return id >= 1001 && id <= 1003; }, pos),
              SKINPOS_FOUND);
    EXPECT_EQ(pos.left, 91);
    EXPECT_EQ(pos.top, 87);
    EXPECT_LT(pos.right, 0);

    // A member without a block reads as an empty list.
    ScratchFile empty;
    ASSERT_TRUE(scratch("image/", empty));
    EXPECT_FALSE(ScanImageList(empty.GetFile(), 1002, member));
}

}  // namespace
