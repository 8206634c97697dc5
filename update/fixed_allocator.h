// First-fit allocation over one large area. Free ranges form a list sorted by
// address between two empty sentinels; the nodes come from a small allocator.
// A block carries its total length (with the 4-byte header) in front of the
// address handed out. Small requests are taken from the bottom of the area,
// those of the threshold and above from the top.
#pragma once

#include <cstdint>
#include <vector>

#include "update/allocator.h"

namespace trevlin {

class CFixedAllocator : public IAllocator {
public:
    CFixedAllocator(std::uint32_t areaSize, std::uint32_t threshold, IAllocator* smallAllocator);
    // One leak box with the bytes still in use, then the nodes and the area go back.
    ~CFixedAllocator() override;
    CFixedAllocator(const CFixedAllocator&) = delete;
    CFixedAllocator& operator=(const CFixedAllocator&) = delete;

    void Initialize() override {}
    // Null for sizes that do not fit the area, when no range is large enough,
    // or when a list node cannot be had.
    void* Alloc(std::uint32_t size) override;
    // False outside the area, and for a header that does not describe a block
    // in use (beyond the area, or over a free range: freed twice).
    bool Free(void* p) override;
    bool Contains(const void* p) const override;

    // The free ranges in address order, as {offset into the area, size}.
    struct SRange {
        std::uint32_t offset;
        std::uint32_t size;
    };
    std::vector<SRange> GetFreeRanges() const;
    std::uint32_t GetAreaSize() const { return m_AreaSize; }

private:
    // Packed: pool blocks sit at odd strides, so a node may start at any byte.
    struct __attribute__((packed)) SNode {
        SNode* previous;
        SNode* next;
        std::uintptr_t address;
        std::uint32_t size;
    };

    bool _PutArea(std::uintptr_t a, std::uint32_t n);
    SNode* _NewNode(std::uintptr_t address, std::uint32_t size);
    void _Unlink(SNode* node);

    unsigned char* m_Area = nullptr;
    std::uint32_t m_AreaSize;
    std::uint32_t m_Threshold;
    IAllocator* m_SmallAllocator;
    SNode m_Head{};
    SNode m_Tail{};
};

// The process-wide area: 16 MiB, threshold 409,600 bytes, nodes from the
// process-wide pool; made on first use.
CFixedAllocator& GetProcessArea();
// True from its making until its destruction at exit.
bool IsProcessAreaMade();

}  // namespace trevlin
