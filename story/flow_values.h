// Checked access to the save-state values and text slots the story flow
// keeps its progress in. Every index, including those computed from other
// values (a trainee, a training kind, a heroine), goes through here: an index
// outside the block reads 0 and writes nothing. Additions to values that came
// from a file are made in 64 bits, then clamped (capped values) or wrapped
// (counters), so no loaded value can overflow them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CGameState;

class CFlowValues {
public:
    explicit CFlowValues(CGameState* state) : m_State(state) {}

    bool IsValid() const { return m_State != nullptr; }
    static bool IsIndex(long long index);

    std::int32_t Get(long long index) const;
    // False (and nothing written) for an index outside the block.
    bool Set(long long index, std::int32_t value);
    // value + amount, clamped to the 32-bit range and then to at most cap.
    bool AddCapped(long long index, std::int64_t amount, std::int32_t cap);
    // value + amount, wrapping as a 32-bit counter does.
    bool AddWrapped(long long index, std::int64_t amount);
    bool OrBits(long long index, std::uint32_t bits);

    std::string GetText(int slot) const;
    void SetText(int slot, std::string_view text);

    CGameState* GetState() const { return m_State; }

private:
    CGameState* m_State;
};
