#pragma once
// The skin archive: every member of the tar image carried as a resource, copied into a
// movable global memory block of its own with a COM stream over it, by exact member name.
//
// Ownership:
// - The archive owns every member's block and stream. They live until ReleaseAll (or the
//   archive's destruction, which does the same for whatever is still held).
// - FindStream hands out a borrowed pointer: not add-referenced, valid until ReleaseAll.
//   The same stream object goes to every caller; it is rewound to byte 0 each time it is
//   handed out, so every decoder that takes it reads the member from its first byte.
//   Callers must not keep a position across two FindStream calls.
// - FindMember hands out the member itself (header, locked data) for readers that want the
//   bytes, such as the skin list reader; also borrowed, valid until ReleaseAll.
// - MemberOfStream finds the member a stream belongs to, so that the image decoder can
//   keep one decoded picture per member (m_pDecoded): the bytes of a member never change
//   while it is held, so that picture cannot go stale. It goes with the member, so an
//   archive whose members were decoded is released before GDI+ shuts down.
//
// GUI thread only; no lock guards the map or the streams.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>
#include <map>
#include <string>

#include "skin/TarWalk.h"

struct SkinMember {
    BYTE m_byHeader[TAR_BLOCK_SIZE] = {};  // the member's header block, copied whole
    HGLOBAL m_hData = nullptr;    // movable, zero-initialised, exactly the member's size; null for size 0
    IStream* m_pStream = nullptr; // over m_hData, which it does not free; null for size 0 or on failure
    BYTE* m_pData = nullptr;      // m_hData locked until ReleaseAll; null without block or on failure
    Gdiplus::Bitmap* m_pDecoded = nullptr;  // the decoder's picture of the stream, once asked for

    // The member's length in bytes, from the stored header.
    DWORD GetSize() const;
};

class SkinArchive {
public:
    SkinArchive() = default;
    SkinArchive(const SkinArchive&) = delete;
    SkinArchive& operator=(const SkinArchive&) = delete;
    ~SkinArchive() { ReleaseAll(); }

    // Walks the tar image of nSize bytes at pArchive (see skin/TarWalk.h for where the walk
    // ends; nothing is read past nSize bytes) and stores a copy of each member under its
    // name. A member whose name is already stored, by this call or an earlier one, replaces
    // it; the replaced member's stream and block are released at once. A member whose block,
    // stream or lock cannot be had is stored without a stream (and its block, if any, is
    // kept for ReleaseAll). Returns the number of members walked.
    size_t Load(const void* pArchive, size_t nSize);

    // The stream of the member with exactly this name, rewound to byte 0; null when there is
    // no such member or it has no stream (a size-0 member, or one whose copy failed).
    IStream* FindStream(const std::string& name) const;

    // The member with exactly this name, or null.
    const SkinMember* FindMember(const std::string& name) const;

    // The member, of any archive of this process, whose stream this is; null for any other
    // stream, and for a member's stream once it has been released.
    static SkinMember* MemberOfStream(IStream* stream);

    // For every member in name order: deletes its decoded picture, releases the stream,
    // unlocks and frees the block, and forgets them. The names stay in the map. Safe to call again.
    void ReleaseAll();

    const std::map<std::string, SkinMember>& GetMembers() const { return m_mapMembers; }

private:
    static void CopyMember(const TarEntry& entry, SkinMember& member);
    static void Release(SkinMember& member);

    // Ordinary byte-string order: bytes compare as unsigned values, a prefix sorts first.
    std::map<std::string, SkinMember> m_mapMembers;
};
