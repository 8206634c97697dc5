// A pool of equal small blocks in one zeroed allocation; slot i starts at
// i * (blockSize + 1) and the byte after each block is its in-use flag.
#pragma once

#include <cstddef>
#include <cstdint>

#include "update/allocator.h"

namespace trevlin {

class CFixedSizePoolAllocator : public IAllocator {
public:
    CFixedSizePoolAllocator(std::uint32_t blockSize, std::uint32_t blockCount);
    // One leak box per block still in use, then the memory is freed.
    ~CFixedSizePoolAllocator() override;
    CFixedSizePoolAllocator(const CFixedSizePoolAllocator&) = delete;
    CFixedSizePoolAllocator& operator=(const CFixedSizePoolAllocator&) = delete;

    void Initialize() override {}
    // The first free slot; null when none is free or size is over the block size.
    void* Alloc(std::uint32_t size) override;
    // False outside the pool, off a slot's start, or for a slot not in use.
    bool Free(void* p) override;
    bool Contains(const void* p) const override;

    std::uint32_t GetBlockSize() const { return m_BlockSize; }
    std::uint32_t GetBlockCount() const { return m_BlockCount; }
    std::uint32_t GetUsedCount() const;

private:
    unsigned char* m_Memory = nullptr;
    std::uint32_t m_BlockSize;
    std::uint32_t m_BlockCount;
};

// The process-wide pool: 8192 blocks of 32 bytes, made on first use.
CFixedSizePoolAllocator& GetProcessPool();
// True from its making until its destruction at exit.
bool IsProcessPoolMade();

}  // namespace trevlin
