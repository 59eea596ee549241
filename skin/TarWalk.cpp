#include "skin/TarWalk.h"

#include <cstring>

const uint8_t TAR_GNU_MAGIC[TAR_MAGIC_LENGTH] = {0x75, 0x73, 0x74, 0x61, 0x72, 0x20, 0x20, 0x00};

bool TarHasGnuMagic(const uint8_t* pHeader) {
    return std::memcmp(pHeader + TAR_MAGIC_OFFSET, TAR_GNU_MAGIC, TAR_MAGIC_LENGTH) == 0;
}

bool TarReadSize(const uint8_t* pHeader, uint32_t& nSize) {
    uint64_t value = 0;
    for (size_t i = 0; i < TAR_SIZE_DIGITS; ++i) {
        const uint8_t c = pHeader[TAR_SIZE_OFFSET + i];
        if (c < '0' || c > '7') return false;
        value = value * 8 + (c - '0');  // 11 digits are at most 33 bits: no overflow here
    }
    if (value > UINT32_MAX) return false;
    nSize = static_cast<uint32_t>(value);
    return true;
}

bool TarWalk::Next(TarEntry& entry) {
    if (m_bEnded) return false;
    m_bEnded = true;  // cleared again only when a whole member was read

    if (m_nSize - m_nOffset < TAR_BLOCK_SIZE) return false;
    const uint8_t* pHeader = m_pImage + m_nOffset;
    if (!TarHasGnuMagic(pHeader)) return false;
    uint32_t nSize = 0;
    if (!TarReadSize(pHeader, nSize)) return false;

    const size_t nDataOffset = m_nOffset + TAR_BLOCK_SIZE;
    if (nSize > m_nSize - nDataOffset) return false;

    const void* pNul = std::memchr(pHeader + TAR_NAME_OFFSET, 0, TAR_NAME_LENGTH);
    const size_t nNameLength =
        pNul ? static_cast<size_t>(static_cast<const uint8_t*>(pNul) - pHeader) : TAR_NAME_LENGTH;

    entry.pHeader = pHeader;
    entry.name = std::string_view(reinterpret_cast<const char*>(pHeader + TAR_NAME_OFFSET), nNameLength);
    entry.nSize = nSize;
    entry.nHeaderOffset = m_nOffset;
    entry.nDataOffset = nDataOffset;
    entry.pData = pHeader + TAR_BLOCK_SIZE;

    // The padding of the last member may be cut off; the next header check then fails.
    const uint64_t nPadded = TarDataBlocks(nSize) * TAR_BLOCK_SIZE;
    const size_t nLeft = m_nSize - nDataOffset;
    m_nOffset = nPadded >= nLeft ? m_nSize : nDataOffset + static_cast<size_t>(nPadded);
    m_bEnded = false;
    return true;
}
