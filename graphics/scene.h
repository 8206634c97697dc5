// A screen of the game. Each operation receives the frame's drawing target.
#pragma once

class CSurfaceBase;

class CScene {
public:
    virtual ~CScene() = default;
    // Once, right after the scene was created and became current.
    virtual void Start(CSurfaceBase*) {}
    // Every update tick while current.
    virtual void Update(CSurfaceBase*) {}
    // Every drawn frame while current: draws the whole screen.
    virtual void Draw(CSurfaceBase*) {}
    // When a kept scene becomes current again, or the last frame was lost.
    virtual void Restore(CSurfaceBase*) {}
    // Before the scene is deleted; may run twice.
    virtual void End(CSurfaceBase*) {}
};

// Makes the scene for a number; null for a number it does not know.
class CSceneFactory {
public:
    virtual ~CSceneFactory() = default;
    virtual CScene* Create(int id) = 0;
};
