#pragma once
// Walks the members of a tar image held in memory, without copying anything.
//
// Only the fields the skin reader needs are read: the name (bytes up to the first NUL of
// the 100-byte field), the size (11 octal digits at offset 124) and the GNU magic
// "ustar  \0" at offset 257. The walk ends, for good, at the first of:
// - fewer than 512 bytes left for a header;
// - a header whose magic is not the GNU one (the zero blocks that close an archive, and
//   headers written in the POSIX form, "ustar\0" "00");
// - a size field with anything but octal digits;
// - member data that would run past the end of the image.
// Member data is padded to whole 512-byte blocks; padding missing at the very end of the
// image is tolerated (the member is complete, and the next header is then out of reach).
#include <cstddef>
#include <cstdint>
#include <string_view>

enum : size_t {
    TAR_BLOCK_SIZE = 512,
    TAR_NAME_OFFSET = 0,
    TAR_NAME_LENGTH = 100,
    TAR_SIZE_OFFSET = 124,
    TAR_SIZE_DIGITS = 11,
    TAR_MAGIC_OFFSET = 257,
    TAR_MAGIC_LENGTH = 8,
};

// "ustar", two blanks, NUL: the GNU form of the magic and version fields.
extern const uint8_t TAR_GNU_MAGIC[TAR_MAGIC_LENGTH];

// One member as found in the image. Every pointer and view points into the image.
struct TarEntry {
    const uint8_t* pHeader = nullptr;  // the member's 512-byte header block
    std::string_view name;             // into the header's name field
    uint32_t nSize = 0;                // data length in bytes
    size_t nHeaderOffset = 0;          // offset of the header in the image
    size_t nDataOffset = 0;            // offset of the data: just behind the header
    const uint8_t* pData = nullptr;    // pHeader + 512 (valid for nSize bytes)
};

// True when the header's magic and version fields hold the GNU form.
bool TarHasGnuMagic(const uint8_t* pHeader);

// Reads the size field of a header. False when any of its 11 characters is not an octal
// digit or the value does not fit 32 bits.
bool TarReadSize(const uint8_t* pHeader, uint32_t& nSize);

// Number of 512-byte blocks that nSize bytes of member data occupy.
constexpr uint64_t TarDataBlocks(uint64_t nSize) { return (nSize + TAR_BLOCK_SIZE - 1) / TAR_BLOCK_SIZE; }

class TarWalk {
public:
    TarWalk(const void* pImage, size_t nSize)
        : m_pImage(static_cast<const uint8_t*>(pImage)), m_nSize(pImage ? nSize : 0) {}

    // Fills entry with the next member and moves past it; false once the walk has ended
    // (and on every later call).
    bool Next(TarEntry& entry);

    // Offset of the next header to be read; where the walk stopped once it has ended.
    size_t GetOffset() const { return m_nOffset; }

private:
    const uint8_t* m_pImage;
    size_t m_nSize;
    size_t m_nOffset = 0;
    bool m_bEnded = false;
};
