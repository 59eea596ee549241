// The skin lists read from memory: the shipped lists, layout variants, and what a line that
// cannot be read does to the scan.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <set>
#include <string>

#include "skin/SkinList.h"
#include "skin/SkinListScan.h"
#include "tests/native/skin/SkinFixtures.h"

namespace {

std::string ImageEntry(const std::string& text, int id) {
    std::string member;
    return FindImageListEntry(text.data(), text.size(), id, member) ? member : "<none>";
}

// A position lookup's answer. The coordinates carry meaning only when result is SKINPOS_FOUND; the
// tests compare them in that case alone.
struct PositionOutcome {
    SkinPositionResult result;
    SkinPosition pos;
};

// The set plays the dialog: the lookup asks the callback whether an id belongs to it. The default
// has four controls, and 4711 is not among them, so it serves as the unknown one. Passing a
// smaller set plays a dialog that lacks some of the buttons.
PositionOutcome PositionEntry(const std::string& text, int id, std::set<int> controls = {1001, 1002, 1003, 1005}) {
    PositionOutcome o{SKINPOS_NOT_FOUND, {}};
    o.result = FindPositionListEntry(text.data(), text.size(), id, [&](int c) { return controls.count(c) != 0; }, o.pos);
    return o;
}

// A missing list throws in the file reader, so it shows as a failed test and not as an empty list
// that happens to hold no entry.
std::string Shipped(const char* name) {
    const std::vector<uint8_t> bytes = ShippedSkinFile(name);
    return std::string(bytes.begin(), bytes.end());
}

TEST(SkinList, ShippedImageListsNameTheStrips) {
    const struct {
        const char* list;
        int id;
        const char* member;
    } cases[] = {
        {"kon_main.txt", 1001, "image/4wifiandbt.bmp"},
        {"kon_main.txt", 1002, "image/4wifi.bmp"},
        {"kon_main.txt", 1003, "image/4bluetooth.bmp"},
        {"kon_main.txt", 1005, "<none>"},
        {"btonly_kon_main.txt", 1002, "image/4bluetooth.bmp"},
        {"btonly_kon_main.txt", 1003, "image/4wifi.bmp"},
        {"nall_main.txt", 1005, "image/4alloff.bmp"},
        {"nbt_main.txt", 1005, "image/4bluetooth_off.bmp"},
        {"nwl_main.txt", 1005, "image/4wifi_off.bmp"},
        {"nwl_main.txt", 1001, "<none>"},
    };
    // One list can appear in several rows, so the failure message needs both the list and the id
    // to point at a row.
    for (const auto& c : cases) EXPECT_EQ(ImageEntry(Shipped(c.list), c.id), c.member) << c.list << " " << c.id;
}

TEST(SkinList, ShippedPositionListsOnlyMoveTheButtons) {
    const PositionOutcome b1002 = PositionEntry(Shipped("kon_main.pos.txt"), 1002);
    // A failed lookup has to end the test here, because the coordinates below would then mean
    // nothing.
    ASSERT_EQ(b1002.result, SKINPOS_FOUND);
    EXPECT_EQ(b1002.pos.left, 91);
    EXPECT_EQ(b1002.pos.top, 87);
    // The last two numbers come back as the -1 that the list holds; the lookup hands the value on
    // and does not interpret it.
    EXPECT_EQ(b1002.pos.right, -1);
    EXPECT_EQ(b1002.pos.bottom, -1);
    EXPECT_EQ(PositionEntry(Shipped("kon_main.pos.txt"), 1003).pos.left, 168);

    const PositionOutcome b1005 = PositionEntry(Shipped("koff_main.pos.txt"), 1005);
    ASSERT_EQ(b1005.result, SKINPOS_FOUND);
    EXPECT_EQ(b1005.pos.left, 14);
    EXPECT_EQ(b1005.pos.top, 44);
    // The selection dialog's list names 1001 first: the switch-off dialog, which has only
    // 1005, stops there.
    EXPECT_EQ(PositionEntry(Shipped("kon_main.pos.txt"), 1005, {1005}).result, SKINPOS_UNKNOWN_CONTROL);
}

// The rows pin down that a list is a stream of whitespace-separated id and name pairs in which
// line breaks have no special role. For "1001\t1002\n1002\tx" the first pair is id 1001 with the
// name "1002", and the second is id 1002 with the name "x". Splitting by lines or searching for
// the id as text would break some of these rows.
TEST(SkinList, ImageListLayoutsReadAlike) {
    const struct {
        const char* what;
        // A std::string and not a C string, because one row holds a NUL byte in the middle. That
        // row passes its length, 10, by hand: five bytes for "1002" and the tab, two for "ab", the
        // NUL and two for "cd".
        std::string text;
        int id;
        const char* member;
    } cases[] = {
        {"CR LF, no final break", "1001\ta.bmp\r\n1002\tb.bmp", 1002, "b.bmp"},
        {"LF only", "1001\ta.bmp\n1002\tb.bmp\n", 1002, "b.bmp"},
        {"trailing CR LF", "1001\ta.bmp\r\n1002\tb.bmp\r\n", 1002, "b.bmp"},
        {"spaces instead of tabs", "1001   a.bmp \n 1002 b.bmp", 1002, "b.bmp"},
        {"all on one line", "1001 a.bmp 1002 b.bmp", 1002, "b.bmp"},
        {"vertical tab and form feed separate too", "1001\va.bmp\f1002\vb.bmp", 1002, "b.bmp"},
        {"two lines for one id: the first wins", "1002\tfirst.bmp\n1002\tsecond.bmp", 1002, "first.bmp"},
        {"plus sign", "+1002\tb.bmp", 1002, "b.bmp"},
        {"leading zeros", "0001002\tb.bmp", 1002, "b.bmp"},
        {"negative id", "-1002\tb.bmp", -1002, "b.bmp"},
        {"name glued to the id", "1002b.bmp", 1002, "b.bmp"},
        {"name starting with digits", "1001\t1002\n1002\tx", 1002, "x"},
        {"name with a NUL byte ends there", std::string("1002\tab\0cd", 10), 1002, "ab"},
        {"high bytes are not whitespace", "1002\t\xA0\x85x", 1002, "\xA0\x85x"},
        {"empty list", "", 1002, "<none>"},
        {"only whitespace", " \r\n\t", 1002, "<none>"},
        {"id with no name at the end", "1001\ta\n1002", 1002, "<none>"},
        {"garbage line ends the scan", "1001\ta\nxyz\n1002\tb", 1002, "<none>"},
        {"garbage line after the match does not matter", "1002\tb\nxyz", 1002, "b"},
        {"lone sign ends the scan", "- 1002\tb", 1002, "<none>"},
        {"two signs end the scan", "+-1002\tb", 1002, "<none>"},
        {"id beyond int saturates", "99999999999\tbig\n1002\tb", INT_MAX, "big"},
        {"id below int saturates", "-99999999999\tsmall", INT_MIN, "small"},
        {"INT_MIN itself", "-2147483648\tm", INT_MIN, "m"},
        {"one past INT_MAX", "2147483648\tm", INT_MAX, "m"},
    };
    for (const auto& c : cases) EXPECT_EQ(ImageEntry(c.text, c.id), c.member) << c.what;
}

TEST(SkinList, OverlongNameIsCutAt255AndTheRestReadOnward) {
    // A token of 255 letters and "8": the name takes the letters, "8" starts the next line.
    const std::string text = "7\t" + std::string(255, 'a') + "8\tb";
    EXPECT_EQ(ImageEntry(text, 7), std::string(255, 'a'));
    // Reading resumes at the character right after the cut and does not skip the rest of the
    // token. That makes "8" the next id and "b" its name.
    EXPECT_EQ(ImageEntry(text, 8), "b");
    // Letters left over cannot be an id: the scan stops there.
    EXPECT_EQ(ImageEntry("7\t" + std::string(300, 'a') + " 8\tb", 8), "<none>");
}

// A line is any five integers in a row: id, left, top, right, bottom. The rows fix the order of
// the checks: all five must be read, then the id must be a known control, and only then is it
// compared with the wanted one. So "4711 1 2" gives SKINPOS_NOT_FOUND, since it never becomes a
// full line. In "1001 1 2 3\n1002 5 6 7 8" the first five integers are 1001, 1, 2, 3 and 1002, so
// 1002 becomes the bottom of 1001.
TEST(SkinList, PositionListsNeedEveryFieldAndKnownControls) {
    const struct {
        const char* what;
        std::string text;
        int id;
        SkinPositionResult result;
        // Left empty in the rows that expect no hit, where it is not compared.
        SkinPosition pos;
    } cases[] = {
        {"moves and sizes", "1001\t10\t20\t110\t84", 1001, SKINPOS_FOUND, {10, 20, 110, 84}},
        {"LF and spaces", "1001 1 2 3 4\n1002 5 6 -1 500\n", 1002, SKINPOS_FOUND, {5, 6, -1, 500}},
        {"two lines for one id: the first wins", "1002 1 1 1 1\n1002 2 2 2 2", 1002, SKINPOS_FOUND, {1, 1, 1, 1}},
        {"unknown control first stops before the control's line", "4711 0 0 0 0\n1002 5 6 -1 -1", 1002,
         SKINPOS_UNKNOWN_CONTROL, {}},
        {"unknown control after the control's line is never looked at", "1002 5 6 -1 -1\n4711 0 0 0 0", 1002,
         SKINPOS_FOUND, {5, 6, -1, -1}},
        {"no line for the id", "1001 1 2 3 4\n1003 1 2 3 4", 1002, SKINPOS_NOT_FOUND, {}},
        {"four fields at the end do not count", "1001 1 2 3 4\n1002 5 6 7", 1002, SKINPOS_NOT_FOUND, {}},
        {"a short line takes the next line's id as its fifth field", "1001 1 2 3\n1002 5 6 7 8", 1001,
         SKINPOS_FOUND, {1, 2, 3, 1002}},
        {"garbage in a field ends the scan", "1001 1 x 3 4\n1002 5 6 7 8", 1002, SKINPOS_NOT_FOUND, {}},
        {"the unknown id of a short line is never checked", "4711 1 2", 1002, SKINPOS_NOT_FOUND, {}},
        {"saturated fields", "1002 99999999999 -99999999999 0 0", 1002, SKINPOS_FOUND, {INT_MAX, INT_MIN, 0, 0}},
    };
    for (const auto& c : cases) {
        const PositionOutcome o = PositionEntry(c.text, c.id);
        EXPECT_EQ(o.result, c.result) << c.what;
        // Without a hit only the result code is part of the expectation; what the lookup leaves in
        // the position is left open.
        if (c.result == SKINPOS_FOUND) {
            EXPECT_EQ(o.pos.left, c.pos.left) << c.what;
            EXPECT_EQ(o.pos.top, c.pos.top) << c.what;
            EXPECT_EQ(o.pos.right, c.pos.right) << c.what;
            EXPECT_EQ(o.pos.bottom, c.pos.bottom) << c.what;
        }
    }
}

// The result is the number of fields read before the scan stopped, or SKIN_SCAN_END when the text
// ran out before the first field. The two must stay apart: "x" gives 0 because something is there
// but is no number, while blank text gives the end code. The same text can count differently per
// format: "12 x" is 2 for an image line, where "x" is a name, but 1 for a position line, where it
// is no integer.
TEST(SkinList, ScannerCountsFieldsAsFscanfDoes) {
    const struct {
        const char* text;
        int image;     // ScanImageLine's result on the first call
        int position;  // ScanPositionLine's
    } cases[] = {
        {"", SKIN_SCAN_END, SKIN_SCAN_END},
        {" \r\n", SKIN_SCAN_END, SKIN_SCAN_END},
        {"x", 0, 0},
        {"-", 0, 0},
        {"12", 1, 1},
        {"12 x", 2, 1},
        {"12 13 14", 2, 3},
        {"1 2 3 4 -", 2, 4},
        {"1 2 3 4 5", 2, 5},
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        int id = 0, fields[SKIN_POSITION_FIELDS];
        // One byte more than the longest name, for the terminating NUL.
        char name[SKIN_NAME_MAX + 1];
        // Each call gets a scanner of its own so that both formats start at the first byte. With a
        // shared one, the position scan would begin behind what the image scan had consumed.
        EXPECT_EQ(SkinTextScanner(text.data(), text.size()).ScanImageLine(id, name), c.image) << c.text;
        EXPECT_EQ(SkinTextScanner(text.data(), text.size()).ScanPositionLine(fields), c.position) << c.text;
    }
}

// The loops over a FILE* with the host's fscanf, on inputs where the host's C library and
// the Windows runtime agree (no overflow): the same answers as in memory.
TEST(SkinList, FileScanAgreesWithMemoryScan) {
    const std::string texts[] = {
        Shipped("kon_main.txt"), Shipped("kon_main.pos.txt"), "1001 a\nxyz\n1002 b", "- 1002 b",
        "1002 1 2 3\n1002 5 6 7 8", "4711 0 0 0 0\n1002 5 6 -1 -1", "7\t" + std::string(255, 'a') + "8\tb 8 1 2 3 4",
    };
    // Accepts each id but 4711, so the text that starts with 4711 takes the unknown-control path
    // in both readers while the others do not.
    const auto isControl = [](int id) { return id != 4711; };
    for (const std::string& text : texts) {
        for (int id : {1001, 1002, 1003, 8}) {
            // A temporary file opens in binary mode, so CR LF pairs reach the scan as written, and
            // it is deleted when closed.
            FILE* f = std::tmpfile();
            ASSERT_NE(f, nullptr);
            std::fwrite(text.data(), 1, text.size(), f);
            // C requires a repositioning call between writing to a stream and reading from it, and
            // the scan has to start at the first byte.
            std::rewind(f);
            std::string fromFile = "<none>";
            // Sets the marker again after a failed scan, so the comparison does not depend on what
            // the scan left in the string.
            if (!ScanImageList(f, id, fromFile)) fromFile = "<none>";
            EXPECT_EQ(fromFile, ImageEntry(text, id)) << text;

            // The image scan has moved the file position, so the same bytes must be rewound before
            // they are read as a position list.
            std::rewind(f);
            SkinPosition a, b;
            const SkinPositionResult ra = ScanPositionList(f, id, isControl, a);
            const SkinPositionResult rb = FindPositionListEntry(text.data(), text.size(), id, isControl, b);
            EXPECT_EQ(ra, rb) << text;
            // Both positions are declared without values and are compared only after a hit. The
            // results were already expected to be equal, so checking one of them is enough.
            if (ra == SKINPOS_FOUND) {
                EXPECT_TRUE(a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom);
            }
            std::fclose(f);
        }
    }
}

}  // namespace
