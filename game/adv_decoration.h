// The animated overlay of the picture layers: four flip-book groups of
// pictures, each showing one cell at a time and moving on at its own pace.
#pragma once

#include <array>

#include "graphics/display_part.h"
#include "graphics/frame_widget.h"
#include "graphics/widget.h"

class CAdvDecoration : public CDisplayPart {
public:
    static constexpr int kGroups = 4;
    static constexpr int kImages = 13;

    CAdvDecoration();
    ~CAdvDecoration() override;
    CAdvDecoration(const CAdvDecoration&) = delete;
    CAdvDecoration& operator=(const CAdvDecoration&) = delete;

    void Update() override;
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override {
        m_Widget.Draw(target, left, top, right, bottom);
    }
    void DrawAll(CSurfaceBase* target) override { m_Widget.DrawAll(target); }
    int GetDirtyRectCount() override { return m_Widget.GetDirtyRectCount(); }
    void GetDirtyRect(RECT& rect, int index) override { m_Widget.GetDirtyRect(rect, index); }

    int GetCell(int group) const { return m_Cell[static_cast<unsigned>(group) % kGroups]; }
    CFrameWidget& GetImage(int index) { return m_Images[static_cast<unsigned>(index) % kImages]; }

private:
    CWidget m_Widget;
    std::array<CFrameWidget, kImages> m_Images;
    std::array<int, kGroups> m_Cell{};
    std::array<int, kGroups> m_Tick{};
};

// The pictures of each group, in group order (A: 4, B, C, D: 3 each).
struct DecorationGroup {
    int first;       // index of the group's first picture
    int cells;       // pictures in the group
    int threshold;   // the tick counter moves on once it exceeds this
};
inline constexpr DecorationGroup kDecorationGroups[CAdvDecoration::kGroups] = {
    {0, 4, 2}, {4, 3, 1}, {7, 3, 2}, {10, 3, 2}};
inline constexpr const char* kDecorationImages[CAdvDecoration::kImages] = {
    "obj\\p_000_000.bmp", "obj\\p_000_001.bmp", "obj\\p_000_002.bmp", "obj\\p_000_003.bmp",
    "obj\\p_001_002.bmp", "obj\\p_001_003.bmp", "obj\\p_001_004.bmp", "obj\\p_002_002.bmp",
    "obj\\p_002_003.bmp", "obj\\p_002_004.bmp", "obj\\p_003_003.bmp", "obj\\p_003_004.bmp",
    "obj\\p_003_005.bmp"};
