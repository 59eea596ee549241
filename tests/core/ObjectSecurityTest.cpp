// The descriptor of the named objects other programs signal or take, read back from what
// the program builds and from objects created with it, and what those objects grant. Wine
// enforces a named object's DACL for an object's specific rights (the owner is granted
// every standard right there), but keeps no integrity label: the label is read from the
// descriptor the program hands to the system.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "core/NamedMutexLock.h"
#include "core/NamedSignal.h"
#include "core/ObjectSecurity.h"
#include "core/Ownership.h"
#include "tests/support/ObjectDescriptors.h"

namespace {

// The SACL's mandatory label: its policy and its level's SID; "" when there is none or
// anything else is in the SACL.
std::string LabelOf(PSECURITY_DESCRIPTOR descriptor) {
    BOOL present = FALSE, defaulted = FALSE;
    PACL sacl = nullptr;
    if (!::GetSecurityDescriptorSacl(descriptor, &present, &sacl, &defaulted) || !present ||
        !sacl || sacl->AceCount != 1)
        return "";
    ACE_HEADER* ace = nullptr;
    if (!::GetAce(sacl, 0, reinterpret_cast<void**>(&ace)) ||
        ace->AceType != SYSTEM_MANDATORY_LABEL_ACE_TYPE)
        return "";
    auto* label = reinterpret_cast<SYSTEM_MANDATORY_LABEL_ACE*>(ace);
    return std::to_string(label->Mask) + " " + SidText(&label->SidStart);
}

// The event's one specific right beyond setting it (EVENT_QUERY_STATE, not in the headers).
const DWORD EVENT_QUERY_RIGHT = 0x0001;

const std::string kMediumNoWriteUp =
    std::to_string(SYSTEM_MANDATORY_LABEL_NO_WRITE_UP) + " S-1-16-8192";

HANDLE CreateEventWith(const char* sddl, const char* name) {
    PSECURITY_DESCRIPTOR descriptor = DescriptorFromSddl(sddl);
    if (!descriptor) return nullptr;
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, descriptor, FALSE};
    HANDLE event = ::CreateEventA(&attributes, FALSE, FALSE, name);
    ::LocalFree(descriptor);
    return event;
}

}  // namespace

TEST(ObjectSecurity, GrantsTheOtherSideAndSystemExactlyItsRightsUnderAMediumLabel) {
    const std::string logon = LogonSid();
    ASSERT_FALSE(logon.empty());
    struct Case {
        ObjectAudience audience;
        DWORD rights;
        std::string dacl;
    } cases[] = {
        {ObjectAudience::LogonSession, SIGNAL_EVENT_RIGHTS,
         "D:P(A;;0x100002;;;" + logon + ")(A;;0x100002;;;SY)"},
        {ObjectAudience::AuthenticatedUsers, CYCLE_LOCK_RIGHTS,
         "D:P(A;;0x100001;;;AU)(A;;0x100001;;;SY)"},
    };
    for (const Case& k : cases) {
        NamedObjectSecurity security(k.audience, k.rights);
        ASSERT_NE(security.Attributes(), nullptr) << k.dacl;
        EXPECT_EQ(security.Attributes()->lpSecurityDescriptor, security.Descriptor());
        EXPECT_FALSE(security.Attributes()->bInheritHandle);
        EXPECT_EQ(DaclText(security.Descriptor()), k.dacl);
        EXPECT_EQ(LabelOf(security.Descriptor()), kMediumNoWriteUp) << k.dacl;
    }
}

// The tray program's side: it creates the event with the descriptor and waits on it; a
// signalling program opens it with the one right it needs, and asking for more is refused.
TEST(ObjectSecurity, AnEventWithTheDescriptorGrantsSettingAndNothingMore) {
    const char kName[] = "KadoTestSignalEvent";
    NamedObjectSecurity security(ObjectAudience::LogonSession, SIGNAL_EVENT_RIGHTS);
    UniqueHandle event(::CreateEventA(security.Attributes(), FALSE, FALSE, kName));
    ASSERT_TRUE(event);

    UniqueHandle reader(::OpenEventA(READ_CONTROL, FALSE, kName));
    ASSERT_TRUE(reader);
    EXPECT_EQ(ObjectDacl(reader.get()), DaclText(security.Descriptor()));

    EXPECT_EQ(SetNamedEvent(kName), 0u);
    EXPECT_EQ(::WaitForSingleObject(event.get(), 0), WAIT_OBJECT_0) << "the creator cannot wait";
    EXPECT_TRUE(::SetEvent(event.get())) << "the creator cannot set its own event";
    EXPECT_TRUE(::ResetEvent(event.get()));

    for (DWORD refused : {DWORD(EVENT_ALL_ACCESS), EVENT_QUERY_RIGHT}) {
        ::SetLastError(0);
        EXPECT_EQ(::OpenEventA(refused, FALSE, kName), nullptr) << std::hex << refused;
        EXPECT_EQ(::GetLastError(), DWORD(ERROR_ACCESS_DENIED)) << std::hex << refused;
    }
}

TEST(ObjectSecurity, SettingANamedEventSaysWhyItCouldNot) {
    // Granting waiting only, as the event of a program at a higher level refuses a lower one.
    UniqueHandle waitOnly(CreateEventWith("D:P(A;;0x100000;;;WD)", "KadoTestWaitOnlyEvent"));
    ASSERT_TRUE(waitOnly);
    EXPECT_EQ(SetNamedEvent("KadoTestWaitOnlyEvent"), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(::WaitForSingleObject(waitOnly.get(), 0), DWORD(WAIT_TIMEOUT));
    EXPECT_EQ(SetNamedEvent("KadoTestNoSuchEvent"), DWORD(ERROR_FILE_NOT_FOUND));
}

namespace {

DWORD WINAPI TakeMutexAndEnd(void* parameter) {
    ::WaitForSingleObject(static_cast<HANDLE>(parameter), INFINITE);
    return 0;
}

// Takes the mutex on a thread of its own and ends that thread without releasing it.
void AbandonMutex(HANDLE mutex) {
    UniqueHandle thread(::CreateThread(nullptr, 0, TakeMutexAndEnd, mutex, 0, nullptr));
    ::WaitForSingleObject(thread.get(), INFINITE);
}

DWORD WINAPI HoldMutex(void* parameter) {
    HANDLE* handles = static_cast<HANDLE*>(parameter);  // the mutex, the end of the hold
    ::WaitForSingleObject(handles[0], INFINITE);
    ::WaitForSingleObject(handles[1], INFINITE);
    ::ReleaseMutex(handles[0]);
    return 0;
}

}  // namespace

TEST(NamedMutexLock, SaysHowTheLockWasComeBy) {
    {
        const char kName[] = "KadoTestLockFree";
        NamedObjectSecurity security(ObjectAudience::AuthenticatedUsers, CYCLE_LOCK_RIGHTS);
        const NamedMutexLock lock(kName, 0, security.Attributes());
        EXPECT_EQ(lock.Outcome(), LOCK_TAKEN);
        EXPECT_TRUE(lock.IsOwned());
        // A second lock of the same name, as another program takes it (on another thread:
        // a mutex is its owner thread's again and again): it opens the mutex with the
        // rights the descriptor grants, and finds it held.
        LockOutcome other = LOCK_TAKEN;
        std::thread([&] { other = NamedMutexLock(kName, 0).Outcome(); }).join();
        EXPECT_EQ(other, LOCK_TIMED_OUT);
    }
    {
        const char kName[] = "KadoTestLockAbandoned";
        UniqueHandle keep(::CreateMutexA(nullptr, FALSE, kName));
        AbandonMutex(keep.get());
        {
            const NamedMutexLock lock(kName, 0);
            EXPECT_EQ(lock.Outcome(), LOCK_ABANDONED);
            EXPECT_TRUE(lock.IsOwned());
        }
        // Released by the lock above: free again.
        EXPECT_EQ(::WaitForSingleObject(keep.get(), 0), WAIT_OBJECT_0);
        ::ReleaseMutex(keep.get());
    }
    {
        const char kName[] = "KadoTestLockHeld";
        UniqueHandle mutex(::CreateMutexA(nullptr, FALSE, kName));
        UniqueHandle done(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
        HANDLE handles[2] = {mutex.get(), done.get()};
        UniqueHandle holder(::CreateThread(nullptr, 0, HoldMutex, handles, 0, nullptr));
        while (::WaitForSingleObject(mutex.get(), 0) == WAIT_OBJECT_0) {
            ::ReleaseMutex(mutex.get());  // the holder has not taken it yet
            ::Sleep(1);
        }
        {
            const NamedMutexLock lock(kName, 50);
            EXPECT_EQ(lock.Outcome(), LOCK_TIMED_OUT);
            EXPECT_EQ(lock.Error(), 0u);
        }
        ::SetEvent(done.get());
        ::WaitForSingleObject(holder.get(), INFINITE);
    }
    {
        // A name taken first by another with a DACL that lets nobody take it.
        const char kName[] = "KadoTestLockRefused";
        PSECURITY_DESCRIPTOR descriptor = DescriptorFromSddl("D:P(A;;0x100000;;;WD)");
        ASSERT_NE(descriptor, nullptr);
        SECURITY_ATTRIBUTES attributes = {sizeof attributes, descriptor, FALSE};
        UniqueHandle squatter(::CreateMutexA(&attributes, FALSE, kName));
        ::LocalFree(descriptor);
        ASSERT_TRUE(squatter);
        const NamedMutexLock lock(kName, 0);
        EXPECT_EQ(lock.Outcome(), LOCK_REFUSED);
        EXPECT_EQ(lock.Error(), DWORD(ERROR_ACCESS_DENIED));
        EXPECT_FALSE(lock.IsOwned());
    }
}
