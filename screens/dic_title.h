// One row text of a dictionary list: a single line of plain characters in
// "ＭＳ ゴシック", recoloured in place when the row is highlighted or selected.
// Its hit box is the text's width in full-width characters by one
// character's height. Long lists make their rows' characters only when a row
// first comes into view (Realize), so a screen starts quickly whatever its length.
#pragma once

#include <string>

#include "graphics/text_window.h"

class CDicTitle : public CTextWindow {
public:
    static constexpr COLORREF kWhite = 0xFFFFFF;
    static constexpr COLORREF kYellow = 0x00FFFF;
    static constexpr COLORREF kRed = 0x0000FF;

    // The cell of one full-width character of the titles' font.
    static bool MeasureCell(int fontHeight, int& width, int& height);

    // The text, the font height in pixels, the line's clip box and the
    // measured cell; the characters are made by Realize.
    void Prepare(const std::string& text, int fontHeight, const RECT& clip, int cellWidth, int cellHeight);
    // Makes the characters (once), shown at once in the current colour.
    void Realize();
    bool IsRealized() const { return m_Realized; }
    // As Prepare and Realize.
    void Setup(const std::string& text, int fontHeight, const RECT& clip);

    void Recolor(COLORREF color);
    COLORREF GetTitleColor() const { return m_Color; }
    int GetHitWidth() const { return m_HitWidth; }
    int GetHitHeight() const { return m_HitHeight; }
    // Strictly inside the hit box at the title's position.
    bool IsUnder(int x, int y);

private:
    std::string m_Text;
    int m_FontHeight = 0;
    bool m_Realized = false;
    COLORREF m_Color = kWhite;
    int m_HitWidth = 0;
    int m_HitHeight = 0;
};
