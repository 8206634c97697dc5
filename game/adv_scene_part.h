// The second base of the adventure scene's parts: the scene that owns the part,
// set by the scene's Start. Through it a part reads the options and the save
// state; before the owner is set it reads the options' defaults.
#pragma once

#include <cstdint>

class CAdvScene;
class CGameApp;
class CGameState;

class CAdvScenePart {
public:
    virtual ~CAdvScenePart() = default;

    void SetOwner(CAdvScene* owner) { m_Owner = owner; }
    CAdvScene* GetOwner() const { return m_Owner; }

protected:
    // The game object through owner -> host -> game; null when any is missing.
    CGameApp* _Game() const;
    // Saved options value n (the default while no game is reachable).
    std::int32_t _Option(int n) const;
    // Save-state value n (0 while no game is reachable).
    std::int32_t _StateValue(int n) const;

    CAdvScene* m_Owner = nullptr;
};
