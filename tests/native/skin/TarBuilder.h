#pragma once
// Small tar images built in memory, header by header, for the archive tests on both sides.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A tar image assembled header by header.
class TarBuilder {
public:
    static constexpr char kGnuMagic[8] = {'u', 's', 't', 'a', 'r', ' ', ' ', '\0'};
    static constexpr char kPosixMagic[8] = {'u', 's', 't', 'a', 'r', '\0', '0', '0'};

    // A header with the name, the size written as 11 octal digits, and the magic.
    TarBuilder& Header(const std::string& name, const std::string& sizeField, const char (&magic)[8] = kGnuMagic) {
        const size_t at = m_bytes.size();
        m_bytes.resize(at + 512, 0);
        for (size_t i = 0; i < name.size() && i < 100; ++i) m_bytes[at + i] = static_cast<uint8_t>(name[i]);
        for (size_t i = 0; i < sizeField.size() && i < 12; ++i) m_bytes[at + 124 + i] = static_cast<uint8_t>(sizeField[i]);
        for (size_t i = 0; i < 8; ++i) m_bytes[at + 257 + i] = static_cast<uint8_t>(magic[i]);
        return *this;
    }
    // A whole member: header, data filled with fill, zero padding to the block.
    TarBuilder& Member(const std::string& name, size_t size, uint8_t fill = 'x', const char (&magic)[8] = kGnuMagic) {
        char field[16];
        std::snprintf(field, sizeof field, "%011zo", size);
        Header(name, field, magic);
        m_bytes.resize(m_bytes.size() + size, fill);
        m_bytes.resize((m_bytes.size() + 511) / 512 * 512, 0);
        return *this;
    }
    TarBuilder& Bytes(size_t n, uint8_t value = 0) {
        m_bytes.resize(m_bytes.size() + n, value);
        return *this;
    }
    TarBuilder& ZeroBlocks(size_t n) { return Bytes(n * 512); }
    TarBuilder& Cut(size_t n) {
        m_bytes.resize(m_bytes.size() - n);
        return *this;
    }
    const std::vector<uint8_t>& Get() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};
