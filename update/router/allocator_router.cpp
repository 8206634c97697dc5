// The update tool's operator new and delete: every request goes through the
// memory router. Linked into the tool and its router test only.
#include <new>

#include "update/allocator_manager.h"

namespace {
// The router itself is a module: the manager lives until its exit handler.
const bool g_Registered = (trevlin::RegisterAllocatorModule(), true);
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = trevlin::RouteNew(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = trevlin::RouteNew(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return trevlin::RouteNew(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return trevlin::RouteNew(size); }

void operator delete(void* p) noexcept { trevlin::RouteDelete(p); }
void operator delete[](void* p) noexcept { trevlin::RouteDelete(p); }
void operator delete(void* p, std::size_t) noexcept { trevlin::RouteDelete(p); }
void operator delete[](void* p, std::size_t) noexcept { trevlin::RouteDelete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { trevlin::RouteDelete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { trevlin::RouteDelete(p); }
