// An animated picture: a base picture over which one cell picture at a time
// replaces a rectangle, stepping through the begin, loop and exit sequences of
// an animation definition file. Used by the picture layers of the adventure
// scene, the main-menu heroine and the portrait gallery. Empty and invisible
// (alpha 0) after construction; a complete definition makes it visible.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/parts/anime_definition.h"
#include "graphics/display_part.h"
#include "graphics/surface.h"
#include "graphics/update_region.h"

class CAnimeObject : public CDisplayPart {
public:
    CAnimeObject() = default;
    ~CAnimeObject() override;
    CAnimeObject(const CAnimeObject&) = delete;
    CAnimeObject& operator=(const CAnimeObject&) = delete;

    // Runs the steps per frame (nothing while stopped or at 0 or less).
    void Update() override;
    // Draws inside the rectangle, then forgets the dirty areas.
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override;
    // Draws over the whole screen and keeps the dirty areas.
    void DrawAll(CSurfaceBase* target) override;
    int GetDirtyRectCount() override { return m_Dirty.GetCount(); }
    void GetDirtyRect(RECT& rect, int index) override;
    void SetClipRect(int left, int top, int right, int bottom) override;
    // Marks the old and the new area dirty.
    void SetPosition(int x, int y) override;
    void SetAlpha(int alpha) override;
    void GetClipRect(RECT& rect) override { rect = m_Clip; }
    void GetPosition(int& x, int& y) override {
        x = m_X;
        y = m_Y;
    }
    int GetAlpha() override { return m_Alpha; }

    // Drops the current definition and reads another. A file that does not open
    // or stops early keeps what was read (and the old position and alpha);
    // a complete one places the object at (0, 0), opaque and stopped. True for
    // a complete definition.
    virtual bool LoadDefinition(const std::string& name);
    // Frees the cells and steps and stops; the base picture stays.
    virtual void Clear();
    // Clear and release the base picture.
    virtual void Unload();
    // 0 stops; 2 plays the begin sequence, then the loop without end; 1 plays
    // begin, loop and exit; 3 plays on to the end of the exit. A mode other
    // than 0 is ignored without sequences; otherwise one step runs at once.
    virtual void Play(int mode);
    virtual void SetPlayMode(int mode) { Play(mode); }
    // Sequence steps per Update; 0 or less holds the animation still.
    virtual void SetStepsPerFrame(int steps) { m_StepsPerFrame = steps; }
    virtual int GetStepsPerFrame() const { return m_StepsPerFrame; }
    virtual void SetSpeed(int steps) { SetStepsPerFrame(steps); }
    virtual int GetSpeed() const { return GetStepsPerFrame(); }
    // The base picture's size (0, 0 without one).
    virtual void GetSize(int& width, int& height) const;
    virtual bool IsPlaying() const { return m_Head.mode != 0; }
    // Strictly inside the first cell's rectangle.
    virtual bool HitTest(int x, int y) const;

    const AnimeDefinition& GetDefinition() const { return m_Definition; }
    const AnimePlayhead& GetPlayhead() const { return m_Head; }
    // The rectangle of cell n (1-based) on the screen; false for a missing cell.
    bool GetCellRect(int cell, RECT& rect) const;
    // The cell number the current step shows, 0 for none.
    int GetCurrentCell() const;

private:
    struct Cell {
        std::unique_ptr<CSurface> image;
        int x = 0;
        int y = 0;
    };
    void _Step();
    void _DrawClipped(CSurfaceBase* target, RECT clip);
    void _MarkBase();
    void _MarkCell(int cell);
    bool _ShowsCells() const;

    CUpdateRegion m_Dirty;
    CSurface m_Base;
    bool m_HasBase = false;
    std::vector<Cell> m_Cells;
    AnimeDefinition m_Definition;
    AnimePlayhead m_Head;
    int m_X = 0;
    int m_Y = 0;
    int m_Alpha = 0;
    int m_StepsPerFrame = 0;
    RECT m_Clip = kScreenRect;
};
