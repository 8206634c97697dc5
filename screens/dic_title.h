// One row text of a dictionary list: a single line of plain characters in
// "ＭＳ ゴシック", recoloured in place when the row is highlighted or selected.
// Its hit box is the text's width in full-width characters by one
// character's height.
#pragma once

#include <string>

#include "graphics/text_window.h"

class CDicTitle : public CTextWindow {
public:
    static constexpr COLORREF kWhite = 0xFFFFFF;
    static constexpr COLORREF kYellow = 0x00FFFF;
    static constexpr COLORREF kRed = 0x0000FF;

    // Font height in pixels, the line's clip box; the text shows at once in white.
    void Setup(const std::string& text, int fontHeight, const RECT& clip);
    void Recolor(COLORREF color);
    COLORREF GetTitleColor() const { return m_Color; }
    int GetHitWidth() const { return m_HitWidth; }
    int GetHitHeight() const { return m_HitHeight; }
    // Strictly inside the hit box at the title's position.
    bool IsUnder(int x, int y);

private:
    COLORREF m_Color = kWhite;
    int m_HitWidth = 0;
    int m_HitHeight = 0;
};
