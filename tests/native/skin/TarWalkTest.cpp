// The tar walk over the shipped skin archive and over small images that end it early.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "skin/TarWalk.h"
#include "tests/native/skin/SkinFixtures.h"
#include "tests/support/ShippedSkinMembers.h"

namespace {

// One member as the tests expect it. It keeps its own copy of the name and an offset in place of a
// pointer, so expected values can be written as literals and compared with ==.
struct Walked {
    std::string name;
    uint32_t size;
    size_t dataOffset;
    bool operator==(const Walked& o) const {
        return name == o.name && size == o.size && dataOffset == o.dataOffset;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Walked.
// It makes a mismatch between member lists readable.
void PrintTo(const Walked& w, std::ostream* os) { *os << "{\"" << w.name << "\", " << w.size << ", " << w.dataOffset << "}"; }

// Walks to the end and collects the members. endOffset, when given, receives the offset at which
// the walk stopped, which shows which header was refused.
std::vector<Walked> WalkAll(const std::vector<uint8_t>& image, size_t* endOffset = nullptr) {
    TarWalk walk(image.data(), image.size());
    std::vector<Walked> out;
    TarEntry e;
    while (walk.Next(e)) {
        // The entry gives its data both as a pointer and as an offset, and the two must name the
        // same byte.
        EXPECT_EQ(e.pData, image.data() + e.nDataOffset);
        out.push_back({std::string(e.name), e.nSize, e.nDataOffset});
    }
    EXPECT_FALSE(walk.Next(e)) << "an ended walk stays ended";
    if (endOffset) *endOffset = walk.GetOffset();
    return out;
}

TEST(TarWalk, ShippedArchiveHoldsTheTwentyMembersInOrderWithTheirBytes) {
    const std::vector<uint8_t> image = ShippedArchive();

    TarWalk walk(image.data(), image.size());
    TarEntry e;
    size_t i = 0, nextHeader = 0;
    while (walk.Next(e)) {
        // Guards the table lookups below: an archive with more members than the table must end the
        // test before the index runs past it.
        ASSERT_LT(i, std::size(kShippedSkinMembers));
        EXPECT_EQ(e.name, kShippedSkinMembers[i]);
        // Ties each header to the end of the member before it, so a skipped or misplaced block
        // shows at the first member affected.
        EXPECT_EQ(e.nHeaderOffset, nextHeader) << e.name;
        // Every member but the directory entry is a file of the skin folder, byte for byte.
        const std::vector<uint8_t> file = i == 0 ? std::vector<uint8_t>() : ShippedSkinFile(kShippedSkinMembers[i] + 6);
        EXPECT_TRUE(file == std::vector<uint8_t>(e.pData, e.pData + e.nSize)) << e.name;
        // A header block plus the data rounded up to whole blocks. For 57656 bytes that is 113
        // blocks, so the next header lies 512 + 57856 = 58368 bytes further on. A size of 0 adds
        // the header alone.
        nextHeader += 512 + (e.nSize + 511) / 512 * 512;
        ++i;
    }
    EXPECT_EQ(i, std::size(kShippedSkinMembers));
    // The walk stops at the first of the zero blocks that close the archive.
    EXPECT_EQ(walk.GetOffset(), nextHeader);
    // Must come before the range check below, whose start iterator would otherwise lie beyond the
    // end of a shorter image.
    ASSERT_GE(image.size(), nextHeader + 2 * 512);
    EXPECT_TRUE(std::all_of(image.begin() + nextHeader, image.end(), [](uint8_t b) { return b == 0; }));
}

// endOffset is the start of the header the walk would not accept, or the image's size when the
// data ran right up to its end.
struct WalkCase {
    const char* what;
    std::vector<uint8_t> image;
    std::vector<Walked> members;
    size_t endOffset;
};

// Offsets follow from 512-byte blocks. With sizes 512, 1024 and 513 the headers lie at 0, 1024 and
// 2560; the last member's data starts at 3072 and fills two blocks, so the walk ends at 4096.
// Where seven bytes of data end the image without padding, the end is 1536 + 7 = 1543 and not the
// next block boundary at 2048. A refused header leaves the offset at its own start.
std::vector<WalkCase> WalkCases() {
    const std::string tenDigits = "0000000001";  // the eleventh byte stays NUL
    // Exactly the width of the name field, so no NUL follows it there.
    std::string name100(100, 'n');
    return {
        {"empty image", {}, {}, 0},
        {"only zero blocks", TarBuilder().ZeroBlocks(2).Get(), {}, 0},
        {"size 0 continues right behind its header",
         TarBuilder().Member("d/", 0).Member("a", 3).ZeroBlocks(2).Get(),
         {{"d/", 0, 512}, {"a", 3, 1024}}, 1536},
        {"exact multiples of 512 take size / 512 blocks",
         TarBuilder().Member("a", 512).Member("b", 1024).Member("c", 513).ZeroBlocks(1).Get(),
         {{"a", 512, 512}, {"b", 1024, 1536}, {"c", 513, 3072}}, 4096},
        {"POSIX magic ends the walk at once",
         TarBuilder().Member("a", 3, 'x', TarBuilder::kPosixMagic).Member("b", 3).Get(), {}, 0},
        {"POSIX header after a GNU one",
         TarBuilder().Member("a", 3).Member("b", 3, 'x', TarBuilder::kPosixMagic).Get(), {{"a", 3, 512}}, 1024},
        {"duplicates are both walked", TarBuilder().Member("a", 1, '1').Member("a", 2, '2').Get(),
         {{"a", 1, 512}, {"a", 2, 1536}}, 2048},
        {"no terminating block: the image's end ends the walk", TarBuilder().Member("a", 600).Get(),
         {{"a", 600, 512}}, 1536},
        {"header cut short", TarBuilder().Member("a", 1).Header("b", "00000000001").Cut(1).Get(),
         {{"a", 1, 512}}, 1024},
        {"data running past the end", TarBuilder().Member("a", 1).Header("b", "00000001000").Bytes(511).Get(),
         {{"a", 1, 512}}, 1024},
        {"data reaching the end without padding", TarBuilder().Member("a", 1).Header("b", "00000000007").Bytes(7).Get(),
         {{"a", 1, 512}, {"b", 7, 1536}}, 1543},
        {"size too large for 32 bits", TarBuilder().Header("a", "77777777777").ZeroBlocks(1).Get(), {}, 0},
        {"size with a blank", TarBuilder().Member("a", 1).Header("b", " 0000000001").ZeroBlocks(1).Get(),
         {{"a", 1, 512}}, 1024},
        {"size with an 8", TarBuilder().Header("a", "00000000008").ZeroBlocks(1).Get(), {}, 0},
        {"size with a NUL among the digits", TarBuilder().Header("a", tenDigits).ZeroBlocks(1).Get(), {}, 0},
        {"name without NUL takes the whole field", TarBuilder().Member(name100, 0).Get(), {{name100, 0, 512}}, 512},
        {"name ends at its first NUL", TarBuilder().Member(std::string("ab\0cd", 5), 0).Get(), {{"ab", 0, 512}}, 512},
    };
}

TEST(TarWalk, EndsWhereTheImageStopsBeingAGnuArchive) {
    for (const WalkCase& c : WalkCases()) {
        size_t end = 0;
        EXPECT_EQ(WalkAll(c.image, &end), c.members) << c.what;
        EXPECT_EQ(end, c.endOffset) << c.what;
    }
}

// The size is not zero, so it is the null pointer that has to end the walk.
TEST(TarWalk, NullImageHasNoMembers) {
    TarWalk walk(nullptr, 4096);
    TarEntry e;
    EXPECT_FALSE(walk.Next(e));
}

// Eleven octal digits can hold 33 bits, one more than the result. 37777777777 is the largest
// 32-bit value and passes; 40000000000 is one more and must be refused, not wrapped to 0.
TEST(TarWalk, SizeFieldReadsElevenOctalDigits) {
    const struct {
        const char* field;
        bool ok;
        uint32_t size;
    } cases[] = {
        {"00000160470", true, 57656},  // a strip of the shipped archive
        {"00000000000", true, 0},
        {"37777777777", true, 0xFFFFFFFFu},
        {"40000000000", false, 0},
        {"0000000001 ", false, 0},
        {"-0000000001", false, 0},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> h = TarBuilder().Header("a", c.field).Get();
        // A preset that no row expects, so a successful read that stored nothing would show, even
        // in the row for size 0.
        uint32_t size = 12345;
        EXPECT_EQ(TarReadSize(h.data(), size), c.ok) << c.field;
        if (c.ok) {
            EXPECT_EQ(size, c.size) << c.field;
        }
    }
}

}  // namespace
