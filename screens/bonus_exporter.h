// The bonus-data export: bonus sets listed in "cfg\omake.txt" are granted by
// chance from the character room, the adventure scene's touch reactions and
// the story, and their files copied into a folder on the desktop.
//
// Built by the game object's constructor, which then sets the owner; deleted
// by the game object's destructor after the cursor.
#pragma once

#include <cstdint>

class CGameApp;

class CBonusExporter {
public:
    CBonusExporter() = default;
    virtual ~CBonusExporter() = default;
    CBonusExporter(const CBonusExporter&) = delete;
    CBonusExporter& operator=(const CBonusExporter&) = delete;

    void SetOwner(CGameApp* owner) { m_Owner = owner; }
    CGameApp* GetOwner() const { return m_Owner; }

    // Tries to grant one bonus set: false at once unless the system-voice data
    // is installed and the export switch of the system settings is on.
    // source: -1 a story step, 99 the character room, else a touch-reaction
    // count. True after a grant.
    virtual bool TryGrant(std::int32_t source);

private:
    CGameApp* m_Owner = nullptr;
};
