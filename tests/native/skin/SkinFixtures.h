/*
 * Loads whole files into byte vectors, so that code which takes a pointer and a size can run on
 * real data. The two named loaders join a folder macro to a file name and share one reader, which
 * throws when the file cannot be opened. The build must define both macros as string literals,
 * since they are joined by literal concatenation.
 */
#pragma once
// Files for the native skin tests: the build's fixture folder and the shipped skin folder.
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/native/skin/TarBuilder.h"

inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
    } else {
        throw std::runtime_error("cannot read " + path);
    }
    return bytes;
}

inline std::vector<uint8_t> ShippedArchive() { return ReadFileBytes(KADO_SKIN_FIXTURES "/skin.tar"); }
inline std::vector<uint8_t> ShippedSkinFile(const std::string& name) {
    return ReadFileBytes(KADO_SKIN_IMAGES "/" + name);
}
