// Compiled scenario scripts: a program of command records, each with a code,
// sixteen integer parameters, sixteen strings and sixteen links to other
// commands of the program. The engine steps through it with a handler set that
// gives each command code its meaning.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFileBase;

class CAdvCommand {
public:
    static constexpr int kSlots = 16;
    // Longest string a slot holds, its NUL included.
    static constexpr int kStringSize = 1024;

    // A new command: code, parameters and lengths 0, every link null, and the
    // sixteen strings present and empty.
    static CAdvCommand* Create();
    // Releases a command made by Create, with its strings; null is ignored.
    static void Free(CAdvCommand* command);
    struct CFreer {
        void operator()(CAdvCommand* command) const { Free(command); }
    };
    // An owned command, released through Free.
    using Ptr = std::unique_ptr<CAdvCommand, CFreer>;

    std::int32_t code = 0;
    std::array<std::int32_t, kSlots> param{};
    // Byte lengths with the NUL as read from the file (0 for an empty string);
    // saving recomputes them.
    std::array<std::int32_t, kSlots> strLen{};
    std::array<std::string, kSlots> str;  // Shift-JIS, without the NUL
    // link[0] is the command that follows; the others are for the handlers.
    std::array<CAdvCommand*, kSlots> link{};

    // Position in its program, 1-based; kept by the program.
    int GetPosition() const { return m_Position; }

private:
    friend class CAdvScript;
    // Commands are made by Create (or copied by the program) and released by Free.
    CAdvCommand() = default;
    CAdvCommand(const CAdvCommand&) = default;
    CAdvCommand& operator=(const CAdvCommand&) = default;
    ~CAdvCommand() = default;

    int m_Position = 0;
};

class CScriptHandler {
public:
    virtual ~CScriptHandler() = default;
    // 1: advance and stop for this frame; 2: advance and run on; 4: run on from the
    // command the handler made current; anything else: stay on this command.
    virtual std::int32_t Execute(CAdvCommand& command) = 0;
};

class CScriptHandlerSet {
public:
    virtual ~CScriptHandlerSet() = default;
    // The handler for a code, or null.
    virtual CScriptHandler* GetHandler(std::int32_t code) = 0;
    // Called after every use of GetHandler's result (null included).
    virtual void ReleaseHandler(CScriptHandler* handler) = 0;
};

class CAdvScript {
public:
    static constexpr const char* kMagic = "DIZODAV_ADVSCRIPT";
    static constexpr int kHeaderSize = 22;      // magic with its NUL, then the count
    static constexpr int kRecordHeaderSize = 196;  // code, params, lengths, links
    // Most commands one step runs before it gives the frame back (a cycle of
    // handlers that all run on would otherwise never return).
    static constexpr int kMaxCommandsPerStep = 1000000;

    CAdvScript() = default;
    virtual ~CAdvScript() { Clear(); }
    CAdvScript(const CAdvScript&) = delete;
    CAdvScript& operator=(const CAdvScript&) = delete;

    // Reads a script file; on any failure the program held before is kept.
    bool Load(const std::string& path);
    // Reads a script from an open file's start, as Load does, without naming it.
    // Refused: a wrong magic, a file shorter than its count and lengths announce,
    // a string length below 0 or above kStringSize, a string without its NUL.
    bool Read(CFileBase& file);
    // Writes the program; false for an empty program or a file that cannot be made.
    bool Save(const std::string& path);
    // The bytes Save writes (the stored lengths are recomputed as Save does).
    std::vector<unsigned char> ToBytes();
    void Clear();

    // Runs commands from the current one; true when the script has ended (nothing
    // ran). position receives the current position after each command that ran.
    bool Step(int& position);
    bool StepQuiet();

    void SetHandlerSet(CScriptHandlerSet* handlers) { m_Handlers = handlers; }
    CScriptHandlerSet* GetHandlerSet() const { return m_Handlers; }

    // Makes the command at a 1-based position current; null (and none current)
    // outside the program.
    CAdvCommand* SetCurrent(int position);
    CAdvCommand* GetRecord(int position) const;
    int GetCount() const { return static_cast<int>(m_Commands.size()); }
    // 1-based position of the current command; -1 when none.
    int GetCurrentIndex() const;
    CAdvCommand* GetCurrent() const { return m_Current; }
    const std::string& GetFileName() const { return m_FileName; }

    // List navigation and editing.
    CAdvCommand* Next();
    CAdvCommand* Prev();
    void SetCurrentCommand(CAdvCommand* command);
    int IndexOf(const CAdvCommand* command) const;
    CAdvCommand* AppendCopy(const CAdvCommand& command);
    void ClearLinksTo(const CAdvCommand* command);
    void RemoveCurrent();
    void RemoveAt(int position);
    void Remove(CAdvCommand* command);

private:
    bool _Contains(const CAdvCommand* command) const;
    void _Renumber();

    std::vector<CAdvCommand::Ptr> m_Commands;
    CAdvCommand* m_Current = nullptr;
    CScriptHandlerSet* m_Handlers = nullptr;
    std::string m_FileName;
};
