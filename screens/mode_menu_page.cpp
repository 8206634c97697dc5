#include "screens/mode_menu_page.h"

#include "engine/game_state.h"
#include "engine/input_state.h"
#include "engine/mouse_position.h"
#include "game/game_app.h"
#include "game/placeholder_card.h"
#include "game/screen_ids.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "platform/encoding.h"
#include "screens/mode_menu.h"

namespace {

constexpr int kPanelX = 40, kPanelY = 96, kPanelW = 560, kPanelH = 240;

bool IsReplayPage(int type) { return type == 5 || type == 8; }

}  // namespace

const char* GetModeMenuPageName(int type) {
    static constexpr const char* kNames[] = {
        "CSaveLoadScene", "CSaveLoadScene",   "CSaveLoadScene",  "CCgViewScene",        "CBastViewScene",
        "CPlayViewScene", "CMusicRoomScene", "CConfigScene",    "CAnimePlayViewScene",
    };
    return type >= 0 && type <= 8 ? kNames[type] : "";
}

void CModeMenuStandInPage::Start(CSurfaceBase*) {
    if (!m_Owner) return;
    if (m_Panel.CreateImage(kPanelW, kPanelH)) {
        CSurfaceBase* image = m_Panel.GetImage();
        const COLORREF colour = PlaceholderColour(m_Type);
        image->Fill(RGB(GetRValue(colour) / 3, GetGValue(colour) / 3, GetBValue(colour) / 3));
        image->FillRect(colour, 4, 4, kPanelW - 4, 60);
        CGdiFont font;
        const std::string face = Utf8ToSjis("ＭＳ ゴシック");
        font.Create(20, 0, 0, false, false, false, 0, face.c_str());
        if (HDC dc = image->GetDC()) {
            const std::string title = "page " + std::to_string(m_Type) + ": " + GetModeMenuPageName(m_Type);
            font.DrawTextColor(dc, 16, 20, title.c_str(), RGB(255, 255, 255));
            if (IsReplayPage(m_Type)) {
                const std::string line = Utf8ToSjis("クリックで回想を再生 (click: play a replay)");
                font.DrawTextColor(dc, 16, 100, line.c_str(), RGB(255, 255, 200));
            }
            image->ReleaseDC(dc);
        }
        m_Panel.SetPosition(kPanelX, kPanelY);
    }
    m_Owner->GetRoot().AddChild(&m_Panel);
    m_Added = true;
}

void CModeMenuStandInPage::Update(CSurfaceBase*) {
    CGameApp* game = m_Owner ? m_Owner->GetGame() : nullptr;
    if (!game || !IsReplayPage(m_Type) || !game->GetInput() || game->GetInput()->GetButtonState(VK_LBUTTON) != 1) return;
    int x = 0, y = 0;
    if (game->GetMousePosition()) game->GetMousePosition()->GetPosition(x, y);
    if (x < kPanelX || x >= kPanelX + kPanelW || y < kPanelY || y >= kPanelY + kPanelH) return;
    // A replay runs in the in-game host with the menu kept to return to.
    CGameState* state = game->GetGameState();
    if (!state || !game->GetSceneSwitcher() || !game->GetSceneManager()) return;
    const bool anime = m_Type == 8;
    state->SetValue(1, 0);
    state->SetValue(180, 1);
    state->SetValue(177, anime ? 1 : 0);
    game->GetSceneManager()->StartTransition(2, 15);
    game->GetSceneSwitcher()->CallSceneKeeping(anime ? kScreenRelayAnimeReplay : kScreenRelaySceneReplay);
}

void CModeMenuStandInPage::End(CSurfaceBase* target) {
    if (!m_Owner || !m_Added) return;
    m_Added = false;
    m_Owner->GetRoot().RemoveChild(&m_Panel);
    if (target) m_Owner->GetRoot().DrawAll(target);
}
