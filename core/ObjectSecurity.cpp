#include "core/ObjectSecurity.h"

#include <sddl.h>

#include <cstdio>
#include <vector>

#include "core/Ownership.h"
#include "framework/Trace.h"

namespace {

// A token information class read whole.
std::vector<BYTE> TokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS kind) {
    DWORD size = 0;
    ::GetTokenInformation(token, kind, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (!size || !::GetTokenInformation(token, kind, buffer.data(), size, &size)) buffer.clear();
    return buffer;
}

std::string SidText(PSID sid) {
    char* text = nullptr;
    if (!::ConvertSidToStringSidA(sid, &text)) return "";
    std::string result(text);
    ::LocalFree(text);
    return result;
}

// The logon SID among the token's groups (TokenGroups, the group marked
// SE_GROUP_LOGON_ID), else the token's user.
std::string LogonSessionSid() {
    HANDLE raw = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw)) {
        TraceLastError("ObjectSecurity: the process token cannot be read");
        return "";
    }
    UniqueHandle token(raw);
    std::vector<BYTE> groups = TokenInformation(raw, TokenGroups);
    if (!groups.empty()) {
        const auto* list = reinterpret_cast<const TOKEN_GROUPS*>(groups.data());
        for (DWORD i = 0; i < list->GroupCount; ++i)
            if ((list->Groups[i].Attributes & SE_GROUP_LOGON_ID) == SE_GROUP_LOGON_ID)
                return SidText(list->Groups[i].Sid);
    }
    std::vector<BYTE> user = TokenInformation(raw, TokenUser);
    if (user.empty()) {
        TraceLastError("ObjectSecurity: the token has neither a logon SID nor a user");
        return "";
    }
    return SidText(reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid);
}

}  // namespace

std::string NamedObjectSddl(ObjectAudience audience, DWORD rights) {
    // AU: Authenticated Users.
    const std::string trustee =
        audience == ObjectAudience::LogonSession ? LogonSessionSid() : "AU";
    if (trustee.empty()) return "";
    char mask[16];
    snprintf(mask, sizeof mask, "0x%lx", static_cast<unsigned long>(rights));
    // Protected DACL: nothing inherited, nobody but these two (SY: SYSTEM). The label:
    // medium, no write up.
    return "D:P(A;;" + std::string(mask) + ";;;" + trustee + ")(A;;" + mask +
           ";;;SY)S:(ML;;NW;;;ME)";
}

NamedObjectSecurity::NamedObjectSecurity(ObjectAudience audience, DWORD rights) {
    const std::string sddl = NamedObjectSddl(audience, rights);
    if (sddl.empty() || !::ConvertStringSecurityDescriptorToSecurityDescriptorA(
                            sddl.c_str(), SDDL_REVISION_1, &m_pDescriptor, nullptr)) {
        m_pDescriptor = nullptr;
        TraceLastError("ObjectSecurity: no descriptor for \"%s\"", sddl.c_str());
        return;
    }
    m_attributes.nLength = sizeof m_attributes;
    m_attributes.lpSecurityDescriptor = m_pDescriptor;
    m_attributes.bInheritHandle = FALSE;
}

NamedObjectSecurity::~NamedObjectSecurity() {
    if (m_pDescriptor) ::LocalFree(m_pDescriptor);
}
