// The scenario-script loader on any bytes: a program that loads is stepped with
// handlers that answer at random (jumping now and then), then written out and
// read back, which must give the same program.
#include <cstdint>
#include <vector>

#include "engine/adv_script.h"
#include "engine/comp_file.h"

namespace {

// Answers 1, 2, 4 or a waiting value by a small generator seeded from the
// input, so that a crash replays; a result of 4 may jump anywhere, or nowhere.
class CRandomHandlers : public CScriptHandlerSet, public CScriptHandler {
public:
    CRandomHandlers(CAdvScript& script, std::uint32_t seed) : m_Script(script), m_State(seed | 1) {}
    CScriptHandler* GetHandler(std::int32_t code) override {
        ++m_Open;
        return code >= 0 && code <= 45 ? this : nullptr;
    }
    void ReleaseHandler(CScriptHandler*) override { --m_Open; }
    std::int32_t Execute(CAdvCommand& command) override {
        if (command.GetPosition() != m_Script.GetCurrentIndex()) __builtin_trap();
        static constexpr std::int32_t kResults[] = {1, 2, 4, 0, 3, -1};
        std::int32_t result = kResults[Next() % 6];
        if (result == 4) m_Script.SetCurrent(static_cast<int>(Next() % (m_Script.GetCount() + 2)));
        // Handlers read their strings; each must fit its slot.
        for (const auto& text : command.str)
            if (text.size() >= CAdvCommand::kStringSize) __builtin_trap();
        return result;
    }
    int Open() const { return m_Open; }

private:
    std::uint32_t Next() {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return m_State;
    }
    CAdvScript& m_Script;
    std::uint32_t m_State;
    int m_Open = 0;
};

bool SameProgram(CAdvScript& a, CAdvScript& b) {
    if (a.GetCount() != b.GetCount()) return false;
    for (int i = 1; i <= a.GetCount(); ++i) {
        CAdvCommand* x = a.GetRecord(i);
        CAdvCommand* y = b.GetRecord(i);
        if (x->code != y->code || x->param != y->param || x->strLen != y->strLen || x->str != y->str) return false;
        for (int s = 0; s < CAdvCommand::kSlots; ++s)
            if (a.IndexOf(x->link[s]) != b.IndexOf(y->link[s])) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CMemoryFile file;
    file.Assign(std::vector<std::uint8_t>(data, data + size));
    CAdvScript script;
    if (!script.Read(file)) {
        if (script.GetCount() != 0) __builtin_trap();  // a refused file leaves the program as it was
        return 0;
    }
    // Every record has at least its fixed part in the file.
    if (static_cast<std::size_t>(script.GetCount()) * CAdvScript::kRecordHeaderSize + CAdvScript::kHeaderSize > size)
        __builtin_trap();

    std::uint32_t seed = static_cast<std::uint32_t>(size);
    for (std::size_t i = 0; i < size && i < 64; ++i) seed = seed * 31 + data[i];
    CRandomHandlers handlers(script, seed);
    script.SetHandlerSet(&handlers);
    for (int frame = 0; frame < 64; ++frame) {
        int position = -2;
        bool ended = script.StepQuiet();
        if (!ended) script.Step(position);
        if (position < -2 || position > script.GetCount()) __builtin_trap();
        if (handlers.Open() != 0) __builtin_trap();
        if (ended) script.SetCurrent(frame % (script.GetCount() + 1) + 1);
    }
    script.SetHandlerSet(nullptr);

    if (script.GetCount() == 0) return 0;
    CMemoryFile saved;
    std::vector<unsigned char> bytes = script.ToBytes();
    saved.Assign(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    CAdvScript again;
    if (!again.Read(saved) || !SameProgram(script, again)) __builtin_trap();
    return 0;
}
