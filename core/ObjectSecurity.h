#pragma once
// The security of the named objects other programs signal or take: the tray program's two
// events and the radio cycle lock. A program with uiAccess, or one started elevated, gives
// what it creates its own integrity level and, elevated, a DACL for administrators only:
// the ordinary programs of the same user could then no longer open them. Each object is
// given instead a DACL that grants the other side exactly the rights it needs, and SYSTEM
// the same, and a medium mandatory label with no-write-up: every program at medium level
// or above may signal or take the object, none below.
//
// The creator's own handle keeps every right whatever the DACL says (a handle to an object
// it has just created has full access); everyone else, the creator's next open included,
// gets only what the DACL grants.
#include <windows.h>

#include <string>

// What the other side needs: set an event; wait on a mutex and release it.
enum : DWORD {
    SIGNAL_EVENT_RIGHTS = SYNCHRONIZE | EVENT_MODIFY_STATE,
    CYCLE_LOCK_RIGHTS = SYNCHRONIZE | MUTEX_MODIFY_STATE,
};

// Who besides SYSTEM is granted those rights.
enum class ObjectAudience {
    // The programs of this logon session, by the logon SID of the process token, which
    // the user's filtered, uiAccess and elevated tokens all carry (they differ in their
    // administrative groups, privileges and level); the user's SID when the token has no
    // logon SID.
    LogonSession,
    // Every authenticated user of the machine, whatever the session or kind of logon
    // (interactive, scheduled task, remote shell), for objects named machine-wide.
    AuthenticatedUsers,
};

// The descriptor as text (the security descriptor definition language), or empty when
// the token could not be read.
std::string NamedObjectSddl(ObjectAudience audience, DWORD rights);

// The descriptor of NamedObjectSddl, in the form CreateEvent and CreateMutexEx take.
class NamedObjectSecurity {
public:
    NamedObjectSecurity(ObjectAudience audience, DWORD rights);
    ~NamedObjectSecurity();
    NamedObjectSecurity(const NamedObjectSecurity&) = delete;
    NamedObjectSecurity& operator=(const NamedObjectSecurity&) = delete;

    // Null when the descriptor could not be built (traced): the object then gets the
    // default security of the creator's token.
    SECURITY_ATTRIBUTES* Attributes() { return m_pDescriptor ? &m_attributes : nullptr; }
    PSECURITY_DESCRIPTOR Descriptor() const { return m_pDescriptor; }

private:
    PSECURITY_DESCRIPTOR m_pDescriptor = nullptr;
    SECURITY_ATTRIBUTES m_attributes = {};
};
