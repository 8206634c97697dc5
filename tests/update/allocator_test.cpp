/*
 * Tests the update allocators. CFixedAllocator carves blocks, each with a 4-byte size header, out
 * of an area: blocks needing less than its threshold come from the bottom and larger ones from the
 * top. It tracks the area's free ranges with list nodes taken from a CFixedSizePoolAllocator,
 * whose slots each end in a flag byte. Both report what is still in use as message boxes when
 * destroyed, which the headless backend records and answers. The routing functions send new and
 * delete to the heap or to the allocator set with SetAllocator.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

#include "tests/update/update_kit.h"
#include "update/allocator_manager.h"
#include "update/fixed_allocator.h"
#include "update/fixed_size_pool_allocator.h"

using namespace trevlin;

namespace {

using Ranges = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

Ranges FreeRanges(const CFixedAllocator& area) {
    Ranges out;
    for (auto r : area.GetFreeRanges()) out.emplace_back(r.offset, r.size);
    return out;
}

// Blocks as offsets from the start of the area (the first block is at 4).
class CArea {
public:
    // The pool's 64 slots of 32 bytes supply the area's list nodes. A zero-byte probe sits 4 bytes
    // past the area's start, after its header, which gives the base. The probe is freed so the
    // area starts empty.
    CArea(std::uint32_t size = 4096, std::uint32_t threshold = 1024) : pool(32, 64), area(size, threshold, &pool) {
        void* probe = area.Alloc(0);
        base = static_cast<unsigned char*>(probe) - 4;
        area.Free(probe);
    }
    std::uint32_t At(const void* p) const { return static_cast<std::uint32_t>(static_cast<const unsigned char*>(p) - base); }
    CFixedSizePoolAllocator pool;
    CFixedAllocator area;
    unsigned char* base = nullptr;
};

}  // namespace

TEST(UpdateAllocators, AnEmptyRequestTakesFiveBytesFromTheBottom) {
    CArea a;
    // Each block takes a 4-byte header plus at least one byte, so the blocks start at 4 and 9 and
    // the free range begins at 10.
    void* first = a.area.Alloc(0);
    void* second = a.area.Alloc(0);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(a.At(first), 4u);
    EXPECT_EQ(a.At(second), 9u);
    EXPECT_EQ(FreeRanges(a.area), (Ranges{{10, 4086}}));
    std::uint32_t header;
    std::memcpy(&header, static_cast<unsigned char*>(first) - 4, 4);
    // The header holds the block's whole length, header included.
    EXPECT_EQ(header, 5u);
    EXPECT_TRUE(a.area.Free(first));
    EXPECT_TRUE(a.area.Free(second));
    EXPECT_EQ(FreeRanges(a.area), (Ranges{{0, 4096}}));
}

TEST(UpdateAllocators, RequestsFromTheThresholdUpAreCutFromTheTop) {
    // The process-wide proportions: 409,596 bytes make n = 409,600, the threshold.
    CFixedSizePoolAllocator pool(32, 64);
    // A request takes n = size + 4 bytes. 409596 gives 409600, which reaches the threshold, so
    // that block is cut from the top. 409595 gives 409599, so that block goes to the bottom at
    // 0..409599.
    CFixedAllocator area(0x1000000, 409600, &pool);
    unsigned char* top = static_cast<unsigned char*>(area.Alloc(409596));
    unsigned char* bottom = static_cast<unsigned char*>(area.Alloc(409595));
    ASSERT_TRUE(top && bottom);
    auto ranges = area.GetFreeRanges();
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].offset, 409599u);
    EXPECT_EQ(ranges[0].size, 0x1000000u - 409599u - 409600u);
    // The top block's data starts at 0x1000000 − 409600 + 4, and the bottom block's at 4.
    EXPECT_EQ(top - bottom, static_cast<std::ptrdiff_t>(0x1000000 - 409600 + 4 - 4));
    EXPECT_TRUE(area.Free(top));
    EXPECT_TRUE(area.Free(bottom));
    EXPECT_EQ(area.GetFreeRanges().size(), 1u);
}

TEST(UpdateAllocators, NeighboursFreedInAnyOrderCoalesce) {
    std::array<int, 3> order = {0, 1, 2};
    do {
        CArea a;
        // The spacer takes 14 bytes, so the three blocks span 14..116 (24 + 34 + 44 bytes) and the
        // last block ends at 130. Every one of the 3! orders must merge the three blocks into one
        // range.
        void* spacer = a.area.Alloc(10);  // keeps the three off the area's start
        void* blocks[3] = {a.area.Alloc(20), a.area.Alloc(30), a.area.Alloc(40)};
        void* after = a.area.Alloc(10);
        for (int i : order) EXPECT_TRUE(a.area.Free(blocks[i]));
        EXPECT_EQ(FreeRanges(a.area), (Ranges{{14, 24 + 34 + 44}, {14 + 102 + 14, 4096 - 130}}))
            << order[0] << order[1] << order[2];
        a.area.Free(spacer);
        a.area.Free(after);
        EXPECT_EQ(FreeRanges(a.area), (Ranges{{0, 4096}}));
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(UpdateAllocators, TheAreaRefusesWhatItDidNotHandOut) {
    CArea a(4096, 1024);
    char foreign[16];
    // Freeing null counts as done. A pointer outside the area is refused.
    EXPECT_TRUE(a.area.Free(nullptr));
    EXPECT_FALSE(a.area.Free(foreign));
    unsigned char* p = static_cast<unsigned char*>(a.area.Alloc(100));
    ASSERT_TRUE(p);
    EXPECT_FALSE(a.area.Free(p + 8));  // inside the block: its "header" is data
    EXPECT_TRUE(a.area.Free(p));
    EXPECT_FALSE(a.area.Free(p));  // twice
    EXPECT_EQ(FreeRanges(a.area), (Ranges{{0, 4096}}));
    // Sizes near the limits never wrap.
    EXPECT_EQ(a.area.Alloc(0xFFFFFFFF), nullptr);
    EXPECT_EQ(a.area.Alloc(0xFFFFFFFC), nullptr);
    EXPECT_EQ(a.area.Alloc(4093), nullptr);
    void* whole = a.area.Alloc(4092);
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(FreeRanges(a.area).empty());
    // With the area full, even the 5 bytes of an empty request fail.
    EXPECT_EQ(a.area.Alloc(0), nullptr);
    EXPECT_TRUE(a.area.Free(whole));
    EXPECT_EQ(FreeRanges(a.area), (Ranges{{0, 4096}}));
}

TEST(UpdateAllocators, ABlockWithoutAListNodeStaysLostAndTheListWhole) {
    CHeadlessBackend* backend = GetHeadlessBackend();
    backend->ClearMessageBoxes();
    backend->ScriptMessageBox(IDOK);
    {
        // The pool's single node is held by the area's initial free range. Freeing the lower block
        // would need a second range and so a second node. Without one, those 14 bytes stay outside
        // the list. Freeing the middle block joins the range above it, which gives 14..4096.
        CFixedSizePoolAllocator pool(32, 1);  // the node of the whole area only
        CFixedAllocator area(4096, 1024, &pool);
        void* low = area.Alloc(10);
        void* middle = area.Alloc(10);
        ASSERT_TRUE(low && middle);
        EXPECT_TRUE(area.Free(low));  // would need a second node
        EXPECT_TRUE(area.Free(middle));
        auto ranges = area.GetFreeRanges();
        ASSERT_EQ(ranges.size(), 1u);
        EXPECT_EQ(ranges[0].offset, 14u);
        EXPECT_EQ(ranges[0].size, 4096u - 14u);
    }
    auto boxes = backend->GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The lost block is reported when the area is destroyed. The scripted IDOK answers that box.
    EXPECT_EQ(boxes[0].text, "MemoryLeak!  :  [Size] 14 byte");
}

TEST(UpdateAllocators, ThePoolHandsOutItsSlotsInOrderAndChecksWhatComesBack) {
    CFixedSizePoolAllocator pool(32, 3);
    unsigned char* a = static_cast<unsigned char*>(pool.Alloc(32));
    unsigned char* b = static_cast<unsigned char*>(pool.Alloc(0));
    ASSERT_TRUE(a && b);
    // The slots are 33 bytes apart: 32 data bytes and a flag byte. An empty request still takes a
    // slot.
    EXPECT_EQ(b - a, 33);
    EXPECT_EQ(pool.Alloc(33), nullptr);  // over the block size
    void* c = pool.Alloc(1);
    EXPECT_NE(c, nullptr);
    EXPECT_EQ(pool.Alloc(1), nullptr);  // full
    // Only a slot's start can be freed.
    EXPECT_FALSE(pool.Free(a + 1));
    EXPECT_FALSE(pool.Free(a + 32));  // the flag byte
    EXPECT_TRUE(pool.Free(a));
    EXPECT_FALSE(pool.Free(a));
    // The slot freed last is handed out again first.
    EXPECT_EQ(pool.Alloc(8), a);
    char foreign;
    EXPECT_FALSE(pool.Free(&foreign));
    EXPECT_TRUE(pool.Free(nullptr));
    pool.Free(a);
    pool.Free(b);
    pool.Free(c);
    EXPECT_EQ(pool.GetUsedCount(), 0u);
}

TEST(UpdateAllocators, LeaksGiveOneBoxPerPoolBlockAndOneWithTheAreasTotal) {
    CHeadlessBackend* backend = GetHeadlessBackend();
    backend->ClearMessageBoxes();
    for (int i = 0; i < 3; ++i) backend->ScriptMessageBox(IDOK);
    // The pool lives on the heap so it can outlive the area and then be destroyed on purpose. The
    // two slots it still holds are reported one box each.
    auto pool = std::make_unique<CFixedSizePoolAllocator>(32, 8);
    {
        CFixedAllocator area(4096, 1024, pool.get());
        void* freed = area.Alloc(10);
        area.Alloc(100);
        area.Alloc(3);
        area.Free(freed);
    }
    EXPECT_EQ(pool->GetUsedCount(), 0u);  // the area's nodes went back
    void* leaks[2] = {pool->Alloc(1), pool->Alloc(1)};
    pool.reset();
    auto boxes = backend->GetMessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    // The area's total is (100 + 4) + (3 + 4) for the two blocks not freed. Its list nodes went
    // back to the pool on destruction.
    EXPECT_EQ(boxes[0].text, "MemoryLeak!  :  [Size] 111 byte");
    EXPECT_EQ(boxes[0].caption, "CFixedAllocator");
    EXPECT_EQ(boxes[0].flags, MB_SYSTEMMODAL | MB_ICONERROR);
    for (int i = 0; i < 2; ++i) {
        char text[64];
        std::snprintf(text, sizeof(text), "MemoryLeak!  :  0x%llX",
                      static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(leaks[i])));
        EXPECT_EQ(boxes[1 + i].text, text);
        EXPECT_EQ(boxes[1 + i].caption, "CFixedSizePoolAllocator");
        EXPECT_EQ(boxes[1 + i].flags, MB_SYSTEMMODAL | MB_ICONERROR);
    }
}

TEST(UpdateAllocators, NothingInUseNothingReported) {
    CHeadlessBackend* backend = GetHeadlessBackend();
    backend->ClearMessageBoxes();
    {
        CArea a;
        void* p = a.area.Alloc(50);
        a.area.Free(p);
    }
    EXPECT_TRUE(backend->GetMessageBoxes().empty());
}

TEST(UpdateAllocators, TheRouterAlignsEveryBlockAndGivesItBack) {
    // As a module of the framework: the manager (and its registration) lives on.
    static const bool registered = (RegisterAllocatorModule(), true);
    ASSERT_TRUE(registered);
    // Without a registered allocator the heap serves; with one, it does.
    CFixedSizePoolAllocator pool(32, 4);
    std::vector<void*> blocks;
    // Before SetAllocator, the heap serves every size, aligned to the default new alignment.
    for (std::size_t size : {1u, 7u, 16u, 100u, 4096u}) {
        void* p = RouteNew(size);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u) << size;
        std::memset(p, 0xAB, size);
        blocks.push_back(p);
    }
    SetAllocator(&pool);
    // With the pool set, a small request lands in a pool slot. 17 bytes plus the alignment padding
    // exceed a 32-byte slot, and SIZE_MAX must fail rather than wrap.
    void* small = RouteNew(8);
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(pool.Contains(small));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(small) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u);
    EXPECT_EQ(RouteNew(17), nullptr);  // 17 + alignment is over the block size
    EXPECT_EQ(RouteNew(SIZE_MAX), nullptr);
    // Heap blocks made before the registration still go back to the heap.
    for (void* p : blocks) RouteDelete(p);
    RouteDelete(small);
    EXPECT_EQ(pool.GetUsedCount(), 0u);
    // Clearing the allocator sends requests back to the heap. AllocatorAlloc and AllocatorFree are
    // used as a pair.
    SetAllocator(nullptr);
    void* raw = AllocatorAlloc(10);
    ASSERT_NE(raw, nullptr);
    AllocatorFree(raw);
}
