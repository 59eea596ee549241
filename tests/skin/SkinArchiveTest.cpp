// The skin archive over the shipped resource and over small images: what is stored, what
// FindStream hands out, and what is released when.
#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "skin/CTPButton.h"
#include "skin/SkinArchive.h"
#include "tests/native/skin/TarBuilder.h"
#include "tests/skin/ShippedArchive.h"
#include "tests/skin/SkinTestResources.h"
#include "tests/skin/SkinTestSupport.h"
#include "tests/support/GdiplusSession.h"

namespace {

std::vector<uint8_t> ReadStream(IStream* pStream, ULONG nMax = 1 << 20) {
    std::vector<uint8_t> bytes(nMax);
    ULONG nRead = 0;
    if (FAILED(pStream->Read(bytes.data(), nMax, &nRead))) nRead = 0;
    bytes.resize(nRead);
    return bytes;
}

ULONG RefCount(IUnknown* p) {
    p->AddRef();
    return p->Release();
}

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

class ShippedArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ArchiveBytes bytes = ShippedArchive();
        ASSERT_NE(bytes.pData, nullptr) << "resource TAR 149 missing from the test program";
        m_pBytes = static_cast<const uint8_t*>(bytes.pData);
        m_nBytes = bytes.nSize;
        ASSERT_EQ(m_archive.Load(bytes.pData, bytes.nSize), 20u);
    }
    SkinArchive m_archive;
    const uint8_t* m_pBytes = nullptr;
    size_t m_nBytes = 0;
};

TEST_F(ShippedArchiveTest, HoldsTwentyMembersNineteenWithStreams) {
    size_t nStreams = 0;
    for (const auto& item : m_archive.GetMembers()) {
        const SkinMember& m = item.second;
        if (!m.m_pStream) continue;
        ++nStreams;
        EXPECT_NE(m.m_pData, nullptr) << item.first;
        EXPECT_EQ(GlobalSize(m.m_hData), m.GetSize()) << item.first;
        STATSTG st = {};
        ASSERT_HRESULT_SUCCEEDED(m.m_pStream->Stat(&st, STATFLAG_NONAME));
        EXPECT_EQ(st.cbSize.QuadPart, m.GetSize()) << item.first;
    }
    EXPECT_EQ(m_archive.GetMembers().size(), 20u);
    EXPECT_EQ(nStreams, 19u);
}

TEST_F(ShippedArchiveTest, MembersAreCopiesOfTheResourceBytes) {
    // Each member's copy equals the bytes behind its header in the resource.
    TarWalk walk(m_pBytes, m_nBytes);
    TarEntry e;
    while (walk.Next(e)) {
        const SkinMember* m = m_archive.FindMember(std::string(e.name));
        ASSERT_NE(m, nullptr) << e.name;
        EXPECT_EQ(std::memcmp(m->m_byHeader, e.pHeader, 512), 0) << e.name;
        if (e.nSize == 0) continue;
        EXPECT_NE(m->m_pData, e.pData) << "a copy, not the resource itself";
        EXPECT_EQ(std::memcmp(m->m_pData, e.pData, e.nSize), 0) << e.name;
        IStream* s = m_archive.FindStream(std::string(e.name));
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(ReadStream(s) == std::vector<uint8_t>(e.pData, e.pData + e.nSize)) << e.name;
    }
}

TEST_F(ShippedArchiveTest, LookupsAreExactAndCaseSensitive) {
    const struct {
        const char* name;
        bool member;
        bool stream;
    } cases[] = {
        {"image/W3x_map.png", true, true},
        {"image/w3x_map.png", false, false},
        {"IMAGE/W3x_map.png", false, false},
        {"image/W3x_map.png ", false, false},
        {"W3x_map.png", false, false},
        {"image/", true, false},  // the directory entry: recorded, no stream
        {"image", false, false},
        {"image/kon_main.txt", true, true},
        {"image/missing.png", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_archive.FindMember(c.name) != nullptr, c.member) << c.name;
        EXPECT_EQ(m_archive.FindStream(c.name) != nullptr, c.stream) << c.name;
    }
    const SkinMember* dir = m_archive.FindMember("image/");
    EXPECT_EQ(dir->m_hData, nullptr);
    EXPECT_EQ(dir->m_pData, nullptr);
    EXPECT_EQ(dir->GetSize(), 0u);
}

TEST_F(ShippedArchiveTest, StreamHandedOutAgainStartsAtTheFirstByte) {
    IStream* first = m_archive.FindStream("image/W3x_map.png");
    ASSERT_NE(first, nullptr);
    std::vector<uint8_t> head = ReadStream(first, 8);
    ASSERT_EQ(head.size(), 8u);
    EXPECT_EQ(std::memcmp(head.data(), kPngSignature, 8), 0);
    LARGE_INTEGER at;
    at.QuadPart = 1000;
    first->Seek(at, STREAM_SEEK_SET, nullptr);

    IStream* again = m_archive.FindStream("image/W3x_map.png");
    EXPECT_EQ(again, first) << "one shared stream object";
    head = ReadStream(again, 8);
    ASSERT_EQ(head.size(), 8u);
    EXPECT_EQ(std::memcmp(head.data(), kPngSignature, 8), 0);
    EXPECT_EQ(RefCount(again), 1u) << "FindStream does not add a reference";
}

TEST_F(ShippedArchiveTest, DecoderGetsTheWholeImageEachTime) {
    GdiplusSession gdiplus;
    ASSERT_EQ(gdiplus.Status(), Gdiplus::Ok);
    for (int i = 0; i < 3; ++i) {
        Gdiplus::GpImage* image = nullptr;
        ASSERT_EQ(Gdiplus::DllExports::GdipLoadImageFromStream(m_archive.FindStream("image/W3x_map.png"), &image),
                  Gdiplus::Ok)
            << "decode " << i;
        UINT w = 0, h = 0;
        Gdiplus::DllExports::GdipGetImageWidth(image, &w);
        Gdiplus::DllExports::GdipGetImageHeight(image, &h);
        EXPECT_EQ(w, 257u);
        EXPECT_EQ(h, 201u);
        Gdiplus::DllExports::GdipDisposeImage(image);
    }
}

TEST_F(ShippedArchiveTest, ReleaseAllReleasesEveryStreamAndBlockOnce) {
    IStream* s = m_archive.FindStream("image/kon_main.txt");
    ASSERT_NE(s, nullptr);
    HGLOBAL h = m_archive.FindMember("image/kon_main.txt")->m_hData;
    s->AddRef();  // keeps the stream object alive to count the archive's release

    m_archive.ReleaseAll();
    EXPECT_EQ(s->Release(), 0u) << "the archive gave up exactly its one reference";
    EXPECT_EQ(GlobalSize(h), 0u) << "the block is freed";
    for (const auto& item : m_archive.GetMembers()) {
        EXPECT_EQ(item.second.m_pStream, nullptr) << item.first;
        EXPECT_EQ(item.second.m_hData, nullptr) << item.first;
        EXPECT_EQ(item.second.m_pData, nullptr) << item.first;
    }
    EXPECT_EQ(m_archive.GetMembers().size(), 20u) << "names stay";
    EXPECT_EQ(m_archive.FindStream("image/W3x_map.png"), nullptr);
    m_archive.ReleaseAll();  // nothing left to release
}

std::string StreamText(const SkinArchive& archive, const char* name) {
    IStream* s = archive.FindStream(name);
    if (!s) return "<no stream>";
    const std::vector<uint8_t> b = ReadStream(s);
    return std::string(b.begin(), b.end());
}

TEST(SkinArchive, LaterMemberOfTheSameNameReplacesAndReleasesTheEarlier) {
    // Within one image.
    SkinArchive archive;
    const std::vector<uint8_t> twice = TarBuilder().Member("a", 3, '1').Member("a", 5, '2').ZeroBlocks(2).Get();
    EXPECT_EQ(archive.Load(twice.data(), twice.size()), 2u);
    EXPECT_EQ(archive.GetMembers().size(), 1u);
    EXPECT_EQ(StreamText(archive, "a"), "22222");

    // Across two loads: the replaced stream and block are let go at once.
    IStream* old = archive.FindStream("a");
    HGLOBAL hOld = nullptr;
    ASSERT_HRESULT_SUCCEEDED(GetHGlobalFromStream(old, &hOld));
    old->AddRef();
    const std::vector<uint8_t> again = TarBuilder().Member("a", 4, '3').ZeroBlocks(2).Get();
    archive.Load(again.data(), again.size());
    EXPECT_EQ(old->Release(), 0u) << "the archive released the replaced stream";
    // Freed: either gone, or already reused for the new copy (4 bytes where it held 3).
    const HGLOBAL hNew = archive.FindMember("a")->m_hData;
    EXPECT_TRUE(hOld == hNew || GlobalSize(hOld) == 0) << "the replaced block is freed";
    EXPECT_EQ(StreamText(archive, "a"), "3333");

    // A size-0 member replacing one with data leaves no stream behind.
    const std::vector<uint8_t> empty = TarBuilder().Member("a", 0).ZeroBlocks(2).Get();
    archive.Load(empty.data(), empty.size());
    EXPECT_EQ(archive.FindStream("a"), nullptr);
    EXPECT_EQ(archive.FindMember("a")->m_hData, nullptr);
}

TEST(SkinArchive, SmallImages) {
    const struct {
        const char* what;
        std::vector<uint8_t> image;
        size_t walked;
        std::vector<std::pair<std::string, std::string>> members;  // name, stream text
    } cases[] = {
        {"size 0 has no stream and the next member follows its header",
         TarBuilder().Member("d/", 0).Member("d/x", 3, 'x').ZeroBlocks(2).Get(), 2,
         {{"d/", "<no stream>"}, {"d/x", "xxx"}}},
        {"POSIX headers load as an empty archive", TarBuilder().Member("a", 3, 'x', TarBuilder::kPosixMagic).Get(), 0, {}},
        {"a member cut short is left out", TarBuilder().Member("a", 2, 'a').Member("b", 600, 'b').Cut(500).Get(), 1,
         {{"a", "aa"}}},
        {"exactly 512 bytes", TarBuilder().Member("a", 512, 'a').Member("b", 1, 'b').Get(), 2,
         {{"a", std::string(512, 'a')}, {"b", "b"}}},
    };
    for (const auto& c : cases) {
        SkinArchive archive;
        EXPECT_EQ(archive.Load(c.image.data(), c.image.size()), c.walked) << c.what;
        EXPECT_EQ(archive.GetMembers().size(), c.members.size()) << c.what;
        for (const auto& m : c.members) EXPECT_EQ(StreamText(archive, m.first.c_str()), m.second) << c.what;
    }
}

TEST(SkinArchive, NeverReadsPastTheGivenSize) {
    // Each image ends right at the end of a committed page, followed by an inaccessible one,
    // with no closing zero blocks: any read beyond its size faults.
    const std::vector<uint8_t> image = TarBuilder().Member("a", 700, 'a').Member("b", 1, 'b').Get();  // 2560 bytes
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    const size_t nPage = si.dwPageSize;
    const size_t nSpan = (image.size() + nPage - 1) / nPage * nPage;
    uint8_t* base = static_cast<uint8_t*>(VirtualAlloc(nullptr, nSpan + nPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(base, nullptr);
    DWORD old;
    ASSERT_TRUE(VirtualProtect(base + nSpan, nPage, PAGE_NOACCESS, &old));

    const struct {
        size_t size;
        size_t members;
    } cases[] = {
        {2560, 2},  // whole
        {2049, 2},  // b's padding cut off: b is complete
        {2048, 1},  // b's data byte missing
        {1600, 1},  // inside b's header
        {1535, 1},  // inside a's padding
        {1000, 0},  // inside a's data
        {100, 0},
        {0, 0},
    };
    for (const auto& c : cases) {
        uint8_t* at = base + nSpan - c.size;
        std::memcpy(at, image.data(), c.size);
        SkinArchive archive;
        EXPECT_EQ(archive.Load(at, c.size), c.members) << c.size << " bytes";
        EXPECT_EQ(archive.GetMembers().size(), c.members) << c.size << " bytes";
    }
    VirtualFree(base, 0, MEM_RELEASE);
}

// --- Decoding members ---------------------------------------------------------------------

// An archive image of one member holding exactly bytes.
std::vector<uint8_t> OneMemberImage(const char* name, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> image = TarBuilder().Member(name, bytes.size(), 0).ZeroBlocks(2).Get();
    std::copy(bytes.begin(), bytes.end(), image.begin() + TAR_BLOCK_SIZE);
    return image;
}

UINT FramesOf(Gdiplus::Bitmap* image) {
    GUID dimension;
    if (image->GetFrameDimensionsCount() == 0 || image->GetFrameDimensionsList(&dimension, 1) != Gdiplus::Ok) return 0;
    return image->GetFrameCount(&dimension);
}

// The pixels of the frame shown, as 32-bit ARGB; empty for an image without pixels.
std::vector<uint32_t> PixelsOf(Gdiplus::Bitmap* image) {
    const Gdiplus::Rect all(0, 0, static_cast<INT>(image->GetWidth()), static_cast<INT>(image->GetHeight()));
    Gdiplus::BitmapData bits = {};
    if (all.Width == 0 || image->LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &bits) != Gdiplus::Ok)
        return {};
    std::vector<uint32_t> pixels;
    for (INT y = 0; y < all.Height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const BYTE*>(bits.Scan0) + y * bits.Stride);
        pixels.insert(pixels.end(), row, row + all.Width);
    }
    image->UnlockBits(&bits);
    return pixels;
}

// A pop-up decodes the same members on every opening. Each decode must still be a picture
// of its own, as a fresh decode of the bytes would be: the button deletes it, and an
// animation moves its frames.
TEST(SkinArchive, EachDecodeOfAMemberIsAPictureOfItsOwnAsAFreshDecodeIs) {
    GdiplusSession gdiplus;
    ASSERT_EQ(gdiplus.Status(), Gdiplus::Ok);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        UINT frames;
    } cases[] = {
        {"a still BMP strip", TestResource(IDR_TEST_STRIP301), 1},
        {"a GIF of three frames", TestResource(IDR_TEST_ANIM3), 3},
        {"bytes that are no image", std::vector<uint8_t>(40, 'x'), 0},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.bytes.empty()) << c.what;
        StreamOnBytes plainStream(c.bytes.data(), c.bytes.size());
        std::unique_ptr<Gdiplus::Bitmap> fresh(DecodeSkinImage(plainStream.Get()));
        ASSERT_TRUE(fresh) << c.what;
        SkinArchive archive;
        const std::vector<uint8_t> image = OneMemberImage("m", c.bytes);
        ASSERT_EQ(archive.Load(image.data(), image.size()), 1u) << c.what;

        std::unique_ptr<Gdiplus::Bitmap> first(DecodeSkinImage(archive.FindStream("m")));
        std::unique_ptr<Gdiplus::Bitmap> second(DecodeSkinImage(archive.FindStream("m")));
        ASSERT_TRUE(first && second) << c.what;
        EXPECT_NE(first.get(), second.get()) << c.what;
        for (Gdiplus::Bitmap* decoded : {first.get(), second.get()}) {
            EXPECT_EQ(decoded->GetWidth(), fresh->GetWidth()) << c.what;
            EXPECT_EQ(decoded->GetHeight(), fresh->GetHeight()) << c.what;
            EXPECT_EQ(decoded->GetPixelFormat(), fresh->GetPixelFormat()) << c.what;
            EXPECT_EQ(FramesOf(decoded), c.frames) << c.what;
            EXPECT_EQ(PixelsOf(decoded), PixelsOf(fresh.get())) << c.what;
        }
        // One picture moved on or gone leaves the other as it was.
        if (c.frames > 1) first->SelectActiveFrame(&Gdiplus::FrameDimensionTime, 1);
        const std::vector<uint32_t> moved = PixelsOf(first.get());
        first.reset();
        EXPECT_EQ(PixelsOf(second.get()), PixelsOf(fresh.get())) << c.what;
        if (c.frames > 1) {
            EXPECT_NE(moved, PixelsOf(fresh.get())) << c.what << ": frame 1 is another colour";
        }
    }
}

// A member replaced by a later load is decoded from its new bytes.
TEST(SkinArchive, AReplacedMemberDecodesToItsNewPicture) {
    GdiplusSession gdiplus;
    ASSERT_EQ(gdiplus.Status(), Gdiplus::Ok);
    SkinArchive archive;
    const std::vector<uint8_t> strip = OneMemberImage("m", TestResource(IDR_TEST_STRIP301));
    const std::vector<uint8_t> gif = OneMemberImage("m", TestResource(IDR_TEST_ANIM3));
    archive.Load(strip.data(), strip.size());
    delete DecodeSkinImage(archive.FindStream("m"));
    archive.Load(gif.data(), gif.size());
    std::unique_ptr<Gdiplus::Bitmap> now(DecodeSkinImage(archive.FindStream("m")));
    ASSERT_TRUE(now);
    EXPECT_EQ(FramesOf(now.get()), 3u);
    EXPECT_NE(now->GetWidth(), 301u);
}

}  // namespace
