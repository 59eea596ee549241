#include "skin/SkinArchive.h"

#include <cstring>

// Every held member by its stream. GUI thread only, as the archives are. Never destroyed:
// an archive that is a static object (the application's) releases its members while the
// program ends, in no fixed order with this file's statics.
static std::map<IStream*, SkinMember*>& MembersByStream() {
    static auto* s_pMembers = new std::map<IStream*, SkinMember*>;
    return *s_pMembers;
}

DWORD SkinMember::GetSize() const {
    uint32_t nSize = 0;
    return TarReadSize(m_byHeader, nSize) ? nSize : 0;
}

void SkinArchive::CopyMember(const TarEntry& entry, SkinMember& member) {
    std::memcpy(member.m_byHeader, entry.pHeader, TAR_BLOCK_SIZE);
    if (entry.nSize == 0) return;

    member.m_hData = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, entry.nSize);
    if (!member.m_hData) return;
    // The archive frees the block itself, in ReleaseAll: the stream must not.
    if (FAILED(CreateStreamOnHGlobal(member.m_hData, FALSE, &member.m_pStream))) {
        member.m_pStream = nullptr;
        return;
    }
    member.m_pData = static_cast<BYTE*>(GlobalLock(member.m_hData));
    if (!member.m_pData) {
        member.m_pStream->Release();
        member.m_pStream = nullptr;
        return;
    }
    std::memcpy(member.m_pData, entry.pData, entry.nSize);
    MembersByStream()[member.m_pStream] = &member;
}

void SkinArchive::Release(SkinMember& member) {
    // The picture may read its stream again (the frames of a multi-frame image): first.
    delete member.m_pDecoded;
    member.m_pDecoded = nullptr;
    if (member.m_pStream) {
        MembersByStream().erase(member.m_pStream);
        member.m_pStream->Release();
        member.m_pStream = nullptr;
    }
    if (member.m_pData) {
        GlobalUnlock(member.m_hData);
        member.m_pData = nullptr;
    }
    if (member.m_hData) {
        GlobalFree(member.m_hData);
        member.m_hData = nullptr;
    }
}

size_t SkinArchive::Load(const void* pArchive, size_t nSize) {
    TarWalk walk(pArchive, nSize);
    TarEntry entry;
    size_t nWalked = 0;
    while (walk.Next(entry)) {
        ++nWalked;
        SkinMember& member = m_mapMembers[std::string(entry.name)];
        Release(member);  // a member of the same name stored before gives way
        member = SkinMember();
        CopyMember(entry, member);
    }
    return nWalked;
}

IStream* SkinArchive::FindStream(const std::string& name) const {
    const auto it = m_mapMembers.find(name);
    if (it == m_mapMembers.end() || !it->second.m_pStream) return nullptr;
    IStream* pStream = it->second.m_pStream;
    // Several users share one stream object; each decode must start at the first byte.
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    pStream->Seek(zero, STREAM_SEEK_SET, nullptr);
    return pStream;
}

const SkinMember* SkinArchive::FindMember(const std::string& name) const {
    const auto it = m_mapMembers.find(name);
    return it == m_mapMembers.end() ? nullptr : &it->second;
}

SkinMember* SkinArchive::MemberOfStream(IStream* stream) {
    const std::map<IStream*, SkinMember*>& members = MembersByStream();
    const auto it = members.find(stream);
    return it == members.end() ? nullptr : it->second;
}

void SkinArchive::ReleaseAll() {
    for (auto& item : m_mapMembers) Release(item.second);
}
