/*
 * Keeps a pool of equal-sized blocks in one zeroed allocation, with a one-byte in-use flag after
 * each block. Alloc scans for the first clear flag and sets it. Free checks that the pointer lands
 * on the start of a block whose flag is set, then clears that flag. The destructor reports each
 * flag still set before releasing the memory. GetProcessPool builds one shared pool on its first
 * call and keeps a flag that IsProcessPoolMade reads, so code running late at exit can tell
 * whether that pool still exists.
 */
#include "update/fixed_size_pool_allocator.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/dialogs.h"
#include "update/format.h"

namespace trevlin {

CFixedSizePoolAllocator::CFixedSizePoolAllocator(std::uint32_t blockSize, std::uint32_t blockCount)
    : m_BlockSize(blockSize), m_BlockCount(blockCount) {
    // The size is computed in 64 bits so it cannot wrap; 8192 blocks of 32 bytes need 8192 * 33 =
    // 270,336 bytes. A zero or oversized result leaves m_Memory null, and every method then
    // refuses work: Alloc gives null, Free gives false and GetUsedCount gives 0.
    std::uint64_t bytes = static_cast<std::uint64_t>(blockCount) * (static_cast<std::uint64_t>(blockSize) + 1);
    if (bytes == 0 || bytes > SIZE_MAX) return;
    m_Memory = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(bytes)));
    // Zeroing clears every in-use flag, so all blocks start free.
    if (m_Memory) std::memset(m_Memory, 0, static_cast<std::size_t>(bytes));
}

CFixedSizePoolAllocator::~CFixedSizePoolAllocator() {
    if (!m_Memory) return;
    const std::size_t stride = static_cast<std::size_t>(m_BlockSize) + 1;
    for (std::uint32_t i = 0; i < m_BlockCount; ++i) {
        unsigned char* block = m_Memory + i * stride;
        if (!block[m_BlockSize]) continue;
        std::string text = FormatString("MemoryLeak!  :  0x%llX", static_cast<unsigned long long>(
                                                                   reinterpret_cast<std::uintptr_t>(block)));
        // One system-modal box per leaked block, each showing that block's address.
        MessageBoxA(nullptr, text.c_str(), "CFixedSizePoolAllocator", MB_SYSTEMMODAL | MB_ICONERROR);
    }
    std::free(m_Memory);
}

void* CFixedSizePoolAllocator::Alloc(std::uint32_t size) {
    // A size of zero still takes a whole block.
    if (!m_Memory || size > m_BlockSize) return nullptr;
    const std::size_t stride = static_cast<std::size_t>(m_BlockSize) + 1;
    for (std::uint32_t i = 0; i < m_BlockCount; ++i) {
        unsigned char* block = m_Memory + i * stride;
        // This is a linear first-fit search, so a request costs one step for each used block that
        // sits before the first free one.
        if (block[m_BlockSize]) continue;
        block[m_BlockSize] = 1;
        return block;
    }
    return nullptr;
}

bool CFixedSizePoolAllocator::Contains(const void* p) const {
    if (!m_Memory || !p) return false;
    auto at = reinterpret_cast<std::uintptr_t>(p);
    auto begin = reinterpret_cast<std::uintptr_t>(m_Memory);
    // The range includes the flag bytes, so a true result does not mean the pointer is a block
    // start; Free checks that separately.
    return at >= begin && at - begin < static_cast<std::uint64_t>(m_BlockCount) * (m_BlockSize + 1ULL);
}

bool CFixedSizePoolAllocator::Free(void* p) {
    if (!m_Memory) return false;
    // Freeing null counts as success, as free(nullptr) does.
    if (!p) return true;
    if (!Contains(p)) return false;
    std::size_t offset = static_cast<std::size_t>(static_cast<unsigned char*>(p) - m_Memory);
    const std::size_t stride = static_cast<std::size_t>(m_BlockSize) + 1;
    // Only the start of a block in use goes back: an address inside a block or
    // its flag byte, or a block freed already, would corrupt the pool.
    if (offset % stride != 0 || !m_Memory[offset + m_BlockSize]) return false;
    m_Memory[offset + m_BlockSize] = 0;
    return true;
}

std::uint32_t CFixedSizePoolAllocator::GetUsedCount() const {
    if (!m_Memory) return 0;
    std::uint32_t used = 0;
    for (std::uint32_t i = 0; i < m_BlockCount; ++i) used += m_Memory[i * (m_BlockSize + 1ULL) + m_BlockSize] ? 1 : 0;
    return used;
}

namespace {
std::atomic<bool> g_PoolMade{false};
}

CFixedSizePoolAllocator& GetProcessPool() {
    // Gone at exit while late deletes of other libraries may still ask for it.
    static struct SHolder {
        // This holds the same shape as the header documents: blocks of 32 bytes, 8192 of them.
        CFixedSizePoolAllocator pool{32, 8192};
        ~SHolder() { g_PoolMade.store(false); }
    } holder;
    // The flag is stored on every call, after the static has been made; the holder's destructor
    // clears it when statics are torn down at exit.
    g_PoolMade.store(true);
    return holder.pool;
}

bool IsProcessPoolMade() { return g_PoolMade.load(); }

}  // namespace trevlin
