/*
 * Shows the end of a training day: a white backdrop, the four trainee windows at rest, the end
 * banner and a morning or afternoon label, with a sweep sound. The scene goes back to the story
 * flow on a click or Enter, or after kMaxFrames updates. _Leave's flag makes that return happen
 * only once. End restores the normal frame rate and fades the sound out.
 */
#include "game/training_result_scene.h"

#include "engine/sound_manager.h"
#include "game/training_names.h"
#include "game/training_scene.h"
#include "platform/wintypes.h"

void CTrainingResultScene::Start(CSurfaceBase*) {
    m_White.SetRect(0, 0, kScreenWidth, kScreenHeight);
    m_White.SetColor(RGB(255, 255, 255));
    m_Root.AddChild(&m_White);
    for (int t = 0; t < training::kTrainees; ++t) {
        m_Windows[t].Load(t, 1, true);
        m_Windows[t].animation.SetPlayMode(2);
        m_Root.AddChild(&m_Windows[t].panel);
    }
    m_Banner.LoadImage(training::kEndBanner, true);
    m_Banner.SetPosition(160, 144);
    m_Banner.SetAlpha(256);
    m_Root.AddChild(&m_Banner);
    // A nonzero state value 221 picks the afternoon label.
    m_Label.LoadImage(_Value(221) != 0 ? training::kAfternoonLabel : training::kMorningLabel, true);
    m_Label.SetPosition(145, 110);
    m_Label.SetAlpha(256);
    m_Root.AddChild(&m_Label);
    m_Root.InvalidateAll();
    if (CSoundManager* sound = _Sound()) {
        // Pan, volume and glide are set only when the file starts playing.
        if (sound->PlayFile(kSweepChannel, training::kSweepSound)) {
            sound->SetPanMode(kSweepChannel, 2);
            sound->SetVolume(kSweepChannel, 70);
            sound->PlayLevels(kSweepChannel, false);
            sound->GlidePan(kSweepChannel, 1500, -2);
        }
    }
    _ResetLimiter();
}

void CTrainingResultScene::End(CSurfaceBase*) {
    _SetFps(kNormalFps);
    if (CSoundManager* sound = _Sound()) sound->FadeOut(kSweepChannel, 200);
}

void CTrainingResultScene::_Leave() {
    if (m_Done) return;
    m_Done = true;
    _ReturnToFlow();
}

void CTrainingResultScene::Update(CSurfaceBase*) {
    const bool moving = _InTransition();
    const int left = _Button(VK_LBUTTON), right = _Button(VK_RBUTTON), enter = _Button(VK_RETURN);
    _SetFps(IsTrainingFastHold(9, left, right, _Button(VK_CONTROL), moving) ? kFastFps : kNormalFps);
    m_Root.Update();
    // No input is taken during a transition; right and Enter count when pressed or held, left only
    // when pressed.
    if (!moving && (left == 1 || right == 1 || right == 3 || enter == 1 || enter == 3)) _Leave();
    // The counter also runs during transitions, so the scene leaves after kMaxFrames updates in
    // any case.
    if (++m_Frames > kMaxFrames) _Leave();
}
