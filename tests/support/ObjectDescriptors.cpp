#include "tests/support/ObjectDescriptors.h"

#include <aclapi.h>
#include <sddl.h>

std::string SidText(PSID sid) {
    char* text = nullptr;
    if (!::ConvertSidToStringSidA(sid, &text)) return "";
    std::string result(text);
    ::LocalFree(text);
    return result;
}

std::string LogonSid() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return "";
    BYTE buffer[256];
    DWORD size = 0;
    std::string sid;
    if (::GetTokenInformation(token, TokenLogonSid, buffer, sizeof buffer, &size) &&
        reinterpret_cast<TOKEN_GROUPS*>(buffer)->GroupCount == 1)
        sid = SidText(reinterpret_cast<TOKEN_GROUPS*>(buffer)->Groups[0].Sid);
    ::CloseHandle(token);
    return sid;
}

std::string DaclText(PSECURITY_DESCRIPTOR descriptor) {
    char* text = nullptr;
    if (!::ConvertSecurityDescriptorToStringSecurityDescriptorA(
            descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr))
        return "";
    std::string result(text);
    ::LocalFree(text);
    return result;
}

std::string ObjectDacl(HANDLE object) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(object, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                          nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return "";
    std::string text = DaclText(descriptor);
    ::LocalFree(descriptor);
    return text;
}

PSECURITY_DESCRIPTOR DescriptorFromSddl(const char* sddl) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1,
                                                                &descriptor, nullptr))
        return nullptr;
    return descriptor;
}

HANDLE CreateWaitOnlyEvent(const char* name) {
    PSECURITY_DESCRIPTOR waitOnly = DescriptorFromSddl("D:P(A;;0x100000;;;WD)");
    if (!waitOnly) return nullptr;
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, waitOnly, FALSE};
    HANDLE event = ::CreateEventA(&attributes, FALSE, FALSE, name);
    ::LocalFree(waitOnly);
    return event;
}
