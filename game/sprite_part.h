// Sprite parts: a display object that plays one of several cell animations,
// each a horizontal strip picture whose cells are the frames. The wandering
// characters of the character room and the poses of the bonus screen are made
// of them. Every strip is loaded once per process through one shared image
// cache, which empties when the last sprite part is destroyed.
//
// The cache and the count of live parts are guarded by one process-wide lock,
// so that a loader thread may fill parts (and load strips) while the game
// thread creates and destroys surfaces of its own. A part itself is used by
// one thread at a time.
#pragma once

#include <cstddef>
#include <list>
#include <string>

#include "graphics/display_part.h"
#include "graphics/sprite.h"

class CSurfaceBase;

// One entry of a part's animation list.
struct SpriteAnimation {
    std::string name;  // the strip's file name as passed in
    int frames = 0;    // cells in the strip
};

// The process-wide strip cache. Entries are found by the whole name.
class CSpriteImageCache {
public:
    // The cached image of name (loaded on first use); a strip that does not
    // load keeps its entry without pixels.
    static CSurfaceBase* Acquire(const std::string& name);
    // The image of a cached name, or null when the name was never added.
    static CSurfaceBase* Find(const std::string& name);
    static std::size_t GetEntryCount();
    static int GetLivePartCount();
};

class CSpritePart : public CDisplayPart {
public:
    CSpritePart();
    ~CSpritePart() override;
    CSpritePart(const CSpritePart&) = delete;
    CSpritePart& operator=(const CSpritePart&) = delete;

    // Steps the frame by the speed, then updates the sprite.
    void Update() override;
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override;
    void DrawAll(CSurfaceBase* target) override;
    int GetDirtyRectCount() override;
    void GetDirtyRect(RECT& rect, int index) override;
    void SetPosition(int x, int y) override;
    void SetAlpha(int) override {}
    void GetPosition(int& x, int& y) override {
        x = m_X;
        y = m_Y;
    }
    int GetAlpha() override { return 0; }

    // Appends a strip (loading it into the cache when new). The first strip
    // of an empty list is shown at once, with the selection left as it was.
    void AddAnimation(const std::string& name, int frames);
    // Selects and restarts an animation; a number beyond the list hides the
    // part; the number already selected changes nothing.
    void SetAnimation(int number);
    // Empties the list and resets speed, frame, tick and position; the
    // selection stays.
    void ClearFrames();
    void SetSpeed(int speed) { m_Speed = speed; }
    int GetSpeed() const { return m_Speed; }
    int GetFrame() const { return m_Frame; }
    int GetTick() const { return m_Tick; }
    int GetSelected() const { return m_Selected; }
    bool IsAtStart() const { return m_Frame == 0 && m_Tick == 0; }
    bool HasCurrent() const { return m_Current != nullptr; }
    int GetAnimationCount() const { return static_cast<int>(m_Animations.size()); }
    const SpriteAnimation* GetAnimation(int number) const;
    // The size of one cell of the shown strip; the outputs stay as they were
    // without one.
    void GetCellSize(int& width, int& height);
    // True on an opaque (255) pixel of the shown cell.
    bool HitTest(int px, int py);

private:
    void _Show(int number);

    CSprite* m_Current = nullptr;
    std::list<SpriteAnimation> m_Animations;
    CSprite m_Sprite;
    int m_X = 0;
    int m_Y = 0;
    int m_Speed = 0;
    int m_Selected = -1;
    int m_Frame = 0;
    int m_Tick = 0;
};

// A character's part: one sprite part by value, every display operation
// forwarded to it, and the character's animation set.
class CCharacterSpritePart : public CDisplayPart {
public:
    // Characters 0 to 4.
    static constexpr int kCharacters = 5;
    static constexpr int kAnimations = 19;

    CCharacterSpritePart() = default;
    ~CCharacterSpritePart() override = default;

    void Update() override { m_Part.Update(); }
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override {
        m_Part.Draw(target, left, top, right, bottom);
    }
    void DrawAll(CSurfaceBase* target) override { m_Part.DrawAll(target); }
    int GetDirtyRectCount() override { return m_Part.GetDirtyRectCount(); }
    void GetDirtyRect(RECT& rect, int index) override { m_Part.GetDirtyRect(rect, index); }
    void SetClipRect(int left, int top, int right, int bottom) override {
        m_Part.SetClipRect(left, top, right, bottom);
    }
    void SetPosition(int x, int y) override { m_Part.SetPosition(x, y); }
    void SetAlpha(int alpha) override { m_Part.SetAlpha(alpha); }
    void GetClipRect(RECT& rect) override { m_Part.GetClipRect(rect); }
    void GetPosition(int& x, int& y) override { m_Part.GetPosition(x, y); }
    int GetAlpha() override { return m_Part.GetAlpha(); }

    // Clears the list, then adds the nineteen animations of the character
    // (any other number leaves the list empty).
    virtual void LoadCharacterAnimations(int character);

    CSpritePart& GetPart() { return m_Part; }

    // The strip of animation number of a character ("" outside the table).
    static std::string AnimationName(int character, int number);
    static int AnimationFrames(int number);

protected:
    CSpritePart m_Part;
};

// The pose of the bonus screen: only the character's single pose strip.
class CCharacterPosePart : public CCharacterSpritePart {
public:
    static constexpr int kPoseFrames = 15;

    void LoadCharacterAnimations(int character) override;
    // "obj\y_01N_017.bmp" for character N, "" outside 0..4.
    static std::string PoseName(int character);
};
