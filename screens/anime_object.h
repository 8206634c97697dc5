// The animated picture of a picture layer of the adventure scene: a "#base"
// image cut into animation parts, played through begin, loop and exit
// sequences read from an animation definition file. One per picture layer,
// held by value by the layer part and destroyed with it. Until its definition
// reader lands an object loads nothing and draws nothing.
#pragma once

#include <string>

#include "graphics/display_part.h"

class CAnimeObject : public CDisplayPart {
public:
    CAnimeObject() = default;
    ~CAnimeObject() override = default;
    CAnimeObject(const CAnimeObject&) = delete;
    CAnimeObject& operator=(const CAnimeObject&) = delete;

    void Update() override {}
    void Draw(CSurfaceBase*, int, int, int, int) override {}
    void DrawAll(CSurfaceBase*) override {}
    int GetDirtyRectCount() override { return 0; }
    void GetDirtyRect(RECT& rect, int) override { rect = RECT{}; }
    void SetPosition(int x, int y) override {
        m_X = x;
        m_Y = y;
    }
    void GetPosition(int& x, int& y) override {
        x = m_X;
        y = m_Y;
    }
    void SetAlpha(int alpha) override { m_Alpha = alpha; }
    int GetAlpha() override { return m_Alpha; }

    // Drops the current definition and reads another; false when it did not
    // load (the object is then empty and draws nothing).
    virtual bool LoadDefinition(const std::string&) {
        Clear();
        return false;
    }
    virtual void Clear() { m_Mode = 0; }
    virtual void Unload() { Clear(); }
    // 0 stops; 2 begin then loop without end; 1 and 3 run through the exit
    // sequence and stop. Nothing happens without begin, loop or exit frames.
    virtual void SetPlayMode(int mode) {
        if (mode == 0) m_Mode = 0;
    }
    virtual void SetSpeed(int steps) { m_Speed = steps; }
    virtual int GetSpeed() const { return m_Speed; }
    virtual void GetSize(int& width, int& height) const { width = height = 0; }
    virtual bool IsPlaying() const { return m_Mode != 0; }
    virtual bool HitTest(int, int) const { return false; }

private:
    int m_X = 0;
    int m_Y = 0;
    int m_Alpha = 256;
    int m_Mode = 0;
    int m_Speed = 1;
};
