/*
 * Reads and writes a binary script and runs its commands. The file holds an 18-byte kMagic, a
 * command count, and then one record per command: the code, the params, the string lengths, the
 * link positions, and then the string bytes. Read parses the whole file into a local list and
 * resolves the links from 1-based positions to pointers in a second pass. Only if every part
 * succeeds does it replace the owned commands. Each command's m_Position always equals its 1-based
 * index; Remove and _Renumber keep it that way, and _Contains, GetRecord, ToBytes and the cursor
 * moves all rely on it. Step starts at m_Current, runs each command's handler, and follows link[0]
 * or the handler's own choice.
 */
#include "engine/adv_script.h"

#include <algorithm>
#include <cstring>

#include "engine/file.h"

namespace {

// Little-endian reader over the bytes of a script file; every read is checked.
class CByteReader {
public:
    // The reader keeps only a reference, so it must not outlive the vector it reads. Reading
    // starts at offset 0.
    CByteReader(const std::vector<unsigned char>& bytes) : m_Bytes(bytes) {}
    bool ReadInt(std::int32_t& out) {
        if (m_Bytes.size() - m_Pos < 4) return false;
        // Bytes are combined low first: 01 00 00 00 reads as 1, and FF FF FF FF as -1 after the
        // cast.
        std::uint32_t v = static_cast<std::uint32_t>(m_Bytes[m_Pos]) | (static_cast<std::uint32_t>(m_Bytes[m_Pos + 1]) << 8) |
                          (static_cast<std::uint32_t>(m_Bytes[m_Pos + 2]) << 16) |
                          (static_cast<std::uint32_t>(m_Bytes[m_Pos + 3]) << 24);
        out = static_cast<std::int32_t>(v);
        m_Pos += 4;
        return true;
    }
    // A string stored in length bytes: its text up to the first NUL. A string
    // without a NUL is refused: its slot would hold text with no end.
    bool ReadString(std::size_t length, std::string& out) {
        // The length includes the terminator: a length of 6 over "abc\0\0\0" yields "abc" and
        // still advances 6 bytes.
        if (m_Bytes.size() - m_Pos < length) return false;
        const char* start = reinterpret_cast<const char*>(m_Bytes.data() + m_Pos);
        const std::size_t text = strnlen(start, length);
        if (text == length) return false;
        out.assign(start, text);
        m_Pos += length;
        return true;
    }
    // Skip does no bounds check. Read calls it only after confirming that the file holds the 18
    // magic bytes.
    void Skip(std::size_t n) { m_Pos += n; }
    std::size_t Remaining() const { return m_Bytes.size() - m_Pos; }

private:
    const std::vector<unsigned char>& m_Bytes;
    std::size_t m_Pos = 0;
};

// This is the inverse of ReadInt and writes the low byte first.
void PutInt(std::vector<unsigned char>& out, std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

}  // namespace

// The strings need no fixed buffers: each is empty until set, and the slot's
// limit of kStringSize bytes is kept where strings cross the file (Read, ToBytes).
CAdvCommand* CAdvCommand::Create() { return new CAdvCommand(); }

// Free deletes what Create allocated with new.
void CAdvCommand::Free(CAdvCommand* command) { delete command; }

bool CAdvScript::Load(const std::string& path) {
    CFile file;
    // A failed read leaves the current commands and file name untouched, because Read replaces
    // them only once everything has parsed.
    if (!file.Load(path.c_str())) return false;
    if (!Read(file)) return false;
    m_FileName = path;
    return true;
}

bool CAdvScript::Read(CFileBase& file) {
    std::vector<unsigned char> bytes;
    long size = file.GetSize();
    // Files shorter than the magic are refused before the compare. A file that has the magic but
    // no full count then fails at ReadInt.
    if (size < 18) return false;
    bytes.resize(static_cast<std::size_t>(size));
    file.Rewind();
    if (file.Read(bytes.data(), 1, bytes.size()) != bytes.size()) return false;
    if (std::memcmp(bytes.data(), kMagic, 18) != 0) return false;
    CByteReader reader(bytes);
    reader.Skip(18);
    std::int32_t count = 0;
    if (!reader.ReadInt(count)) return false;
    // A negative count is read as an empty script.
    if (count < 0) count = 0;
    // Every record needs at least its fixed part: a count the file cannot hold is refused.
    if (static_cast<std::size_t>(count) > reader.Remaining() / kRecordHeaderSize) return false;

    std::vector<CAdvCommand::Ptr> commands;
    commands.reserve(static_cast<std::size_t>(count));
    // Links can point to later records, so their raw positions are kept here until every command
    // exists.
    std::vector<std::int32_t> links(static_cast<std::size_t>(count) * CAdvCommand::kSlots);
    for (std::int32_t i = 0; i < count; ++i) {
        CAdvCommand::Ptr command(CAdvCommand::Create());
        bool ok = reader.ReadInt(command->code);
        for (auto& p : command->param) ok = ok && reader.ReadInt(p);
        for (auto& len : command->strLen) ok = ok && reader.ReadInt(len);
        for (int s = 0; s < CAdvCommand::kSlots; ++s)
            ok = ok && reader.ReadInt(links[static_cast<std::size_t>(i) * CAdvCommand::kSlots + s]);
        if (!ok) return false;
        for (int s = 0; s < CAdvCommand::kSlots; ++s) {
            std::int32_t len = command->strLen[s];
            // A stored length counts the terminator and may not exceed kStringSize. A length of 0
            // means the slot has no bytes in the file and its string stays empty.
            if (len < 0 || len > CAdvCommand::kStringSize) return false;
            if (len > 0 && !reader.ReadString(static_cast<std::size_t>(len), command->str[s])) return false;
        }
        // Positions are 1-based: the first record is 1.
        command->m_Position = i + 1;
        commands.push_back(std::move(command));
    }
    for (std::int32_t i = 0; i < count; ++i) {
        for (int s = 0; s < CAdvCommand::kSlots; ++s) {
            std::int32_t target = links[static_cast<std::size_t>(i) * CAdvCommand::kSlots + s];
            // A target outside 1 to count, including the -1 that ToBytes writes, becomes null.
            // Target 3 in a script of 5 resolves to commands[2].
            commands[i]->link[s] = (target >= 1 && target <= count) ? commands[target - 1].get() : nullptr;
        }
    }
    // The old commands are dropped only after the new ones are complete, and the cursor is set to
    // the first command.
    Clear();
    m_Commands = std::move(commands);
    m_Current = m_Commands.empty() ? nullptr : m_Commands.front().get();
    return true;
}

bool CAdvScript::Save(const std::string& path) {
    // An empty script is not saved. The file name is updated only when every byte was written.
    if (m_Commands.empty()) return false;
    const std::vector<unsigned char> out = ToBytes();
    CFile file;
    if (!file.Create(path.c_str())) return false;
    bool written = file.Write(out.data(), 1, out.size()) == out.size();
    file.Close();
    if (!written) return false;
    m_FileName = path;
    return true;
}

// ToBytes also rewrites each command's strLen from its current strings. A string is capped at
// kStringSize - 1 bytes and stored with a terminator, so "abc" gets strLen 4 and the bytes a, b,
// c, 0, while an empty string gets 0 and no bytes.
std::vector<unsigned char> CAdvScript::ToBytes() {
    std::vector<unsigned char> out(kMagic, kMagic + 18);
    PutInt(out, GetCount());
    for (auto& command : m_Commands) {
        for (int s = 0; s < CAdvCommand::kSlots; ++s) {
            std::size_t len = std::min<std::size_t>(command->str[s].size(), CAdvCommand::kStringSize - 1);
            command->strLen[s] = len == 0 ? 0 : static_cast<std::int32_t>(len + 1);
        }
        PutInt(out, command->code);
        for (auto p : command->param) PutInt(out, p);
        for (auto len : command->strLen) PutInt(out, len);
        // A link to a command not in this script is written as -1, which Read turns back into
        // null.
        for (auto* target : command->link) PutInt(out, _Contains(target) ? target->m_Position : -1);
        for (int s = 0; s < CAdvCommand::kSlots; ++s) {
            if (command->strLen[s] == 0) continue;
            out.insert(out.end(), command->str[s].begin(), command->str[s].begin() + (command->strLen[s] - 1));
            out.push_back(0);
        }
    }
    return out;
}

void CAdvScript::Clear() {
    m_Commands.clear();
    m_Current = nullptr;
}

bool CAdvScript::Step(int& position) {
    // This is the only path that returns true: there is no handler table, no command, or no
    // current command. Every other path returns false.
    if (!m_Handlers || m_Commands.empty() || !m_Current) return true;
    // Starting at 1 means a first command without a handler acts like result 1: the step follows
    // link[0] and ends.
    std::int32_t result = 1;
    for (int ran = 0; ran < kMaxCommandsPerStep; ++ran) {
        CAdvCommand* command = m_Current;
        CScriptHandler* handler = m_Handlers->GetHandler(command->code);
        if (handler) result = handler->Execute(*command);
        m_Handlers->ReleaseHandler(handler);
        // The position is read after the handler runs but before link[0] is followed. For results
        // 1 and 2 it reports the command just run, unless the handler moved the cursor.
        position = GetCurrentIndex();
        // A result of 1 advances along link[0] and ends the step. A result of 2 advances and keeps
        // running, up to kMaxCommandsPerStep commands. A result of 4 keeps the cursor the handler
        // set. Any other value ends the step without moving.
        if (result == 1 || result == 2) {
            m_Current = command->link[0];
            if (!m_Current || result == 1) return false;
        } else if (result == 4) {
            // The handler chose the command to run next; none chosen ends the step.
            if (!m_Current) return false;
            // A command without a handler keeps the previous result, so a 4
            // reaching one would run it again without end: the step ends there,
            // and the next one starts on it afresh.
            if (!handler) return false;
        } else {
            return false;
        }
    }
    // Reaching the cap ends the step with the cursor already on the next command, so the next Step
    // resumes there.
    return false;
}

bool CAdvScript::StepQuiet() {
    int position = 0;
    return Step(position);
}

// A position outside 1 to GetCount() clears the cursor.
CAdvCommand* CAdvScript::SetCurrent(int position) {
    m_Current = GetRecord(position);
    return m_Current;
}

CAdvCommand* CAdvScript::GetRecord(int position) const {
    if (position < 1 || position > GetCount()) return nullptr;
    return m_Commands[static_cast<std::size_t>(position - 1)].get();
}

int CAdvScript::GetCurrentIndex() const { return m_Current ? m_Current->m_Position : -1; }

// Next and Prev move by position, not by link. Stepping past either end gives null, and a null
// cursor stays null.
CAdvCommand* CAdvScript::Next() {
    m_Current = m_Current ? GetRecord(m_Current->m_Position + 1) : nullptr;
    return m_Current;
}

CAdvCommand* CAdvScript::Prev() {
    m_Current = m_Current ? GetRecord(m_Current->m_Position - 1) : nullptr;
    return m_Current;
}

// A pointer from outside this script clears the cursor instead of adopting it.
void CAdvScript::SetCurrentCommand(CAdvCommand* command) { m_Current = _Contains(command) ? command : nullptr; }

int CAdvScript::IndexOf(const CAdvCommand* command) const { return _Contains(command) ? command->m_Position : -1; }

CAdvCommand* CAdvScript::AppendCopy(const CAdvCommand& command) {
    CAdvCommand::Ptr copy(CAdvCommand::Create());
    *copy = command;
    // The position is set after the assignment, so whatever the source held is replaced with the
    // new last position, count + 1.
    copy->m_Position = GetCount() + 1;
    m_Commands.push_back(std::move(copy));
    return m_Commands.back().get();
}

// This nulls every link in every command that points at the given command.
void CAdvScript::ClearLinksTo(const CAdvCommand* command) {
    for (auto& c : m_Commands)
        for (auto& l : c->link)
            if (l == command) l = nullptr;
}

void CAdvScript::RemoveCurrent() { Remove(m_Current); }

void CAdvScript::RemoveAt(int position) { Remove(GetRecord(position)); }

// Links are cleared before the erase so no command keeps pointing at the freed one. Renumbering
// afterwards keeps each position equal to its index; removing position 2 of 4 turns the old
// positions 3 and 4 into 2 and 3.
void CAdvScript::Remove(CAdvCommand* command) {
    if (!_Contains(command)) return;
    ClearLinksTo(command);
    if (m_Current == command) m_Current = nullptr;
    m_Commands.erase(m_Commands.begin() + (command->m_Position - 1));
    _Renumber();
}

// The check is a single lookup: the command's stored position must hold this very pointer. A
// command from another script that happens to share a position fails the identity test.
bool CAdvScript::_Contains(const CAdvCommand* command) const {
    if (!command) return false;
    int p = command->m_Position;
    return p >= 1 && p <= GetCount() && m_Commands[static_cast<std::size_t>(p - 1)].get() == command;
}

void CAdvScript::_Renumber() {
    // This restores the rule that m_Commands[i] has position i + 1.
    for (std::size_t i = 0; i < m_Commands.size(); ++i) m_Commands[i]->m_Position = static_cast<int>(i + 1);
}
