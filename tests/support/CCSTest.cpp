// The named lock on real critical sections: its states, its name, and how failed attempts
// from other threads are counted.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "support/CCS.h"

namespace {

// Runs `work` on a thread of its own and returns its result (false if it does not finish
// within 5 s).
template <typename Work>
struct WorkCall {
    Work& work;
    bool result;
    // A thread's start (stdcall on x86: a lambda would not convert to it).
    static DWORD WINAPI Run(void* param) {
        auto* c = static_cast<WorkCall*>(param);
        c->result = c->work();
        return 0;
    }
};

template <typename Work>
bool OnOtherThread(Work work) {
    WorkCall<Work> call{work, false};
    HANDLE thread = CreateThread(nullptr, 0, WorkCall<Work>::Run, &call, 0, nullptr);
    const bool finished = WaitForSingleObject(thread, 5000) == WAIT_OBJECT_0;
    CloseHandle(thread);
    return finished && call.result;
}

bool NameIsAllZero(const CCS& lock) {
    const char* name = lock.Name();
    for (int i = 0; i < CCS::kNameSize; ++i)
        if (name[i] != 0) return false;
    return true;
}

TEST(CCS, NeverCreatedLockRefusesEverythingAndCountsNothing) {
    CCS lock;
    EXPECT_FALSE(lock.IsCreated());
    EXPECT_FALSE(lock.TryEnter());
    EXPECT_EQ(lock.Contention(), 0u);
    lock.Enter();  // returns at once: there is nothing to enter
    lock.Leave();
    lock.Destroy();
    EXPECT_EQ(lock.GetState(), CCS::kNone);
    EXPECT_TRUE(NameIsAllZero(lock));
}

TEST(CCS, CreateKeepsTheFirstNameUntilDestroyed) {
    CCS lock;
    lock.Create();
    EXPECT_STREQ(lock.Name(), "NONAME");
    EXPECT_EQ(lock.GetState(), CCS::kCreated);

    CCS render;
    render.Create("CCS_GLOWMETER_VIS_RENDER");
    ASSERT_TRUE(render.TryEnter());
    render.Create("OTHER");  // neither the name nor the (held) critical section changes
    EXPECT_STREQ(render.Name(), "CCS_GLOWMETER_VIS_RENDER");
    EXPECT_FALSE(OnOtherThread([&] { return render.TryEnter(); })) << "Create re-initialised a held lock";
    render.Leave();

    render.Destroy();
    EXPECT_FALSE(render.IsCreated());
    EXPECT_TRUE(NameIsAllZero(render));
    EXPECT_EQ(render.Contention(), 0u);
    render.Create("SECOND");
    EXPECT_STREQ(render.Name(), "SECOND");
}

TEST(CCS, OverlongNameIsCutAndTerminated) {
    const std::string longName(400, 'x');
    CCS lock;
    lock.Create(longName.c_str());
    EXPECT_EQ(std::string(lock.Name()), std::string(CCS::kNameSize - 1, 'x'));
}

TEST(CCS, OwnerMayEnterAgainAndEachEntryNeedsItsLeave) {
    CCS lock;
    lock.Create();
    ASSERT_TRUE(lock.TryEnter());
    ASSERT_TRUE(lock.TryEnter());
    EXPECT_EQ(lock.GetState(), CCS::kHeld);
    EXPECT_EQ(lock.Contention(), 0u);

    lock.Leave();
    EXPECT_EQ(lock.GetState(), CCS::kReleased);
    EXPECT_FALSE(OnOtherThread([&] { return lock.TryEnter(); })) << "one Leave freed two entries";
    lock.Leave();
    EXPECT_TRUE(OnOtherThread([&] {
        const bool got = lock.TryEnter();
        if (got) lock.Leave();
        return got;
    }));
}

TEST(CCS, EachFailedAttemptFromAnotherThreadCountsOnce) {
    CCS lock;
    lock.Create();
    ASSERT_TRUE(lock.TryEnter());
    for (unsigned attempt = 1; attempt <= 3; ++attempt) {
        EXPECT_FALSE(OnOtherThread([&] { return lock.TryEnter(); }));
        EXPECT_EQ(lock.Contention(), attempt);
        EXPECT_EQ(lock.GetState(), CCS::kTrying);  // a failed attempt leaves "trying" behind
    }
    lock.Leave();
}

TEST(CCS, EnterSpinsUntilTheHolderLeavesAndCountsItsFailedAttempts) {
    struct Waiter {
        CCS lock;
        volatile LONG entered = 0;
        static DWORD WINAPI Run(void* param) {
            auto* w = static_cast<Waiter*>(param);
            w->lock.Enter();
            InterlockedExchange(&w->entered, 1);
            w->lock.Leave();
            return 0;
        }
    } shared;
    shared.lock.Create();
    ASSERT_TRUE(shared.lock.TryEnter());
    HANDLE worker = CreateThread(nullptr, 0, Waiter::Run, &shared, 0, nullptr);
    ASSERT_NE(worker, nullptr);
    // The worker is spinning once it has failed more than once; a worker that never started
    // (or got in) would never get there.
    const DWORD start = GetTickCount();
    while (shared.lock.Contention() < 2 && shared.entered == 0 && GetTickCount() - start < 5000) Sleep(1);
    EXPECT_GE(shared.lock.Contention(), 2u) << "the worker never spun on the lock";
    EXPECT_EQ(shared.entered, 0) << "Enter got in while the lock was held";
    shared.lock.Leave();
    EXPECT_EQ(WaitForSingleObject(worker, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(shared.entered, 1);
    CloseHandle(worker);
}

}  // namespace
