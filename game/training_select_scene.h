// The training selection (in-game type 6), shown twice a day: for each of the
// four trainees the player picks one of nine training kinds (most with one of
// two variants), then the trainee who gets focused guidance, then confirms.
// The picks go into the game state (kinds 140..143, variants 144..147, focus
// 148) for the flow, which runs the training scenes next.
#pragma once

#include "engine/tween.h"
#include "game/card_table.h"
#include "game/training_base.h"
#include "graphics/button.h"
#include "graphics/frame_widget.h"
#include "graphics/sprite.h"
#include "graphics/text_window.h"

#include "game/training_select_rules.h"

class CTrainingSelectScene : public CTrainingSceneBase {
public:
    enum Phase { kPhaseKinds = 0, kPhaseFocus = 1, kPhaseConfirm = 2 };
    enum Group { kTraineeGroup = 0, kKindGroup = 1, kConfirmGroup = 2, kQuestionGroup = 3 };
    // Where a button sits, for tests and players alike.
    static void TraineeButtonRestPos(int t, int& x, int& y) {
        x = 120 + 92 * t;
        y = 16;
    }
    static void KindButtonPos(int k, int& x, int& y) {
        x = 40 + 148 * (k % 3);
        y = 212 + 26 * (k / 3);
    }

    CTrainingSelectScene();
    ~CTrainingSelectScene() override;

    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    void End(CSurfaceBase* target) override;

    int GetPhase() const { return m_Phase; }
    int GetCurrent() const { return m_Current; }
    int GetLastCompleted() const { return m_LastCompleted; }
    bool IsQuestionOpen() const { return m_QuestionOpen; }
    int GetSlideStep() const { return m_SlideStep; }
    int GetConfirmFade() const { return m_ConfirmFade; }
    CButton& GetTraineeButton(int t) { return m_TraineeButtons[t]; }
    CButton& GetKindButton(int k) { return m_KindButtons[k]; }
    CSprite& GetKindIcon(int t) { return m_Icons[t]; }
    CSprite& GetVariantIcon(int t) { return m_Icons[5 + t]; }
    CFrameWidget& GetFocusMarker() { return m_Marker; }
    CCardTable& GetCardTable() { return m_Card; }

    // What a button's listener reports.
    void OnButtonClick(int group, int index);

private:
    class CListener;

    void _ShowKinds(int trainee, bool selecting);
    void _ClickTrainee(int i);
    void _ClickKind(int k);
    void _Finish();
    // Back to the kind choice of the last completed trainee.
    void _Undo(bool rightClick);
    void _SetTraineeLook(int pressed);
    void _RunFades();
    void _RunEntrance();
    void _ShowPrompt();
    void _BlockInput();
    // Frame 1 of the mouse cursor, or none while the focus marker stands in for it.
    void _ShowCursor(bool show);
    void _PlaceIcons(int t);

    CFrameWidget m_Background;
    CSprite m_Icons[10];  // five kind icons, then five variant icons
    CSprite m_Header;
    CCardTable m_Card;
    CButton m_TraineeButtons[5];
    CButton m_KindButtons[9];
    CFrameWidget m_ConfirmPanel;
    CButton m_Yes;
    CButton m_No;
    CFrameWidget m_Marker;
    CFrameWidget m_QuestionPanel;
    CButton m_QuestionButtons[2];
    CTextWindow m_Prompt;
    CTween m_Drop;
    CTween m_Spread[4];
    CListener* m_Listeners[18] = {};  // one per button

    int m_Phase = kPhaseKinds;
    int m_Current = 0;
    int m_LastCompleted = 0;
    bool m_QuestionOpen = false;
    int m_QuestionFade = 0;
    int m_QuestionAlpha = 0;
    int m_ConfirmFade = 0;
    int m_ConfirmAlpha = 0;
    static constexpr int kPromptCleared = -2;
    int m_PromptShown = 0;
    int m_SlideStep = 1;
    int m_CursorX = 0;
    int m_CursorY = 0;
};
