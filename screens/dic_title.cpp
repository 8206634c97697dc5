/*
 * Draws one line of dictionary-list text in a fixed-pitch font and recolours it in place. Prepare
 * stores the text, clip box and a hit box sized from the measured character cell, and Realize
 * builds the characters later, at most once. Setup runs the measurement, Prepare and Realize in
 * that order. A colour chosen by Recolor before Realize is only stored, and Realize then draws in
 * it.
 */
#include "screens/dic_title.h"

#include "graphics/gdi_font.h"
#include "graphics/text_layer.h"
#include "platform/encoding.h"
#include "platform/font.h"

namespace {

const std::string& Face() {
    static const std::string face = Utf8ToSjis("ＭＳ ゴシック");
    return face;
}

}  // namespace

// The cell is the extent of one full-width character; width and height stay 0 and false is
// returned if the font cannot be made.
bool CDicTitle::MeasureCell(int fontHeight, int& width, int& height) {
    static const std::string fullWidth = Utf8ToSjis("あ");
    width = height = 0;
    CGdiFont font;
    if (!font.Create(fontHeight, 0, 0, false, false, false, FIXED_PITCH, Face().c_str())) return false;
    return font.GetTextExtent(fullWidth.c_str(), width, height);
}

void CDicTitle::Prepare(const std::string& text, int fontHeight, const RECT& clip, int cellWidth, int cellHeight) {
    m_Text = text;
    m_FontHeight = fontHeight;
    m_Realized = false;
    m_Color = kWhite;
    SetClipRect(clip.left, clip.top, clip.right, clip.bottom);
    // Each full-width character is two bytes of the encoded text, so 6 bytes with a 24-pixel cell
    // give a hit box 3 × 24 = 72 pixels wide.
    m_HitWidth = static_cast<int>(text.size() / 2) * cellWidth;
    m_HitHeight = cellHeight;
}

void CDicTitle::Realize() {
    if (m_Realized) return;
    m_Realized = true;
    SetFont(Face().c_str(), m_FontHeight, 0, 0, true);
    // The gap below each line is whatever the font height leaves of 28 pixels, so a 24-pixel font
    // gets 4.
    SetLineSpacing(28 - m_FontHeight);
    SetEffectKind(kEffectPlain);
    // One line for the whole title.
    SetLineWidth(static_cast<int>(m_Text.size() / 2 + 2));
    SetColor(m_Color);
    SetText(m_Text.c_str());
    ShowAllNow();
}

void CDicTitle::Setup(const std::string& text, int fontHeight, const RECT& clip) {
    int width = 0, height = 0;
    MeasureCell(fontHeight, width, height);
    Prepare(text, fontHeight, clip, width, height);
    Realize();
}

void CDicTitle::Recolor(COLORREF color) {
    // Skipping an unchanged colour saves re-tinting every layer on each frame that a row stays
    // highlighted.
    if (color == m_Color) return;
    m_Color = color;
    if (!m_Realized) return;
    SetColor(color);
    for (int i = 0; i < GetLayerCount(); ++i)
        if (CTextLayer* layer = GetLayer(i)) layer->SetTextColor(color);
}

bool CDicTitle::IsUnder(int x, int y) {
    int left = 0, top = 0;
    GetPosition(left, top);
    // The comparisons are strict, so a pointer exactly on an edge of the box is outside it.
    return x > left && x < left + m_HitWidth && y > top && y < top + m_HitHeight;
}
