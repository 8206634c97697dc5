/*
 * Runs the training selection screen. Start clears the picks in the game state and builds the
 * display tree, and every button reports through a CListener to OnButtonClick, which dispatches by
 * group to the trainee, kind, question and confirm handlers. The phase moves from kinds to focus
 * once _Finish sees all four kinds set, and from focus to confirm on a trainee click. _Undo, run
 * by a right click or the No button, reopens the kind choice of m_LastCompleted. Update handles
 * the story window, the prompt, the panel fades, the current phase's hit tests and the trainee
 * buttons' entrance, while the choices on offer come from TrainingOfferFor.
 */
#include "game/training_select_scene.h"

#include <algorithm>

#include "engine/game_state.h"
#include "engine/input_state.h"
#include "game/adv_scene.h"
#include "game/game_app.h"
#include "game/training_names.h"
#include "game/training_select_rules.h"
#include "graphics/mouse_cursor.h"
#include "platform/encoding.h"

namespace {

constexpr int kFadeStep = 50;
constexpr int kMarkerMaxY = 345;
// Fade states of the two panels.
constexpr int kFadeHidden = 0, kFadeIn = 1, kFadeOut = 2, kFadeShown = 3;

}  // namespace

class CTrainingSelectScene::CListener : public CButtonListener {
public:
    CListener(CTrainingSelectScene* scene, int group, int index) : m_Scene(scene), m_Group(group), m_Index(index) {}
    void OnClick() override { m_Scene->OnButtonClick(m_Group, m_Index); }

private:
    CTrainingSelectScene* m_Scene;
    int m_Group;
    int m_Index;
};

CTrainingSelectScene::CTrainingSelectScene() {
    // Creates eighteen listeners, one for each of five trainee buttons, nine kind buttons, Yes, No
    // and two question buttons, which fills m_Listeners exactly. The scene owns them and the
    // destructor deletes them.
    int n = 0;
    for (int t = 0; t < 5; ++t)
        m_TraineeButtons[t].SetListener(m_Listeners[n++] = new CListener(this, kTraineeGroup, t));
    for (int k = 0; k < 9; ++k) m_KindButtons[k].SetListener(m_Listeners[n++] = new CListener(this, kKindGroup, k));
    m_Yes.SetListener(m_Listeners[n++] = new CListener(this, kConfirmGroup, 0));
    m_No.SetListener(m_Listeners[n++] = new CListener(this, kConfirmGroup, 1));
    for (int q = 0; q < 2; ++q)
        m_QuestionButtons[q].SetListener(m_Listeners[n++] = new CListener(this, kQuestionGroup, q));
}

CTrainingSelectScene::~CTrainingSelectScene() {
    for (CListener* l : m_Listeners) delete l;
}

namespace {

// Cells of a strip of four: normal, hover, pressed, disabled (and the two
// "on" states as pressed and disabled).
void StripOfFour(CButton& b) {
    constexpr int kRows[CButton::kStateCount] = {0, 1, 2, 3, 2, 3};
    for (int s = 0; s < CButton::kStateCount; ++s) b.SetStateCell(s, 0, kRows[s]);
}

// A strip of three: normal, hover, pressed; disabled shows normal.
void StripOfThree(CButton& b) {
    constexpr int kRows[CButton::kStateCount] = {0, 1, 2, 0, 2, 0};
    for (int s = 0; s < CButton::kStateCount; ++s) b.SetStateCell(s, 0, kRows[s]);
}

}  // namespace

void CTrainingSelectScene::Start(CSurfaceBase*) {
    // Kinds start at -1, so _Finish's completeness check fails until every trainee has a pick.
    for (int t = 0; t < 4; ++t) _SetValue(140 + t, -1);
    for (int t = 0; t < 4; ++t) _SetValue(144 + t, 0);
    _SetValue(148, -1);

    m_Background.LoadImage(training::kSelectBackground, false);
    m_Background.SetPosition(0, 0);
    m_Background.SetAlpha(256);
    m_Root.AddChild(&m_Background);
    _AddStoryWindow(true);

    m_Header.Load(training::kSelectHeader, 1, 2, true);
    m_Header.SetPosition(32, 150);
    m_Header.SetCell(0, 1);
    m_Root.AddChild(&m_Header);

    m_Card.Init(_State());
    m_Card.SetCard(0);
    m_Root.AddChild(&m_Card);

    for (int t = 0; t < 4; ++t) {
        m_TraineeButtons[t].Load(training::kTraineeButtons[t], 1, 4, true);
        StripOfFour(m_TraineeButtons[t]);
        m_TraineeButtons[t].SetStateQuietly(CButton::kNormal);
        m_TraineeButtons[t].SetPosition(120 + 4 * t, -128);
        m_TraineeButtons[t].SetAlpha(0);
        m_Root.AddChild(&m_TraineeButtons[t]);
    }
    for (int i = 5; i < 10; ++i) {
        m_Icons[i].SetAlpha(0);
        m_Root.AddChild(&m_Icons[i]);
    }
    for (int i = 0; i < 5; ++i) {
        m_Icons[i].SetAlpha(0);
        m_Root.AddChild(&m_Icons[i]);
    }
    for (int k = 0; k < 9; ++k) {
        CButton& b = m_KindButtons[k];
        b.Load(training::kKindButtons[k], 1, 4, true);
        StripOfFour(b);
        int x = 0, y = 0;
        KindButtonPos(k, x, y);
        b.SetPosition(x, y);
        b.Disable();
        b.SetAlpha(0);
        m_Root.AddChild(&b);
    }
    m_QuestionPanel.LoadImage(training::kQuestionPanel, true);
    m_QuestionPanel.SetAlpha(0);
    m_Root.AddChild(&m_QuestionPanel);
    m_QuestionButtons[0].Load(training::kQuestionFirst, 1, 3, true);
    m_QuestionButtons[1].Load(training::kQuestionSecond, 1, 3, true);
    for (CButton& b : m_QuestionButtons) {
        StripOfThree(b);
        b.SetStateQuietly(CButton::kNormal);
        b.SetAlpha(0);
        m_Root.AddChild(&b);
    }
    m_ConfirmPanel.LoadImage(training::kConfirmPanel, true);
    m_ConfirmPanel.SetPosition(335, 234);
    m_ConfirmPanel.SetAlpha(0);
    m_Root.AddChild(&m_ConfirmPanel);
    m_Yes.Load(training::kConfirmYes, 1, 3, true);
    m_Yes.SetPosition(351, 262);
    m_No.Load(training::kConfirmNo, 1, 3, true);
    m_No.SetPosition(351, 294);
    for (CButton* b : {&m_Yes, &m_No}) {
        StripOfThree(*b);
        b->SetStateQuietly(CButton::kNormal);
        b->SetAlpha(0);
        m_Root.AddChild(b);
    }

    // The face name goes through Utf8ToSjis, as the prompt text does in _ShowPrompt.
    const std::string face = Utf8ToSjis("ＭＳ ゴシック");
    m_Prompt.SetFont(face.c_str(), 24, 0, 0, false);
    m_Prompt.SetColor(RGB(255, 255, 255));
    m_Prompt.SetLineSpacing(4);
    m_Prompt.SetLineWidth(26);
    m_Prompt.SetEffectKind(CTextWindow::kEffectGrow);
    m_Prompt.SetPosition(6, 368);
    m_Root.AddChild(&m_Prompt);

    m_Marker.LoadImage(training::kFocusMarker, true);
    m_Marker.SetAlpha(0);
    m_Root.AddChild(&m_Marker);

    // Step 1 starts the entrance on the first Update. The value -1 matches no phase, so the first
    // _ShowPrompt writes its text.
    m_SlideStep = 1;
    m_PromptShown = -1;
    m_Root.InvalidateAll();
}

void CTrainingSelectScene::End(CSurfaceBase*) { _ShowCursor(true); }

void CTrainingSelectScene::_ShowCursor(bool show) {
    if (CGameApp* game = _Game())
        if (game->GetCursor()) game->GetCursor()->SetFrame(show ? 1 : 0);
}

void CTrainingSelectScene::_BlockInput() {
    if (CGameApp* game = _Game())
        if (game->GetInput()) game->GetInput()->BlockFrames(5);
}

// All nine buttons are hidden and disabled first, so only the kinds offered to trainee t reappear,
// and those are enabled only when selecting. With no state, or with t outside 0..3, they all stay
// hidden. Header cell 0 marks selecting and cell 1 everything else.
void CTrainingSelectScene::_ShowKinds(int t, bool selecting) {
    for (CButton& b : m_KindButtons) {
        b.SetStateQuietly(CButton::kDisabled);
        b.SetAlpha(0);
    }
    m_Header.SetCell(0, 1);
    CGameState* state = _State();
    if (!state) return;
    if (selecting) m_Header.SetCell(0, 0);
    const STrainingOffer offer = TrainingOfferFor(*state);
    for (int k = 0; k < 9; ++k) {
        if (t < 0 || t > 3 || !offer.kinds[t][k]) continue;
        m_KindButtons[k].SetStateQuietly(selecting ? CButton::kNormal : CButton::kDisabled);
        m_KindButtons[k].SetAlpha(256);
    }
}

// Buttons that are already disabled, such as a locked focus trainee, keep that look unless they
// are the pressed one.
void CTrainingSelectScene::_SetTraineeLook(int pressed) {
    for (int t = 0; t < 4; ++t) {
        CButton& b = m_TraineeButtons[t];
        if (t == pressed)
            b.SetStateQuietly(CButton::kPressed);
        else if (b.GetState() != CButton::kDisabled)
            b.SetStateQuietly(CButton::kNormal);
    }
}

// Trainee index 4 is ignored. Kind, confirm and question clicks count only in their own phase. The
// question's first button stores variant 1 and its second stores 0.
void CTrainingSelectScene::OnButtonClick(int group, int index) {
    switch (group) {
        case kTraineeGroup:
            if (index >= 0 && index < 4) _ClickTrainee(index);
            break;
        case kKindGroup:
            if (m_Phase == kPhaseKinds) _ClickKind(index);
            break;
        case kConfirmGroup:
            if (m_Phase != kPhaseConfirm) break;
            if (index == 0)
                _ReturnToFlow();
            else
                _Undo(false);
            break;
        case kQuestionGroup:
            if (m_Phase != kPhaseKinds || !m_QuestionOpen) break;
            _PlaySystem(42);
            _SetValue(144 + m_Current, index == 0 ? 1 : 0);
            _Finish();
            break;
        default:
            break;
    }
}

// In the kinds phase the click makes i current and shows card i + 1 (card 0 is the one set in
// Start). In the focus phase it pins the marker over button i at x 119 + 92i, stores i as focus
// 148 and as m_LastCompleted, and fades in the confirm panel. A later undo therefore reopens
// trainee i's kind choice. Other phases ignore the click.
void CTrainingSelectScene::_ClickTrainee(int i) {
    _BlockInput();
    if (m_Phase == kPhaseKinds) {
        _SetTraineeLook(i);
        m_Card.SetCard(i + 1);
        _ShowKinds(i, true);
        m_Current = i;
    } else if (m_Phase == kPhaseFocus) {
        _SetTraineeLook(i);
        m_Marker.SetPosition(119 + 92 * i, 29);
        m_Marker.SetAlpha(256);
        _ShowCursor(true);
        _SetValue(148, i);
        m_LastCompleted = i;
        m_Phase = kPhaseConfirm;
        m_ConfirmFade = kFadeIn;
    }
}

// Stores the kind for m_Current, then reads the variant rule from the offer. The two set rules are
// stored as they are, since their enum values 0 and 1 are the stored values. kVariantKept leaves
// the variant alone. Only kVariantAsked opens the question panel, which finishes later through
// OnButtonClick.
void CTrainingSelectScene::_ClickKind(int k) {
    if (k < 0 || k > 8) return;
    _BlockInput();
    _PlaySystem(42);
    for (int j = 0; j < 9; ++j) {
        CButton& b = m_KindButtons[j];
        if (j == k)
            b.SetStateQuietly(CButton::kPressed);
        else if (b.GetState() != CButton::kDisabled)
            b.SetStateQuietly(CButton::kNormal);
    }
    _SetValue(140 + m_Current, k);
    const int t = m_Current;
    CGameState* state = _State();
    // Without a state the first variant is used.
    const int variant = state ? TrainingOfferFor(*state).variants[t][k] : kVariantSetFirst;
    if (variant != kVariantAsked) {
        // Kinds without a question keep the variant the trainee has.
        if (variant != kVariantKept) _SetValue(144 + t, variant);
        _Finish();
        return;
    }
    // The panel sits under the kind's grid cell. For example, k = 5 gives column 2 and row 1, so
    // the panel goes to (336, 262) and its buttons to (352, 281) and (352, 320).
    const int col = k % 3, row = k / 3;
    m_QuestionPanel.SetPosition(40 + 148 * col, 236 + 26 * row);
    m_QuestionButtons[0].SetPosition(56 + 148 * col, 255 + 26 * row);
    m_QuestionButtons[1].SetPosition(56 + 148 * col, 294 + 26 * row);
    for (CButton& b : m_QuestionButtons) b.SetStateQuietly(CButton::kNormal);
    m_QuestionOpen = true;
    m_QuestionFade = kFadeIn;
}

// A kind outside 0..8, as left after _Undo sets -1, hides both icons. The variant icon uses image
// 0 for value 0 and image 1 otherwise. It stays hidden for kinds 6 to 8, whose rule keeps the
// variant.
void CTrainingSelectScene::_PlaceIcons(int t) {
    const int kind = _Value(140 + t);
    CSprite& icon = m_Icons[t];
    CSprite& variantIcon = m_Icons[5 + t];
    if (kind < 0 || kind > 8) {
        icon.SetAlpha(0);
        variantIcon.SetAlpha(0);
        return;
    }
    icon.Load(training::kKindIcons[kind], 1, 2, true);
    icon.SetPosition(132 + 92 * t, 108);
    icon.SetCell(0, 0);
    icon.SetAlpha(256);
    variantIcon.Load(training::kVariantIcons[_Value(144 + t) == 0 ? 0 : 1], 1, 2, true);
    variantIcon.SetPosition(192 + 92 * t, 111);
    variantIcon.SetAlpha(kind >= 6 ? 0 : 256);
}

// The question fades out only if it was showing or fading. The early return keeps the kinds phase
// until all of 140..143 are 0 or more. After that the trainee buttons are reset, those the offer
// bars from focus are disabled, m_LastCompleted's kinds stay visible but disabled, and the phase
// becomes focus.
void CTrainingSelectScene::_Finish() {
    m_QuestionOpen = false;
    if (m_QuestionFade != kFadeHidden) m_QuestionFade = kFadeOut;
    _ShowKinds(m_Current, true);
    _PlaceIcons(m_Current);
    for (int t = 0; t < 4; ++t)
        if (_Value(140 + t) < 0) return;
    m_LastCompleted = m_Current;
    if (m_ConfirmFade != kFadeHidden) m_ConfirmFade = kFadeOut;
    for (int t = 0; t < 4; ++t) m_TraineeButtons[t].SetStateQuietly(CButton::kNormal);
    if (CGameState* state = _State()) {
        // In the afternoon the morning's focus trainee is locked.
        const STrainingOffer offer = TrainingOfferFor(*state);
        for (int t = 0; t < 4; ++t)
            if (!offer.focus[t]) m_TraineeButtons[t].SetStateQuietly(CButton::kDisabled);
    }
    _ShowKinds(m_LastCompleted, false);
    m_Phase = kPhaseFocus;
}

// Only a right click plays a sound, so the No button undoes silently. Only m_LastCompleted's kind
// is cleared, so picking one kind again brings _Finish back to the focus phase.
void CTrainingSelectScene::_Undo(bool rightClick) {
    if (rightClick) _PlaySystem(43);
    if (m_ConfirmFade != kFadeHidden) m_ConfirmFade = kFadeOut;
    // The no button would otherwise stay pressed and deaf on the next confirm.
    m_No.SetStateQuietly(CButton::kNormal);
    m_Marker.SetAlpha(0);
    _ShowCursor(true);
    const int t = m_LastCompleted;
    _SetValue(140 + t, -1);
    m_Icons[t].SetAlpha(0);
    m_Icons[5 + t].SetAlpha(0);
    _ShowKinds(t, true);
    for (int i = 0; i < 4; ++i) m_TraineeButtons[i].SetStateQuietly(i == t ? CButton::kPressed : CButton::kNormal);
    m_Card.SetCard(t + 1);
    m_Current = t;
    m_Phase = kPhaseKinds;
}

namespace {

// One frame of a panel's fade; the alpha goes to the panel and its buttons.
void StepFade(int& state, int& alpha, std::initializer_list<CDisplayPart*> parts) {
    // With steps of 50, a fade in runs 50, 100 and so on up to 250, then clamps to 256 on the
    // sixth frame and becomes shown. A fade out from 256 runs 206 down to 6 and then 0. The shown
    // and hidden states leave alpha alone.
    if (state == kFadeIn) {
        alpha = std::min(alpha + kFadeStep, 256);
        if (alpha == 256) state = kFadeShown;
    } else if (state == kFadeOut) {
        alpha = std::max(alpha - kFadeStep, 0);
        if (alpha == 0) state = kFadeHidden;
    } else {
        return;
    }
    for (CDisplayPart* p : parts) p->SetAlpha(alpha);
}

}  // namespace

void CTrainingSelectScene::_RunFades() {
    StepFade(m_QuestionFade, m_QuestionAlpha, {&m_QuestionPanel, &m_QuestionButtons[0], &m_QuestionButtons[1]});
    StepFade(m_ConfirmFade, m_ConfirmAlpha, {&m_ConfirmPanel, &m_Yes, &m_No});
}

// Step 1 stacks the four buttons 4 pixels apart above the screen and makes them opaque. Step 2
// drops them together to y 16, and step 3 spreads each from 120 + 4t to its rest x of 120 + 92t.
// Every spread tween is advanced each frame before the all check. At step 4, Update starts
// hit-testing the trainee buttons.
void CTrainingSelectScene::_RunEntrance() {
    int value = 0;
    switch (m_SlideStep) {
        case 1:
            m_Drop.Start(-128, 16, 10);
            for (int t = 0; t < 4; ++t) {
                m_TraineeButtons[t].SetPosition(120 + 4 * t, -128);
                m_TraineeButtons[t].SetAlpha(256);
            }
            m_SlideStep = 2;
            break;
        case 2: {
            const bool done = m_Drop.Next(value);
            for (int t = 0; t < 4; ++t) m_TraineeButtons[t].SetPosition(120 + 4 * t, value);
            if (done)
                for (int t = 0; t < 4; ++t) m_Spread[t].Start(120 + 4 * t, 120 + 92 * t, 10);
            if (done) m_SlideStep = 3;
            break;
        }
        case 3: {
            bool all = true;
            for (int t = 0; t < 4; ++t) {
                const bool done = m_Spread[t].Next(value);
                m_TraineeButtons[t].SetPosition(value, 16);
                all = all && done;
            }
            if (all) m_SlideStep = 4;
            break;
        }
        default:
            break;
    }
}

// Text is written only when the phase differs from the one last written, so it is not rewritten
// every frame, and kPromptCleared forces a rewrite after the history. The confirm phase gets empty
// text. When value 221 is 1, the focus text adds that the morning's pick cannot be chosen.
void CTrainingSelectScene::_ShowPrompt() {
    if (m_PromptShown == m_Phase) return;
    m_PromptShown = m_Phase;
    const char* text = "";
    if (m_Phase == kPhaseKinds)
        text = "各キャラクターの研修内容を選択して下さい。";
    else if (m_Phase == kPhaseFocus && _Value(221) != 1)
        text = "集中指導するキャラクターを選択して下さい。/n（選択したキャラクターは、好感度が上昇します）";
    else if (m_Phase == kPhaseFocus)
        text =
            "集中指導するキャラクターを選択して下さい。/n（午前に選択したキャラクターは、午後では選択できま/n　せん）";
    m_Prompt.SetText(Utf8ToSjis(text).c_str());
    m_Prompt.ShowAllNow();
}

void CTrainingSelectScene::Update(CSurfaceBase*) {
    if (m_Phase == kPhaseKinds) m_Marker.SetAlpha(0);
    // Frame 1 again (a word link may have changed it), unless the focus
    // marker stands in for the cursor.
    _ShowCursor(!(m_Phase == kPhaseFocus && m_Marker.GetAlpha() == 256));
    if (_InTransition()) return;
    m_Root.AddDirtyRect(0, 316, kScreenWidth, kScreenHeight);
    const EStoryInput story = _StoryWindowInput(true, true);
    if (story == kStoryDone) return;
    m_Root.Update();
    if (story == kStoryHistory) {
        // The pointer reads the history: the focus marker makes way for the
        // cursor until the history is left.
        if (m_Phase == kPhaseFocus && m_Marker.GetAlpha() != 0) {
            m_Marker.SetAlpha(0);
            _ShowCursor(true);
        }
        // The history takes the window: the prompt comes back when it is left.
        if (m_PromptShown != kPromptCleared) {
            m_PromptShown = kPromptCleared;
            m_Prompt.SetText("");
        }
        return;
    }
    CAdvScene* adv = _Story();
    // The prompt is written only when there is no story scene, or when its frame bars are fully
    // shown and not sliding.
    if (!adv || (adv->GetFrameBars().IsShown() && !adv->GetFrameBars().IsSliding())) _ShowPrompt();
    _Cursor(m_CursorX, m_CursorY);
    const bool clicked = _Button(VK_LBUTTON) == 1;
    const bool rightClicked = _Button(VK_RBUTTON) == 1;
    _RunFades();
    const bool traineesReady = m_SlideStep == 4;
    switch (m_Phase) {
        case kPhaseKinds:
            // With the question open, only its two buttons are tested. Otherwise the trainee
            // buttons (once the entrance is done) and the kind buttons are tested. Each loop
            // rechecks the phase and the question, so a click that changes them stops the later
            // tests on that frame.
            if (m_QuestionOpen) {
                for (CButton& b : m_QuestionButtons) b.HitTest(m_CursorX, m_CursorY, clicked);
            } else {
                if (traineesReady)
                    for (int t = 0; t < 4 && m_Phase == kPhaseKinds; ++t)
                        m_TraineeButtons[t].HitTest(m_CursorX, m_CursorY, clicked);
                for (CButton& b : m_KindButtons)
                    if (m_Phase == kPhaseKinds && !m_QuestionOpen) b.HitTest(m_CursorX, m_CursorY, clicked);
            }
            break;
        case kPhaseFocus:
            // A right click undoes from the focus or confirm phase before any hit test runs.
            if (rightClicked) {
                _Undo(true);
                break;
            }
            if (traineesReady)
                for (int t = 0; t < 4 && m_Phase == kPhaseFocus; ++t)
                    m_TraineeButtons[t].HitTest(m_CursorX, m_CursorY, clicked);
            if (m_Phase == kPhaseFocus) {
                int w = 0, h = 0;
                m_Marker.GetImageSize(w, h);
                // The marker follows the cursor, centred on it, and shows only down to y 345, with
                // the mouse cursor hidden while it shows.
                m_Marker.SetPosition(m_CursorX - w / 2, m_CursorY - h / 2);
                // The marker stands in for the mouse cursor over the buttons.
                const bool marker = m_CursorY <= kMarkerMaxY;
                m_Marker.SetAlpha(marker ? 256 : 0);
                _ShowCursor(!marker);
            }
            break;
        case kPhaseConfirm:
            if (rightClicked) {
                _Undo(true);
                break;
            }
            m_Yes.HitTest(m_CursorX, m_CursorY, clicked);
            if (m_Phase == kPhaseConfirm) m_No.HitTest(m_CursorX, m_CursorY, clicked);
            break;
        default:
            break;
    }
    // The entrance advances last, so it pauses with everything else during a transition, a
    // finished story input or the history.
    _RunEntrance();
}
