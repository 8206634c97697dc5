#include "update/allocator_manager.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <cstdlib>
#include <mutex>
#include <new>

#include "update/debug_print.h"
#include "update/fixed_allocator.h"
#include "update/fixed_size_pool_allocator.h"
#include "update/format.h"

namespace trevlin {

namespace {

constexpr std::size_t kAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
static_assert(kAlignment <= 255, "the offset is kept in one byte");

std::atomic<CAllocatorManager*> g_Manager{nullptr};
std::atomic<int> g_ModuleCount{0};
// Set only around making and destroying the manager, on the thread doing it
// (under g_ManagerMutex): its own requests meanwhile go straight to the heap.
thread_local bool t_Creating = false;
thread_local bool t_Destroying = false;
std::recursive_mutex g_ManagerMutex;

CAllocatorManager* GetManager() {
    CAllocatorManager* manager = g_Manager.load();
    if (manager) return manager;
    std::lock_guard<std::recursive_mutex> lock(g_ManagerMutex);
    manager = g_Manager.load();
    if (manager) return manager;
    t_Creating = true;
    void* storage = std::malloc(sizeof(CAllocatorManager));
    manager = storage ? new (storage) CAllocatorManager : nullptr;
    t_Creating = false;
    g_Manager.store(manager);
    return manager;
}

void DestroyManagerWhenUnused() {
    if (g_ModuleCount.load() != 0) return;
    std::lock_guard<std::recursive_mutex> lock(g_ManagerMutex);
    CAllocatorManager* manager = g_Manager.load();
    // A delete made while the manager serves a request on this thread (the
    // request's own temporaries) must not pull it away under that request.
    if (!manager || manager->IsBusy()) return;
    g_Manager.store(nullptr);
    t_Destroying = true;
    manager->~CAllocatorManager();
    std::free(manager);
    t_Destroying = false;
}

void* RawAlloc(std::size_t size) {
    if (size > UINT32_MAX) return nullptr;
    if (t_Creating) return std::malloc(size ? size : 1);
    CAllocatorManager* manager = GetManager();
    return manager ? manager->_Alloc(static_cast<std::uint32_t>(size)) : nullptr;
}

void RawFree(void* p) {
    if (t_Destroying) {
        std::free(p);
        return;
    }
    if (CAllocatorManager* manager = g_Manager.load()) {
        manager->_Free(p);
    } else if (p) {
        // No manager: the block came from the heap (or the process-wide
        // allocators, which the default knows).
        CHeapAllocator heap;
        heap.Free(p);
    }
    DestroyManagerWhenUnused();
}

}  // namespace

void CHeapAllocator::Initialize() {
    GetProcessArea();  // makes the pool first, which it takes its nodes from
}

void* CHeapAllocator::Alloc(std::uint32_t size) { return std::malloc(size ? size : 1); }

bool CHeapAllocator::Free(void* p) {
    if (!p) return true;
    // Blocks served by the process-wide allocators while one was registered
    // would corrupt the C heap if freed there.
    if (IsProcessAreaMade() && GetProcessArea().Contains(p)) return GetProcessArea().Free(p);
    if (IsProcessPoolMade() && GetProcessPool().Contains(p)) return GetProcessPool().Free(p);
    std::free(p);
    return true;
}

void* CAllocatorManager::_Alloc(std::uint32_t size) {
    CCriticalLock lock(&m_Lock);
    if (!m_DefaultInitialized) {
        m_DefaultInitialized = true;
        m_Default.Initialize();
        std::string report = Sjis("CAllocatorManager::_Free() 所在不明のメモリ");
        std::memcpy(m_UnknownReport, report.data(), std::min(report.size(), sizeof(m_UnknownReport) - 1));
    }
    return m_Allocator ? m_Allocator->Alloc(size) : m_Default.Alloc(size);
}

void CAllocatorManager::_Free(void* p) {
    CCriticalLock lock(&m_Lock);
    if (!m_Allocator) {
        m_Default.Free(p);
        return;
    }
    if (m_Allocator->Free(p)) return;
    // A block of the registered allocator's own memory that it refuses (freed
    // twice, or not a block's start) must not reach the heap either.
    if (!m_Allocator->Contains(p) && m_Default.Free(p)) return;
    DebugPrint("%s", m_UnknownReport);
}

void CAllocatorManager::SetAllocator(IAllocator* allocator) {
    CCriticalLock lock(&m_Lock);
    m_Allocator = allocator;
    if (allocator) allocator->Initialize();
}

void* RouteNew(std::size_t size) {
    if (size > UINT32_MAX - kAlignment) return nullptr;
    auto* raw = static_cast<unsigned char*>(RawAlloc(size + kAlignment));
    if (!raw) return nullptr;
    std::size_t offset = kAlignment - reinterpret_cast<std::uintptr_t>(raw) % kAlignment;  // 1..kAlignment
    unsigned char* block = raw + offset;
    block[-1] = static_cast<unsigned char>(offset);
    return block;
}

void RouteDelete(void* p) {
    if (!p) {
        RawFree(nullptr);
        return;
    }
    auto* block = static_cast<unsigned char*>(p);
    RawFree(block - block[-1]);
}

void* AllocatorAlloc(std::uint32_t size) { return RawAlloc(size); }
void AllocatorFree(void* p) { RawFree(p); }

void SetAllocator(IAllocator* allocator) {
    if (CAllocatorManager* manager = GetManager()) manager->SetAllocator(allocator);
}

namespace {
void UnregisterModule() {
    --g_ModuleCount;
    ::operator delete(nullptr);
}
}  // namespace

void RegisterAllocatorModule() {
    ++g_ModuleCount;
    std::atexit(UnregisterModule);
}

int GetAllocatorModuleCount() { return g_ModuleCount.load(); }
bool HasAllocatorManager() { return g_Manager.load() != nullptr; }

}  // namespace trevlin
