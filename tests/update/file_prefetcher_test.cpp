/*
 * Tests a shared prefetch service: Prefetch queues a path that a background thread opens, and
 * Acquire hands out that open CFileImpl, counting one reference for each call. Release drops a
 * reference and removes the entry at zero, while PurgePrefetchedFiles removes entries nobody has
 * claimed. CFile::OpenPrefetched takes its file from the service, and Close or a later plain Open
 * hands it back. The service is one instance, so each test clears it first and last. A further
 * test checks CCpuInfo's feature bits against the platform probe.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/cpu.h"
#include "tests/update/update_kit.h"
#include "update/cpu_info.h"
#include "update/file_prefetcher.h"

using namespace trevlin;

TEST(UpdatePrefetcher, QueuedFilesAreOpenedOnceAndHandedOutCounted) {
    update_kit::CUpdateFolder folder;
    folder.WriteFile("a.txt", "aaa");
    folder.WriteFile("b.txt", "bb");
    CFilePrefetcher& prefetcher = CFilePrefetcher::Instance();
    prefetcher.Clear();
    int opensBefore = prefetcher.GetThreadOpens();
    const std::string a = folder.Engine("a.txt"), b = folder.Engine("b.txt");
    EXPECT_TRUE(prefetcher.Prefetch(a));
    // Queuing the same path twice keeps one entry; an empty path is refused.
    EXPECT_TRUE(prefetcher.Prefetch(a));
    EXPECT_FALSE(prefetcher.Prefetch(""));
    EXPECT_EQ(prefetcher.GetEntryCount(), 1u);
    // The thread opens it; nothing here waits for time, only for that thread.
    while (prefetcher.GetThreadOpens() == opensBefore) std::this_thread::yield();
    CFileImpl* first = prefetcher.Acquire(a);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsOpen());
    EXPECT_EQ(first->GetSize(), 3u);
    EXPECT_EQ(prefetcher.Acquire(a), first);  // the same open file, two references
    // The second Acquire caused no further open on the thread.
    EXPECT_EQ(prefetcher.GetThreadOpens(), opensBefore + 1);

    CFileImpl* direct = prefetcher.Acquire(b);  // not queued: opened at once
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(direct->GetSize(), 2u);
    EXPECT_EQ(prefetcher.Acquire(""), nullptr);

    CFileImpl stranger;
    prefetcher.Release(&stranger);  // held by no entry: nothing
    prefetcher.Release(nullptr);
    // The entries are a and b.
    EXPECT_EQ(prefetcher.GetEntryCount(), 2u);
    prefetcher.Release(first);
    // first still holds one of its two references.
    EXPECT_EQ(prefetcher.GetEntryCount(), 2u);
    prefetcher.Release(first);
    prefetcher.Release(direct);
    EXPECT_EQ(prefetcher.GetEntryCount(), 0u);

    prefetcher.Prefetch(folder.Engine("never.txt"));
    // b is claimed, so the purge keeps it while never.txt is dropped.
    prefetcher.Acquire(b);
    PurgePrefetchedFiles();  // only the unclaimed one goes
    EXPECT_EQ(prefetcher.GetEntryCount(), 1u);
    prefetcher.Clear();
}

TEST(UpdatePrefetcher, TheFileFrontTakesPrefetchedFilesAndHandsThemBack) {
    update_kit::CUpdateFolder folder;
    folder.WriteFile("a.txt", "abc");
    CFilePrefetcher& prefetcher = CFilePrefetcher::Instance();
    prefetcher.Clear();
    const std::string a = folder.Engine("a.txt");
    prefetcher.Prefetch(a);
    {
        CFile first, second;
        ASSERT_EQ(first.OpenPrefetched(a), 1);
        ASSERT_EQ(second.OpenPrefetched(a), 1);
        EXPECT_EQ(prefetcher.GetEntryCount(), 1u);  // one open file, two references
        char text[3] = {};
        EXPECT_EQ(first.Read(text, 1, 3), 3u);
        EXPECT_EQ(std::string(text, 3), "abc");
        // Close gives back one reference, and the entry stays for second.
        first.Close();
        EXPECT_EQ(prefetcher.GetEntryCount(), 1u);
        ASSERT_TRUE(second.IsOpen());
        // Opening the plain way afterwards no longer touches the service.
        ASSERT_EQ(second.Open(a), 1);
        EXPECT_EQ(prefetcher.GetEntryCount(), 0u);
    }
    CFile missing;
    EXPECT_EQ(missing.OpenPrefetched(folder.Engine("missing.txt")), 0);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(prefetcher.GetEntryCount(), 0u);  // its entry went with the failed open
    EXPECT_EQ(missing.OpenPrefetched(""), 0);
    prefetcher.Clear();
}

TEST(UpdateCpuInfo, FeaturesMatchThePlatformProbe) {
    CpuFeatures f = ProbeCpuFeatures();
    std::uint32_t features = CCpuInfo::Instance().GetFeatures();
    // Bits 1, 2 and 4 carry MMX, SSE and SSE2 as the probe reports them.
    EXPECT_EQ((features & 1) != 0, f.mmx);
    EXPECT_EQ((features & 2) != 0, f.sse);
    EXPECT_EQ((features & 4) != 0, f.sse2);
#if defined(__x86_64__)
    // The x86 CPUID vendor string is 12 characters.
    EXPECT_EQ(CCpuInfo::Instance().GetVendor().size(), 12u);
#endif
    EXPECT_EQ(EstimateClockMHz(0), 0u);
}
