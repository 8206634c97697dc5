// The trainee card shown beside the training choices: one card image with the
// trainee's three stats in digits and a mark. Asking for another card turns the
// shown one over edge-on, swaps the picture and turns the new one flat; a
// request in the second half of a turn starts a faster turn so the last card
// asked for is always the one that ends up shown.
#pragma once

#include <memory>

#include "graphics/display_part.h"
#include "graphics/flip_sprite.h"
#include "graphics/frame_widget.h"
#include "graphics/widget.h"

class CGameState;

class CCardTable : public CDisplayPart {
public:
    static constexpr int kCardX = 496;
    static constexpr int kCardY = 16;
    // Screen places of the card's parts: the row labels, the digits (hundreds,
    // tens, units on the first three rows) and the mark.
    static constexpr int kLabelX = 520;
    static constexpr int kLabelY[4] = {248, 268, 288, 308};
    static constexpr int kDigitX[3] = {571, 583, 595};
    static constexpr int kRowY[3] = {248, 268, 288};
    static constexpr int kMarkX = 572;
    static constexpr int kMarkY = 309;
    enum FlipState {
        kIdle = 0,
        kFirstHalf = 1,
        kSecondHalf = 2,
        kFastEnd = 3,
        kFastFirstHalf = 4,
        kFastSecondHalf = 5
    };

    CCardTable();
    ~CCardTable() override;
    CCardTable(const CCardTable&) = delete;
    CCardTable& operator=(const CCardTable&) = delete;

    // Where the stats are read from (not owned); loads the label, digit and
    // mark pictures.
    void Init(const CGameState* state);

    void Update() override;
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override {
        m_Widget.Draw(target, left, top, right, bottom);
    }
    void DrawAll(CSurfaceBase* target) override { m_Widget.DrawAll(target); }
    int GetDirtyRectCount() override { return m_Widget.GetDirtyRectCount(); }
    void GetDirtyRect(RECT& rect, int index) override { m_Widget.GetDirtyRect(rect, index); }

    // 0 no trainee, 1..5 the card of trainee c - 1; other numbers are ignored.
    void SetCard(int card);

    int GetFlipState() const { return m_State; }
    int GetFlipAngle() const { return m_Angle; }
    int GetShownCard() const { return m_Shown; }
    int GetRequestedCard() const { return m_Requested; }
    bool IsIdle() const { return m_State == kIdle; }

    // The three digits (hundreds, tens, units) a stat shows: clamped to 0..999.
    static void StatDigits(int value, int digits[3]);

private:
    // Draws card c onto face i (its image made at the card's size) at the card's place.
    void _DrawCard(int face, int card);
    // The current face hides, the requested card goes on the other, which turns on.
    void _Swap();
    void _Finish();
    void _Blit(CSurfaceBase* dst, CSurfaceBase* src, int x, int y, bool topThird);

    CWidget m_Widget;
    CFlipSprite m_Flip;
    std::unique_ptr<CSurfaceBase> m_Labels[4];
    std::unique_ptr<CSurfaceBase> m_Digits[10];
    std::unique_ptr<CSurfaceBase> m_Marks[2];  // set, clear
    CFrameWidget m_Faces[2];
    int m_Current = 0;
    int m_State = kIdle;
    int m_Angle = 0;
    int m_Shown = -1;
    int m_Requested = -1;
    const CGameState* m_GameState = nullptr;
};
