/*
 * Drives the trainee card's turn over: Init loads the label, digit and mark pictures, SetCard
 * records a request and may start a turn, and each Update advances the turn angle through the flip
 * states. At the half turn _Swap draws the requested card onto the other face and hands it the
 * flip sprite; at the full turn _Finish leaves that face flat. The two faces take turns, chosen by
 * m_Current, and m_Shown holds the card last drawn.
 */
#include "game/card_table.h"

#include <algorithm>

#include "engine/game_state.h"
#include "game/training_names.h"
#include "graphics/rect.h"
#include "graphics/surface.h"

namespace {

// Angle units of a turn: 512 is edge-on, where the picture swaps, and 1024 is flat again. At 120 a
// step, a slow turn passes 512 on its 5th update (600) and ends on its 9th (1080); at 200 it takes
// 3 and 6 updates.
constexpr int kHalf = 512;
constexpr int kTurn = 1024;
constexpr int kSlowStep = 120;
constexpr int kFastStep = 200;
constexpr const int (&kRowY)[3] = CCardTable::kRowY;
constexpr const int (&kDigitX)[3] = CCardTable::kDigitX;
constexpr int kLabelX = CCardTable::kLabelX;
constexpr const int (&kLabelY)[4] = CCardTable::kLabelY;
constexpr int kMarkX = CCardTable::kMarkX;
constexpr int kMarkY = CCardTable::kMarkY;

// Returns null when the picture does not load; _Blit then skips it, so that part of the card is
// simply left out.
std::unique_ptr<CSurfaceBase> LoadPicture(const char* name) {
    auto surface = std::make_unique<CSurface>();
    if (!surface->Load(name, true, true, 0)) return nullptr;
    return surface;
}

}  // namespace

CCardTable::CCardTable() {
    m_Widget.AddChild(&m_Faces[0]);
    m_Widget.AddChild(&m_Faces[1]);
    m_Widget.HideChild(&m_Faces[1]);
}

CCardTable::~CCardTable() {
    for (CFrameWidget& face : m_Faces) face.SetFlipSprite(nullptr);
}

void CCardTable::Init(const CGameState* state) {
    m_GameState = state;
    for (int i = 0; i < 4; ++i) m_Labels[i] = LoadPicture(training::kRowLabels[i]);
    for (int i = 0; i < 10; ++i) m_Digits[i] = LoadPicture(training::kDigits[i]);
    m_Marks[0] = LoadPicture(training::kMarkSet);
    m_Marks[1] = LoadPicture(training::kMarkClear);
}

// 1234 shows 9,9,9; -5 shows 0,0,0; 57 shows 0,5,7.
void CCardTable::StatDigits(int value, int digits[3]) {
    // A stat comes from a save file: anything outside three digits is pinned
    // to the nearest one that fits rather than indexing past the digit images.
    const int v = std::clamp(value, 0, 999);
    digits[0] = v / 100;
    digits[1] = v / 10 % 10;
    digits[2] = v % 10;
}

// Takes screen coordinates and shifts them by the card's origin into the card image, so a label at
// x 520 lands at 24. With topThird only the upper third of the source is copied, which is how
// digits and marks are drawn.
void CCardTable::_Blit(CSurfaceBase* dst, CSurfaceBase* src, int x, int y, bool topThird) {
    if (!dst || !src || !src->IsValid()) return;
    int w = 0, h = 0;
    src->GetSize(w, h);
    if (topThird) h /= 3;
    const int dx = x - kCardX, dy = y - kCardY;
    const RECT dstRect{dx, dy, dx + w, dy + h};
    const RECT srcRect{0, 0, w, h};
    int dw = 0, dh = 0;
    dst->GetSize(dw, dh);
    dst->Blt(dstRect, src, srcRect, RECT{0, 0, dw, dh});
}

// m_Shown is set before loading, so a card whose picture fails still counts as shown and asking
// for it again starts no turn.
void CCardTable::_DrawCard(int face, int card) {
    CFrameWidget& widget = m_Faces[face];
    m_Shown = card;
    CSurface picture;
    if (card < 0 || card > 5 || !picture.Load(training::kCards[card], false, true, 0)) {
        widget.ReleaseImage();
        return;
    }
    int w = 0, h = 0;
    picture.GetSize(w, h);
    if (!widget.CreateImage(w, h)) return;
    CSurfaceBase* image = widget.GetImage();
    image->Blt(RECT{0, 0, w, h}, &picture, RECT{0, 0, w, h}, RECT{0, 0, w, h});
    if (card >= 1) {
        const int rows = card == 5 ? 1 : 3;
        for (int row = 0; row < rows; ++row) {
            _Blit(image, m_Labels[row].get(), kLabelX, kLabelY[row], false);
            int value = 0;
            // Stat values sit five apart per row: card 2 reads 201, 206 and 211.
            if (m_GameState) value = m_GameState->GetValue(199 + 5 * row + card);
            int digits[3];
            StatDigits(value, digits);
            for (int d = 0; d < 3; ++d) _Blit(image, m_Digits[digits[d]].get(), kDigitX[d], kRowY[row], true);
        }
        // Card 5 has one stat row and no mark; card 0 is the bare picture.
        if (card <= 4) {
            _Blit(image, m_Labels[3].get(), kLabelX, kLabelY[3], false);
            const bool set = m_GameState && m_GameState->GetValue(214 + card) != 0;
            _Blit(image, m_Marks[set ? 0 : 1].get(), kMarkX, kMarkY, true);
        }
    }
    widget.SetPosition(kCardX, kCardY);
}

// In the first halves only the request changes, and _Swap reads it at the edge. In a second half,
// a different card starts a fast finish that leads into a further fast turn.
void CCardTable::SetCard(int card) {
    if (card < 0 || card > 5) return;
    switch (m_State) {
        case kIdle:
            if (card == m_Shown) return;
            m_Requested = card;
            m_State = kFirstHalf;
            m_Angle = 0;
            m_Faces[m_Current].SetFlipSprite(&m_Flip);
            m_Faces[m_Current].SetFlipAngle(0);
            m_Widget.ShowChild(&m_Faces[m_Current]);
            m_Widget.HideChild(&m_Faces[1 - m_Current]);
            return;
        case kSecondHalf:
        case kFastSecondHalf:
            if (card != m_Shown) m_State = kFastEnd;
            m_Requested = card;
            return;
        default:
            m_Requested = card;
            return;
    }
}

// The new face takes the current angle (past 512) so it carries on turning from edge-on.
void CCardTable::_Swap() {
    CFrameWidget& old = m_Faces[m_Current];
    m_Widget.HideChild(&old);
    old.SetFlipSprite(nullptr);
    m_Current = 1 - m_Current;
    _DrawCard(m_Current, m_Requested);
    CFrameWidget& face = m_Faces[m_Current];
    face.SetAlpha(256);
    face.SetFlipSprite(&m_Flip);
    face.SetFlipAngle(m_Angle);
    m_Widget.ShowChild(&face);
}

void CCardTable::_Finish() {
    CFrameWidget& face = m_Faces[m_Current];
    // Ending the turn while the sprite is still attached marks the turned
    // picture's area too, so nothing of it stays beside the flat card.
    face.SetAlpha(256);
    face.SetFlipSprite(nullptr);
    m_Widget.HideChild(&m_Faces[1 - m_Current]);
    m_Widget.ShowChild(&face);
    m_State = kIdle;
    m_Angle = 0;
}

// Each update adds one step; states change only when the angle crosses 512 or 1024.
void CCardTable::Update() {
    m_Widget.Update();
    switch (m_State) {
        case kFirstHalf:
        case kFastFirstHalf:
            m_Angle += m_State == kFirstHalf ? kSlowStep : kFastStep;
            if (m_Angle >= kHalf) {
                _Swap();
                m_State = m_State == kFirstHalf ? kSecondHalf : kFastSecondHalf;
            } else {
                m_Faces[m_Current].SetFlipAngle(m_Angle);
            }
            break;
        case kSecondHalf:
        case kFastSecondHalf:
            m_Angle += m_State == kSecondHalf ? kSlowStep : kFastStep;
            if (m_Angle >= kTurn)
                _Finish();
            else
                m_Faces[m_Current].SetFlipAngle(m_Angle);
            break;
        case kFastEnd:
            m_Angle += kFastStep;
            if (m_Angle >= kTurn) {
                // The leftover angle carries into the next turn: 1000 plus 200 gives 1200, so the
                // fast first half starts at 176.
                m_Angle %= kTurn;
                m_State = kFastFirstHalf;
            }
            m_Faces[m_Current].SetFlipAngle(m_Angle);
            break;
        default:
            break;
    }
}
