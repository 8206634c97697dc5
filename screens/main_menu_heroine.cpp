/*
 * Drives the main menu's heroine. Start chooses one of five at random, loads her idle animation
 * and adds her and the next-heroine button to the owner's widget. Each Update hit-tests the
 * button, sets the cursor over her and, on a click while she is idle, plays her reaction and a
 * voice that changes with her click count. The same click may grant bonus data. The
 * picture-animation option decides whether her animations play or stay stopped.
 */
#include "screens/main_menu_heroine.h"

#include <algorithm>

#include "engine/input_state.h"
#include "engine/mouse_position.h"
#include "engine/random.h"
#include "game/game_app.h"
#include "game/parts/bonus_exporter.h"
#include "game/system_config.h"
#include "graphics/mouse_cursor.h"
#include "platform/system.h"
#include "screens/main_menu_items.h"
#include "screens/main_menu_scene.h"

namespace {

// Rows of the three-row button strip for each button state: states 0 and 3 use row 0, state 1 uses
// row 1, and the rest use row 2.
constexpr int kRows[CButton::kStateCount] = {0, 1, 2, 0, 2, 2};
// Bonus data can only be granted from clicks while the game-wide heroine click count is below
// this, unless the touch limit option is set.
constexpr int kFreeGrantClicks = 4;
constexpr int kClickChannel = 42;

bool OptionSet(CGameApp* game, int index) {
    // A null game or config counts as the option being off.
    return game && game->GetSystemConfig() && game->GetSystemConfig()->GetSaved(index) != 0;
}

}  // namespace

CMainMenuHeroine::CMainMenuHeroine(CMainMenuScene* owner)
    : m_Owner(owner),
      m_Anime(std::make_unique<CAnimeObject>()),
      m_NextListener(std::make_unique<CIndexedListener<CMainMenuHeroine>>(this, 0)) {}

CMainMenuHeroine::~CMainMenuHeroine() { m_NextButton.SetListener(nullptr); }

void CMainMenuHeroine::SetAnime(std::unique_ptr<CAnimeObject> anime) {
    CWidget& widget = m_Owner->GetWidget();
    // A non-empty owner widget is taken as showing the animation, so the old object is swapped out
    // of the tree and the new one is added in its place.
    const bool shown = widget.GetChildCount() > 0;
    if (shown) widget.RemoveChild(m_Anime.get());
    m_Anime = std::move(anime);
    _LoadIdle();
    if (shown) widget.AddChild(m_Anime.get());
}

void CMainMenuHeroine::_LoadIdle() {
    const MainMenuHeroine& heroine = kMainMenuHeroines[m_Heroine];
    m_Anime->LoadDefinition(heroine.idle);
    m_Anime->SetPosition(heroine.x, 0);
    m_Anime->SetPlayMode(0);
}

void CMainMenuHeroine::Start() {
    m_Clicks.fill(0);
    CRandom random;
    // Seeding from the tick count makes the starting heroine differ between runs.
    random.Seed(GetTickCount());
    m_Heroine = static_cast<int>(random.Next() % kMainMenuHeroineCount);
    _LoadIdle();
    m_Owner->GetWidget().AddChild(m_Anime.get());
    m_NextButton.Load(kMainMenuNextButton, 1, 3, false);
    for (int state = 0; state < CButton::kStateCount; ++state) m_NextButton.SetStateCell(state, 0, kRows[state]);
    m_NextButton.SetPosition(569, 452);
    m_NextButton.SetListener(m_NextListener.get());
    m_Owner->GetWidget().AddChild(&m_NextButton);
}

void CMainMenuHeroine::ShowNext() {
    // Wraps after the fifth heroine to the first, and always returns to the idle animation.
    m_Heroine = (m_Heroine + 1) % kMainMenuHeroineCount;
    _LoadIdle();
}

void CMainMenuHeroine::OnButtonClick(int) {
    // The button's own description names only its hover sound; a click sounds
    // channel 42 as every other menu button's click does.
    m_Owner->PlaySound(kClickChannel);
    ShowNext();
}

void CMainMenuHeroine::OnButtonHover(int) { m_Owner->PlaySound(41); }

void CMainMenuHeroine::OnMenuHover() {
    if (OptionSet(m_Owner->GetGame(), CSystemConfig::kPictureAnimations)) {
        m_Anime->SetSpeed(2);
        m_Anime->SetPlayMode(0);
        // Setting play mode 0 and then 1 restarts the animation from its beginning instead of
        // continuing it.
        m_Anime->SetPlayMode(1);
    } else {
        m_Anime->SetPlayMode(0);
        m_Anime->SetSpeed(0);
    }
}

void CMainMenuHeroine::Update() {
    CGameApp* game = m_Owner->GetGame();
    if (!game) return;
    CInputBase* input = game->GetInput();
    const bool clicked = input && input->GetButtonState(VK_LBUTTON) == 1;
    int x = 0, y = 0;
    game->GetPointer(x, y);
    CMouseCursor* cursor = game->GetCursor();
    // While the menu is leaving, only the plain cursor is kept and nothing is hit-tested.
    if (m_Owner->IsLeaving()) {
        if (cursor) cursor->SetFrame(1);
        return;
    }
    m_NextButton.HitTest(x, y, clicked);
    const bool over = m_Anime->HitTest(x, y);
    if (cursor) cursor->SetFrame(over ? 2 : 1);
    // A click has no effect while a reaction is still playing or when the pointer is not over her.
    if (m_Anime->IsPlaying() || !clicked || !over) return;
    const MainMenuHeroine& heroine = kMainMenuHeroines[m_Heroine];
    m_Anime->LoadDefinition(heroine.reaction);
    m_Anime->SetPosition(heroine.x, 0);
    if (game->GetHeroineClicks() < kFreeGrantClicks || OptionSet(game, CSystemConfig::kTouchLimitOff))
        if (CBonusExporter* exporter = game->GetBonusExporter())
            if (exporter->TryGrant(CBonusExporter::kFromMainMenu)) m_Owner->GetBonusPanel().Open();
    // The game-wide counter is capped at kMaxHeroineClicks.
    game->SetHeroineClicks(std::min(game->GetHeroineClicks() + 1, CGameApp::kMaxHeroineClicks));
    int& clicks = m_Clicks[static_cast<std::size_t>(m_Heroine)];
    m_LastVoice = SystemVoiceName(heroine.letter, 30 + std::min(clicks, 5));
    // The voice number is 30 plus this heroine's clicks, capped at 5: the first click plays 30,
    // and the sixth and every later click plays 35.
    m_Owner->PlayVoiceFile(heroine.letter, 30 + std::min(clicks, 5), CMainMenuScene::kHeroineVoiceChannel);
    clicks = std::min(clicks + 1, kMaxClicks);
    if (OptionSet(game, CSystemConfig::kPictureAnimations)) {
        m_Anime->SetSpeed(2);
        m_Anime->SetPlayMode(1);
    } else {
        m_Anime->SetPlayMode(0);
        m_Anime->SetSpeed(0);
    }
}
