#pragma once
// Reading back the security of named objects: what a test compares the program's
// descriptors with.
#include <windows.h>

#include <string>

// The SID as text (S-1-...), or "" when it cannot be converted.
std::string SidText(PSID sid);
// This process's logon SID, from the token's own TokenLogonSid class; "" when it has none.
std::string LogonSid();
// The descriptor's DACL as SDDL text ("D:..."), or "".
std::string DaclText(PSECURITY_DESCRIPTOR descriptor);
// The DACL of the object behind a handle opened with READ_CONTROL, as SDDL text, or "".
std::string ObjectDacl(HANDLE object);
// A descriptor from SDDL text, for SECURITY_ATTRIBUTES; released with LocalFree.
PSECURITY_DESCRIPTOR DescriptorFromSddl(const char* sddl);
// An auto-reset event named name whose DACL grants everyone waiting only, as an event of a
// program at a higher level refuses a lower one; null when it cannot be made.
HANDLE CreateWaitOnlyEvent(const char* name);
