// Synchronisation objects and the locks over them.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "framework/CEvent.h"
#include "framework/CMultiLock.h"
#include "framework/CMutex.h"
#include "framework/CSingleLock.h"

namespace {

// Whether another thread could take the object right now (and gives it back if so).
bool FreeForOtherThreads(CSyncObject& object) {
    bool taken = false;
    // It has to be another thread, because a mutex lets the thread that owns it in again and would
    // look free. The same thread must also release it, as only the owner can.
    std::thread([&] {
        taken = ::WaitForSingleObject(object.m_hObject, 0) == WAIT_OBJECT_0;
        if (taken) ::ReleaseMutex(object.m_hObject);
    }).join();
    return taken;
}

// The process id keeps two test runs at the same time from sharing one named object.
std::string UniqueName(const char* what) {
    return std::string("KadoFrameworkTest.") + what + "." + std::to_string(::GetCurrentProcessId());
}

TEST(SyncTest, ASingleLockHoldsItsMutexFromLockToUnlockOrItsEnd) {
    CMutex mutex;
    {
        // Constructing the lock takes nothing; the mutex stays free until Lock.
        CSingleLock lock(&mutex);
        EXPECT_FALSE(lock.IsLocked());
        EXPECT_TRUE(FreeForOtherThreads(mutex));

        EXPECT_TRUE(lock.Lock(0));
        EXPECT_TRUE(lock.IsLocked());
        EXPECT_FALSE(FreeForOtherThreads(mutex));

        EXPECT_TRUE(lock.Unlock());
        EXPECT_FALSE(lock.IsLocked());
        EXPECT_TRUE(FreeForOtherThreads(mutex));
        EXPECT_TRUE(lock.Unlock()) << "unlocking what is not held changes nothing";
        EXPECT_TRUE(FreeForOtherThreads(mutex));

        // Taken again and not unlocked, so that the destructor at the end of the block has
        // something to give back.
        EXPECT_TRUE(lock.Lock());
    }
    EXPECT_TRUE(FreeForOtherThreads(mutex)) << "the lock's end gives the mutex back";
}

TEST(SyncTest, AMultiLockAnswersWithTheLowestSignalledEventAndTakesItsSignal) {
    CEvent notify, close, third;
    CSyncObject* objects[] = {&notify, &close, &third};
    CMultiLock wait(objects, 3);
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), wait.Lock(0, FALSE));

    third.SetEvent();
    EXPECT_EQ(WAIT_OBJECT_0 + 2, wait.Lock(0, FALSE));

    // Set in reverse order to show that the index decides, not the time of the signal: notify
    // answers first with 0, then close with 1. Each wait uses up one signal, so the last one times
    // out.
    close.SetEvent();
    notify.SetEvent();
    EXPECT_EQ(WAIT_OBJECT_0 + 0, wait.Lock(INFINITE, FALSE));
    EXPECT_EQ(WAIT_OBJECT_0 + 1, wait.Lock(INFINITE, FALSE));
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), wait.Lock(0, FALSE));
}

TEST(SyncTest, AMultiLockWithAWakeMaskWakesForAQueuedMessage) {
    CEvent a, b;
    CSyncObject* objects[] = {&a, &b};
    CMultiLock wait(objects, 2);
    ::PostThreadMessageA(::GetCurrentThreadId(), WM_APP, 0, 0);
    // A wake by a message answers with the index just past the objects, here 2 for two events.
    // Neither event is set, so nothing else could end the wait before its timeout.
    EXPECT_EQ(WAIT_OBJECT_0 + 2, wait.Lock(1000, FALSE, QS_POSTMESSAGE));
    MSG msg;
    // Empties the queue, so that the posted message does not reach a later test on this thread.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

TEST(SyncTest, AMultiLockGivesBackTheMutexesItTook) {
    CMutex first, second;
    CSyncObject* objects[] = {&first, &second};
    {
        CMultiLock lock(objects, 2);
        // TRUE waits for all the objects, so both mutexes are taken in one call and Unlock has to
        // release both.
        EXPECT_EQ(WAIT_OBJECT_0, lock.Lock(0, TRUE));
        EXPECT_FALSE(FreeForOtherThreads(first));
        EXPECT_FALSE(FreeForOtherThreads(second));
        EXPECT_TRUE(lock.Unlock());
        EXPECT_TRUE(FreeForOtherThreads(first));

        // FALSE waits for any one object. Both are free, so the lower index wins and only the
        // first is taken; the lock must remember which one to give back.
        EXPECT_EQ(WAIT_OBJECT_0, lock.Lock(0, FALSE));
        EXPECT_FALSE(FreeForOtherThreads(first));
        EXPECT_TRUE(FreeForOtherThreads(second));
    }
    EXPECT_TRUE(FreeForOtherThreads(first)) << "the lock's end gives the mutex back";
}

TEST(SyncTest, TwoEventObjectsOfOneNameAreOneAutoResetEvent) {
    const std::string name = UniqueName("event");
    CEvent owner(FALSE, FALSE, name.c_str());
    // If its settings counted, the event would start out signalled and stay so after a wait. The
    // failing Lock before SetEvent rules out the first, and the failing Lock at the end the
    // second.
    CEvent opener(TRUE, TRUE, name.c_str());  // opens: its own settings play no part
    ASSERT_NE(nullptr, opener.m_hObject);
    EXPECT_FALSE(owner.Lock(0));

    EXPECT_TRUE(opener.SetEvent());
    EXPECT_TRUE(owner.Lock(0));
    EXPECT_FALSE(owner.Lock(0)) << "taking the signal resets the event";
}

}  // namespace
