// A plain stand-in picture for a screen or story scene whose own code has not
// been written yet: a coloured card with its number and name, and a list of
// places to go, one per row, chosen by a click. A card with one place takes a
// click anywhere.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "graphics/gdi_font.h"
#include "platform/wintypes.h"

class CGameApp;
class CSurfaceBase;

class CPlaceholderCard {
public:
    struct Link {
        std::string label;  // UTF-8
        std::function<void()> go;
    };
    static constexpr int kFirstRow = 156;
    static constexpr int kRowHeight = 25;

    // title and subtitle in UTF-8; colour of the card as COLORREF.
    CPlaceholderCard(std::string title, std::string subtitle, COLORREF colour);
    CPlaceholderCard(const CPlaceholderCard&) = delete;
    CPlaceholderCard& operator=(const CPlaceholderCard&) = delete;

    void AddLink(std::string label, std::function<void()> go);
    void SetTitle(std::string title) { m_Title = std::move(title); }
    void SetSubtitle(std::string subtitle) { m_Subtitle = std::move(subtitle); }
    const std::vector<Link>& GetLinks() const { return m_Links; }

    void Draw(CSurfaceBase* target);
    // On a left click this frame, follows the link under the pointer (any
    // click with one link); true when one was followed.
    bool Update(CGameApp* game);
    // The link at a point of the picture, or -1.
    int LinkAt(int x, int y) const;

private:
    std::string m_Title;
    std::string m_Subtitle;
    COLORREF m_Colour;
    std::vector<Link> m_Links;
    CGdiFont m_Large;
    CGdiFont m_Small;
    bool m_FontsTried = false;
};

// A card colour of its own for each number.
COLORREF PlaceholderColour(int number);
