/*
 * Draws a card: a colour fill, a frame in a third of each colour channel, a title band and one
 * grey row per link, with labels converted from UTF-8 at each draw. Update reads the left button
 * and the pointer from the game, maps the point to a row with LinkAt and runs that link's
 * callback.
 */
#include "game/placeholder_card.h"

#include "engine/input_state.h"
#include "engine/mouse_position.h"
#include "game/game_app.h"
#include "graphics/surface_base.h"
#include "platform/encoding.h"

CPlaceholderCard::CPlaceholderCard(std::string title, std::string subtitle, COLORREF colour)
    : m_Title(std::move(title)), m_Subtitle(std::move(subtitle)), m_Colour(colour) {}

void CPlaceholderCard::AddLink(std::string label, std::function<void()> go) {
    m_Links.push_back(Link{std::move(label), std::move(go)});
}

int CPlaceholderCard::LinkAt(int x, int y) const {
    // With a single link, any point picks it, even outside the rows.
    if (m_Links.size() == 1) return 0;
    if (x < 60 || x >= 580 || y < kFirstRow) return -1;
    // Rows start at kFirstRow and are 25 pixels high. For example, y 190 gives (190 - 156) / 25 =
    // 1, the second link, if there is one.
    const int row = (y - kFirstRow) / kRowHeight;
    return row < static_cast<int>(m_Links.size()) ? row : -1;
}

bool CPlaceholderCard::Update(CGameApp* game) {
    if (!game || !game->GetInput() || !game->GetMousePosition()) return false;
    if (game->GetInput()->GetButton(VK_LBUTTON) != 1) return false;
    int x = 0, y = 0;
    game->GetMousePosition()->GetPosition(x, y);
    const int link = LinkAt(x, y);
    if (link < 0) return false;
    // Copied: following a link may delete this card.
    std::function<void()> go = m_Links[static_cast<std::size_t>(link)].go;
    if (go) go();
    return true;
}

void CPlaceholderCard::Draw(CSurfaceBase* target) {
    if (!target) return;
    target->Fill(m_Colour);
    // For example, colour (150, 60, 90) gives a frame of (50, 20, 30).
    const COLORREF dark = RGB(GetRValue(m_Colour) / 3, GetGValue(m_Colour) / 3, GetBValue(m_Colour) / 3);
    target->FillRect(dark, 20, 20, 620, 460);
    target->FillRect(m_Colour, 24, 24, 616, 150);
    if (!m_FontsTried) {
        // The flag is set before creating the fonts, so a failing Create is not repeated every
        // frame.
        m_FontsTried = true;
        const std::string face = Utf8ToSjis("ＭＳ ゴシック");
        m_Large.Create(32, 0, 700, false, false, false, 0, face.c_str());
        m_Small.Create(20, 0, 0, false, false, false, 0, face.c_str());
    }
    for (std::size_t i = 0; i < m_Links.size(); ++i) {
        const int top = kFirstRow + static_cast<int>(i) * kRowHeight;
        target->FillRect(RGB(64, 64, 64), 60, top + 2, 580, top + kRowHeight - 2);
    }
    HDC dc = target->GetDC();
    // Without a device context, the card is drawn with no text.
    if (!dc) return;
    const std::string title = Utf8ToSjis(m_Title), subtitle = Utf8ToSjis(m_Subtitle);
    m_Large.DrawTextColor(dc, 40, 40, title.c_str(), RGB(255, 255, 255));
    m_Small.DrawTextColor(dc, 40, 100, subtitle.c_str(), RGB(255, 255, 255));
    for (std::size_t i = 0; i < m_Links.size(); ++i) {
        const std::string label = Utf8ToSjis(m_Links[i].label);
        m_Small.DrawTextColor(dc, 76, kFirstRow + static_cast<int>(i) * kRowHeight + 2, label.c_str(),
                              RGB(255, 255, 200));
    }
    target->ReleaseDC(dc);
}

COLORREF PlaceholderColour(int number) {
    static constexpr COLORREF kColours[] = {RGB(40, 90, 160),  RGB(150, 60, 90),  RGB(60, 130, 80),
                                            RGB(150, 110, 40), RGB(100, 60, 150), RGB(40, 130, 140),
                                            RGB(140, 70, 40)};
    // The cast keeps a negative number from indexing out of range. Numbers repeat every seven
    // colours, so 9 gives index 2.
    return kColours[static_cast<unsigned>(number) % (sizeof(kColours) / sizeof(kColours[0]))];
}
