/*
 * Carves blocks out of one malloc'd area. Free ranges sit in a doubly linked list in address order
 * between the m_Head and m_Tail sentinels, with nodes from the separate small allocator. Alloc
 * picks an address, _PutArea cuts the block out of its range, and a 4-byte header at the block's
 * start records the block's total length. Free reads that length back to return the range and
 * merge it with its neighbours. Small requests are placed from the bottom of the area and large
 * ones from the top.
 */
#include "update/fixed_allocator.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/dialogs.h"
#include "update/debug_print.h"
#include "update/fixed_size_pool_allocator.h"
#include "update/format.h"

namespace trevlin {

namespace {
// Bytes in front of each user pointer, holding the block's total length n including themselves.
constexpr std::uint32_t kHeader = 4;
}

CFixedAllocator::CFixedAllocator(std::uint32_t areaSize, std::uint32_t threshold, IAllocator* smallAllocator)
    : m_AreaSize(areaSize), m_Threshold(threshold), m_SmallAllocator(smallAllocator) {
    // Linking the sentinels first keeps the list empty but well formed even when the area cannot
    // be made, in which case every call then fails.
    m_Head.next = &m_Tail;
    m_Tail.previous = &m_Head;
    if (areaSize <= kHeader || !smallAllocator) return;
    m_Area = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(areaSize) + 1));
    if (!m_Area) return;
    std::memset(m_Area, 0, areaSize);
    // One past the area's last byte, so that no range ever reaches the sentinel.
    m_Tail.address = reinterpret_cast<std::uintptr_t>(m_Area) + areaSize + 1;
    // The whole area starts as one free range; without a node for it the area is given up.
    SNode* whole = _NewNode(reinterpret_cast<std::uintptr_t>(m_Area), areaSize);
    if (!whole) {
        std::free(m_Area);
        m_Area = nullptr;
        return;
    }
    whole->previous = &m_Head;
    whole->next = &m_Tail;
    m_Head.next = whole;
    m_Tail.previous = whole;
}

CFixedAllocator::~CFixedAllocator() {
    if (!m_Area) return;
    std::uint64_t total = 0;
    // Free ranges add up to the whole area only when every block came back, headers included; e.g.
    // area 100 with 60 free reports 40 bytes.
    for (SNode* r = m_Head.next; r != &m_Tail; r = r->next) total += r->size;
    if (total != m_AreaSize) {
        std::string text = FormatString("MemoryLeak!  :  [Size] %llu byte",
                                        static_cast<unsigned long long>(m_AreaSize - total));
        MessageBoxA(nullptr, text.c_str(), "CFixedAllocator", MB_SYSTEMMODAL | MB_ICONERROR);
    }
    for (SNode* r = m_Head.next; r != &m_Tail;) {
        SNode* next = r->next;
        r->~SNode();
        m_SmallAllocator->Free(r);
        r = next;
    }
    std::free(m_Area);
}

CFixedAllocator::SNode* CFixedAllocator::_NewNode(std::uintptr_t address, std::uint32_t size) {
    void* block = m_SmallAllocator->Alloc(sizeof(SNode));
    if (!block) return nullptr;
    return new (block) SNode{nullptr, nullptr, address, size};
}

void CFixedAllocator::_Unlink(SNode* node) {
    node->previous->next = node->next;
    node->next->previous = node->previous;
    node->~SNode();
    m_SmallAllocator->Free(node);
}

// Half-open test on [begin, begin + m_AreaSize); the subtraction follows the >= check, so it
// cannot wrap.
bool CFixedAllocator::Contains(const void* p) const {
    if (!m_Area || !p) return false;
    auto at = reinterpret_cast<std::uintptr_t>(p);
    auto begin = reinterpret_cast<std::uintptr_t>(m_Area);
    return at >= begin && at - begin < m_AreaSize;
}

void* CFixedAllocator::Alloc(std::uint32_t size) {
    if (!m_Area) return nullptr;
    // n = size + 4 (5 for an empty request), refused before it could wrap.
    if (size > m_AreaSize - kHeader) return nullptr;
    std::uint32_t n = (size == 0 ? 1 : size) + kHeader;
    std::uintptr_t a = 0;
    bool found = false;
    // Below the threshold: the lowest range that fits, from its start; otherwise the highest that
    // fits, from its end. E.g. a free range at offset 0 of size 1000 with n 600 above the
    // threshold yields offset 400.
    if (n < m_Threshold) {
        for (SNode* r = m_Head.next; r != &m_Tail && !found; r = r->next)
            if (r->size >= n) {
                a = r->address;
                found = true;
            }
    } else {
        for (SNode* r = m_Tail.previous; r != &m_Head && !found; r = r->previous)
            if (r->size >= n) {
                a = r->address + r->size - n;
                found = true;
            }
    }
    if (!found || !_PutArea(a, n)) return nullptr;
    auto* block = reinterpret_cast<unsigned char*>(a);
    // Copied bytewise because a top-placed block need not be 4-aligned.
    std::memcpy(block, &n, kHeader);
    return block + kHeader;
}

// Finds the free range holding a, then removes [a, a + n) by trimming its front or back or
// splitting it around the block; false when no range holds a.
bool CFixedAllocator::_PutArea(std::uintptr_t a, std::uint32_t n) {
    SNode* r = m_Head.next;
    while (r != &m_Tail && !(r->address <= a && a < r->address + r->size)) r = r->next;
    if (r == &m_Tail) return false;
    std::uintptr_t end = r->address + r->size;
    // Front cut: a range at 0 of size 100 with n 30 becomes a range at 30 of size 70; a range used
    // up entirely is unlinked.
    if (a == r->address) {
        r->address += n;
        r->size -= n;
        if (r->size == 0) _Unlink(r);
    } else if (a + n == end) {
        r->size -= n;
    } else {
        // Middle cut: a new node takes the part after the block and the old node keeps the part
        // before; with no node, nothing has changed yet and the allocation fails.
        SNode* rest = _NewNode(a + n, static_cast<std::uint32_t>(end - (a + n)));
        if (!rest) {
            DebugPrint("%s", Sjis("CFixedAllocator::PutArea() pSmallAllocatorに失敗").c_str());
            return false;
        }
        r->size = static_cast<std::uint32_t>(a - r->address);
        rest->previous = r;
        rest->next = r->next;
        r->next->previous = rest;
        r->next = rest;
    }
    return true;
}

bool CFixedAllocator::Free(void* p) {
    if (!m_Area) return false;
    // A null pointer frees nothing and succeeds; pointers outside the area, or within its first 4
    // bytes, are refused.
    if (!p) return true;
    if (!Contains(p)) return false;
    auto block = reinterpret_cast<std::uintptr_t>(p) - kHeader;
    auto begin = reinterpret_cast<std::uintptr_t>(m_Area);
    if (block < begin) return false;
    std::uint32_t n = 0;
    std::memcpy(&n, reinterpret_cast<void*>(block), kHeader);
    // The header must describe a block that lies in the area and overlaps no
    // free range; anything else is a stray pointer or a second free.
    if (n <= kHeader || n > m_AreaSize || block - begin > m_AreaSize - n) return false;
    // q becomes the first free range at or above block and s the one before it; e.g. free 0..100
    // and 200..300 with block 150 of length 50 give s 0..100 and q 200..300, neither overlapping.
    SNode* q = m_Head.next;
    while (q != &m_Tail && q->address < block) q = q->next;
    SNode* s = q->previous;
    if (s != &m_Head && s->address + s->size > block) return false;
    if (q != &m_Tail && block + n > q->address) return false;

    // Touching s only grows s, touching q only moves q's start down, and touching both joins all
    // three into s; in the example, block 150..200 meets q, which becomes 150..300.
    if (s != &m_Head && s->address + s->size == block) {
        s->size += n;
        if (q != &m_Tail && s->address + s->size == q->address) {
            s->size += q->size;
            _Unlink(q);
        }
    } else if (q != &m_Tail && block + n == q->address) {
        q->address = block;
        q->size += n;
        if (s != &m_Head && s->address + s->size == q->address) {
            s->size += q->size;
            _Unlink(q);
        }
    } else {
        // Touching neither: a new node goes between s and q, either of which may be a sentinel.
        SNode* node = _NewNode(block, n);
        if (!node) {
            // No node to record the range: the block stays lost, but the list
            // stays whole.
            DebugPrint("%s", Sjis("CFixedAllocator::Free() pSmallAllocatorに失敗").c_str());
            return true;
        }
        node->previous = s;
        node->next = q;
        s->next = node;
        q->previous = node;
    }
    return true;
}

// Offsets from the area start, in address order.
std::vector<CFixedAllocator::SRange> CFixedAllocator::GetFreeRanges() const {
    std::vector<SRange> ranges;
    auto begin = reinterpret_cast<std::uintptr_t>(m_Area);
    for (const SNode* r = m_Head.next; r != &m_Tail; r = r->next)
        ranges.push_back({static_cast<std::uint32_t>(r->address - begin), r->size});
    return ranges;
}

namespace {
std::atomic<bool> g_AreaMade{false};
}

CFixedAllocator& GetProcessArea() {
    // Gone at exit while late deletes of other libraries may still ask for it.
    static struct SHolder {
        // Requests of 409596 bytes or more, whose n then reaches 409600, are placed from the top;
        // nodes come from the process pool.
        CFixedAllocator area{0x1000000, 409600, &GetProcessPool()};
        ~SHolder() { g_AreaMade.store(false); }
    } holder;
    // Set on every call, and cleared only by the holder's destructor.
    g_AreaMade.store(true);
    return holder.area;
}

// False before the first GetProcessArea call and after the holder is destroyed.
bool IsProcessAreaMade() { return g_AreaMade.load(); }

}  // namespace trevlin
