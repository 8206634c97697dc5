// The memory router: the program's operator new and delete (allocator_router.cpp,
// linked only into the update tool) hand every request to the registered
// allocator, or to the C heap when none is registered.
//
// The manager is made by the first request and destroyed by a delete that finds
// no framework module alive, so that it outlives every static object of the
// framework: each module registers itself in its static initialiser, and its exit
// handler unregisters it and deletes a null pointer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "update/allocator.h"
#include "update/critical_section.h"

namespace trevlin {

class CAllocatorManager {
public:
    CAllocatorManager() = default;
    ~CAllocatorManager() = default;
    CAllocatorManager(const CAllocatorManager&) = delete;
    CAllocatorManager& operator=(const CAllocatorManager&) = delete;

    // Initialises the default on the first call; then the registered allocator,
    // or the default, serves the request.
    void* _Alloc(std::uint32_t size);
    // The registered allocator, and when it refuses a pointer that is not its
    // own, the default. A pointer refused by both is reported.
    void _Free(void* p);
    // Registers allocator (null unregisters) and initialises it.
    void SetAllocator(IAllocator* allocator);
    // A request is being served (its lock is held).
    bool IsBusy() const { return m_Lock.GetEntryCount() > 0; }

private:
    IAllocator* m_Allocator = nullptr;
    CHeapAllocator m_Default;
    bool m_DefaultInitialized = false;
    // The report of a pointer nobody owns, made on the first request: reporting
    // must not allocate, as the registered allocator may be the one that is full.
    char m_UnknownReport[96] = {};
    CCriticalSection m_Lock;
};

// operator new and delete of the update tool. Every block is placed at the
// alignment new promises (the allocators' own blocks sit 4 bytes after their
// headers or at odd pool strides), with its offset from the allocator's block
// kept in the byte before it. RouteNew gives null when nothing can serve it.
void* RouteNew(std::size_t size);
void RouteDelete(void* p);

// Raw buffers of the framework, through the same route without the alignment.
void* AllocatorAlloc(std::uint32_t size);
void AllocatorFree(void* p);
void SetAllocator(IAllocator* allocator);

// Framework modules alive; see above.
void RegisterAllocatorModule();
int GetAllocatorModuleCount();
bool HasAllocatorManager();

}  // namespace trevlin
