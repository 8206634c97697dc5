// The memory router in place of operator new and delete, as the update tool
// links it.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <new>

#include "update/allocator_manager.h"
#include "update/debug_print.h"
#include "update/fixed_allocator.h"
#include "update/fixed_size_pool_allocator.h"

using namespace trevlin;

namespace {

// DebugPrint lines land here without allocating: the heap may be a small pool.
char g_LastLine[256];
void KeepLine(const char* line) {
    std::size_t n = std::min(std::strlen(line), sizeof(g_LastLine) - 1);
    std::memcpy(g_LastLine, line, n);
    g_LastLine[n] = 0;
}

bool Aligned(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % __STDCPP_DEFAULT_NEW_ALIGNMENT__ == 0; }

}  // namespace

TEST(UpdateRouter, NewGoesThroughTheManagerAndTheRouterIsAModule) {
    auto* value = new double(1.5);
    EXPECT_TRUE(HasAllocatorManager());
    EXPECT_GE(GetAllocatorModuleCount(), 1);
    EXPECT_TRUE(Aligned(value));
    delete value;
    EXPECT_TRUE(HasAllocatorManager());  // a module is alive: the manager stays
}

TEST(UpdateRouter, ARegisteredAllocatorServesNewAndItsFailureThrows) {
    CFixedSizePoolAllocator pool(32, 2);
    SetAllocator(&pool);
    int* small = new int(7);
    bool inPool = pool.Contains(small);
    bool threw = false;
    try {
        void* big = ::operator new(64);  // over the block size
        ::operator delete(big);
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    void* nothrow = ::operator new(64, std::nothrow);
    delete small;
    std::uint32_t used = pool.GetUsedCount();
    SetAllocator(nullptr);
    EXPECT_TRUE(inPool);
    EXPECT_TRUE(threw);
    EXPECT_EQ(nothrow, nullptr);
    EXPECT_EQ(used, 0u);
}

TEST(UpdateRouter, ABlockFreedTwiceNeverReachesTheHeap) {
    CFixedSizePoolAllocator pool(32, 2);
    g_LastLine[0] = 0;
    SetDebugPrintSink(KeepLine);
    SetAllocator(&pool);
    void* p = ::operator new(4);
    RouteDelete(p);
    RouteDelete(p);  // what a second delete does: refused by the pool, reported, not given to free()
    SetAllocator(nullptr);
    SetDebugPrintSink(nullptr);
    EXPECT_STREQ(g_LastLine, "CAllocatorManager::_Free() \x8F\x8A\x8D\xDD\x95\x73\x96\xBE\x82\xCC\x83\x81\x83\x82\x83\x8A");
}

TEST(UpdateRouter, BlocksOfTheAreaGoBackToItAfterItIsUnregistered) {
    CFixedAllocator& area = GetProcessArea();
    SetAllocator(&area);
    char* text = new char[1000];
    auto* number = new double(2.5);
    bool inArea = area.Contains(text) && area.Contains(number);
    bool aligned = Aligned(text) && Aligned(number);
    SetAllocator(nullptr);
    delete[] text;
    delete number;
    EXPECT_TRUE(inArea);
    EXPECT_TRUE(aligned);
    auto ranges = area.GetFreeRanges();
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].size, area.GetAreaSize());
}
