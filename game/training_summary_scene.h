// The evening pick (in-game type 10): five trainee buttons drop in and spread;
// pointing at one shows that trainee's card and comment, and a click picks
// her (value 115) for the flow.
#pragma once

#include "engine/tween.h"
#include "game/card_table.h"
#include "game/training_base.h"
#include "graphics/button.h"
#include "graphics/frame_widget.h"

class CTrainingSummaryScene : public CTrainingSceneBase {
public:
    static constexpr int kButtons = 5;

    CTrainingSummaryScene();
    ~CTrainingSummaryScene() override;

    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;

    // What button listeners report; the scene finds the button by its listener.
    void OnPress(const CButtonListener* listener);
    void OnClick(const CButtonListener* listener);
    void OnHover(const CButtonListener* listener);

    int GetEntranceStep() const { return m_Step; }
    CButton& GetButton(int i) { return m_Buttons[i]; }
    CCardTable& GetCardTable() { return m_Card; }
    CFrameWidget& GetComment() { return m_Comment; }
    int GetCommentShown() const { return m_CommentShown; }

private:
    class CListener;
    int _Index(const CButtonListener* listener) const;
    void _RunEntrance();
    void _PlaceNames(int i, int x, int y);

    CFrameWidget m_Background;
    CFrameWidget m_Comment;
    CCardTable m_Card;
    CButton m_Buttons[kButtons];
    CFrameWidget m_Names[kButtons];
    CListener* m_Listeners[kButtons] = {};
    CTween m_Drop;
    CTween m_Spread[kButtons];
    int m_Step = 0;
    int m_CommentShown = 0;
    bool m_Done = false;
};
