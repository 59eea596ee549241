// Walks arbitrary bytes as a tar image. Beyond the sanitizers' checks, every member must lie
// inside the image and agree with a plain re-reading of its header, and the walk must stop
// exactly where the re-reading says it stops.
#include <cstdlib>
#include <cstring>

#include "skin/TarWalk.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// The header as a reader would check it by hand: whole header present, GNU magic, 11 octal
// digits, data inside the image. Returns the member size or -1.
long long PlainMemberSize(const uint8_t* image, size_t size, size_t offset) {
    if (offset > size || size - offset < 512) return -1;
    const uint8_t* h = image + offset;
    static const char magic[8] = {'u', 's', 't', 'a', 'r', ' ', ' ', '\0'};
    if (std::memcmp(h + 257, magic, 8) != 0) return -1;
    char digits[12] = {};
    std::memcpy(digits, h + 124, 11);
    if (std::strspn(digits, "01234567") != 11) return -1;
    const long long n = std::strtoll(digits, nullptr, 8);
    if (n > 0xFFFFFFFFLL || static_cast<unsigned long long>(n) > size - offset - 512) return -1;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TarWalk walk(data, size);
    TarEntry entry;
    size_t expectedOffset = 0;
    unsigned sum = 0;
    while (walk.Next(entry)) {
        const long long n = PlainMemberSize(data, size, expectedOffset);
        Check(n >= 0);
        Check(entry.nHeaderOffset == expectedOffset && entry.pHeader == data + expectedOffset);
        Check(entry.nSize == static_cast<uint64_t>(n));
        Check(entry.nDataOffset == expectedOffset + 512 && entry.pData == data + entry.nDataOffset);
        Check(entry.name.size() <= 100);
        Check(std::memchr(entry.name.data(), 0, entry.name.size()) == nullptr);
        Check(entry.name.size() == 100 || entry.pHeader[entry.name.size()] == 0);
        for (uint32_t i = 0; i < entry.nSize; ++i) sum += entry.pData[i];  // reads must stay in bounds
        expectedOffset += 512 + ((entry.nSize + 511) / 512) * 512;
    }
    Check(PlainMemberSize(data, size, expectedOffset) < 0);
    Check(!walk.Next(entry));
    volatile unsigned sink = sum;
    (void)sink;
    return 0;
}
