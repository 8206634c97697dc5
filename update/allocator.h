// The allocator interface of the framework's memory router, and the C heap as
// its default allocator.
#pragma once

#include <cstdint>

namespace trevlin {

class IAllocator {
public:
    virtual void Initialize() = 0;
    // Null when the request cannot be served.
    virtual void* Alloc(std::uint32_t size) = 0;
    // True when p was this allocator's block and is given back, or p is null;
    // false for foreign pointers and for blocks of its own that are not in use.
    virtual bool Free(void* p) = 0;
    virtual ~IAllocator() = default;
    // True when p lies in memory this allocator hands out (in use or not).
    virtual bool Contains(const void* p) const = 0;
};

// malloc and free. Initialize makes the process-wide pool and area allocators.
class CHeapAllocator : public IAllocator {
public:
    void Initialize() override;
    void* Alloc(std::uint32_t size) override;
    // A block of the process-wide pool or area (served while one of them was
    // registered) goes back to it; anything else to free.
    bool Free(void* p) override;
    bool Contains(const void*) const override { return true; }
};

}  // namespace trevlin
