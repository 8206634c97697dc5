/*
 * Forwards reads and writes of the game state's value block and text slots. With no state or an
 * index outside the block, reads give 0 or an empty string and writes report false. The adding
 * methods widen the stored value to 64 bits, then clamp the sum or keep its low 32 bits before
 * writing it back through Set.
 */
#include "story/flow_values.h"

#include <algorithm>
#include <limits>

#include "engine/game_state.h"

bool CFlowValues::IsIndex(long long index) { return index >= 0 && index < CGameState::kValueCount; }

std::int32_t CFlowValues::Get(long long index) const {
    if (!m_State || !IsIndex(index)) return 0;
    return m_State->GetValue(static_cast<int>(index));
}

bool CFlowValues::Set(long long index, std::int32_t value) {
    if (!m_State || !IsIndex(index)) return false;
    m_State->SetValue(static_cast<int>(index), value);
    return true;
}

bool CFlowValues::AddCapped(long long index, std::int64_t amount, std::int32_t cap) {
    if (!m_State || !IsIndex(index)) return false;
    // Example: stored 2147483000, amount 1000 and cap 9999 give a 64-bit sum of 2147484000, which
    // is clamped to 9999.
    const std::int64_t sum = static_cast<std::int64_t>(Get(index)) + amount;
    const std::int64_t low = std::numeric_limits<std::int32_t>::min();
    return Set(index, static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, low, cap)));
}

bool CFlowValues::AddWrapped(long long index, std::int64_t amount) {
    if (!m_State || !IsIndex(index)) return false;
    // Unsigned addition wraps instead of overflowing, and the low 32 bits become the new value, so
    // 2147483647 + 1 stores the 32-bit minimum.
    const std::uint64_t sum = static_cast<std::uint64_t>(static_cast<std::int64_t>(Get(index))) +
                              static_cast<std::uint64_t>(amount);
    return Set(index, static_cast<std::int32_t>(static_cast<std::uint32_t>(sum)));
}

bool CFlowValues::OrBits(long long index, std::uint32_t bits) {
    if (!m_State || !IsIndex(index)) return false;
    return Set(index, static_cast<std::int32_t>(static_cast<std::uint32_t>(Get(index)) | bits));
}

std::string CFlowValues::GetText(int slot) const { return m_State ? m_State->GetText(slot) : std::string(); }

void CFlowValues::SetText(int slot, std::string_view text) {
    if (m_State) m_State->SetText(slot, text);
}
