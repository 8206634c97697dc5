/*
 * Runs the choice list over the story screen. Start clamps the entry count, marks each entry whose
 * text slot is non-empty, and decides at once when one entry or none is usable. Otherwise it
 * builds a dimmed capture of the story's pictures, a panel and one button per shown entry, then
 * lowers the story channels. Update passes the pointer and left click to the buttons unless the
 * story window holds input. A button's listener calls OnChoice, which writes the entry index into
 * the result value and returns to the flow. End raises the channels again, but only after a shown
 * list lowered them.
 */
#include "game/choice_list_scene.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/app_manager.h"
#include "engine/game_state.h"
#include "engine/input_state.h"
#include "engine/sound_manager.h"
#include "game/adv_scene.h"
#include "game/game_app.h"
#include "game/game_scene_host.h"
#include "game/system_config.h"
#include "graphics/surface.h"

// Ties one button to its entry index so the shared OnChoice learns which entry was clicked; the
// scene creates these in its constructor and deletes them in its destructor.
class CChoiceListScene::CListener : public CButtonListener {
public:
    CListener(CChoiceListScene* scene, int entry) : m_Scene(scene), m_Entry(entry) {}
    void OnClick() override { m_Scene->OnChoice(m_Entry); }

private:
    CChoiceListScene* m_Scene;
    int m_Entry;
};

namespace {

// The low 15 bits of a stored volume are its percent; LoweredVolume and RaisedVolume keep the bits
// above unchanged.
constexpr int kVolumeMask = 0x7FFF;

// The options value giving the percent of a story channel's group.
int GroupOption(int channel) {
    // Same grouping as ApplyChannelVolumes: 0-9 music, 11-20 voice, everything else (21-30 here)
    // effects.
    if (channel >= 0 && channel <= 9) return CSystemConfig::kMusicVolume;
    if (channel >= 11 && channel <= 20) return CSystemConfig::kVoiceVolume;
    return CSystemConfig::kSoundVolume;
}

}  // namespace

CChoiceListScene::CChoiceListScene() {
    for (int k = 0; k < kMaxEntries; ++k) {
        // Listeners exist for all five entries, whether or not Start shows them.
        m_Listeners[static_cast<std::size_t>(k)] = new CListener(this, k);
        m_Buttons[static_cast<std::size_t>(k)].SetListener(m_Listeners[static_cast<std::size_t>(k)]);
    }
}

CChoiceListScene::~CChoiceListScene() {
    for (CListener* l : m_Listeners) delete l;
}

// Two thirds of the percent, capped at 100; stored 90 becomes 2*90/3 = 60.
int CChoiceListScene::LoweredVolume(int stored) {
    const int v = stored & kVolumeMask;
    return (stored & ~kVolumeMask) | std::min(2 * v / 3, 100);
}

// Undoes the lowering only roughly: 60 gives 90, but 100 lowers to 66 and comes back as 99; any
// percent of 68 or more becomes 100, since 3*68/2 would be 102.
int CChoiceListScene::RaisedVolume(int stored) {
    const int v = stored & kVolumeMask;
    return (stored & ~kVolumeMask) | (v < 68 ? 3 * v / 2 : 100);
}

// Maps channels 0-9 to values 20-29, 11-20 to 40-49 and 21-30 to 30-39; channel 25 gives 34.
int CChoiceListScene::StoredVolumeIndex(int channel) {
    if (channel >= 0 && channel <= 9) return 20 + channel;
    if (channel >= 11 && channel <= 20) return 29 + channel;
    if (channel >= 21 && channel <= 30) return 9 + channel;
    return -1;
}

void CChoiceListScene::Start(CSurfaceBase*) {
    CGameState* state = _State();
    // The flow offers at most five entries; a count outside 0..5 is kept inside.
    m_Count = std::clamp(_Value(kCountValue), 0, kMaxEntries);
    int usable = 0;
    int last = 0;
    for (int k = 0; k < m_Count; ++k) {
        // An empty slot drops the entry but keeps the indices of later ones; without a state no
        // entry is usable.
        if (!state || state->GetText(kFirstSlot + k).empty()) continue;
        m_Shown[static_cast<std::size_t>(k)] = true;
        ++usable;
        last = k;
    }
    if (usable <= 1) {
        // One entry is taken without asking; none gives entry 0.
        _SetValue(kResultValue, usable == 1 ? last : 0);
        m_Decided = true;
        return;
    }

    _BuildBackground();
    m_Root.AddChild(&m_Background);
    // The story's message window and history stay usable over the list.
    _AddStoryWindow(false);
    m_Panel.LoadImage(kPanel, true);
    m_Panel.SetPosition(152, 112);
    m_Panel.SetAlpha(256);
    m_Root.AddChild(&m_Panel);
    // Rows count only shown entries, so gaps leave no gaps on screen: shown entries 0 and 2 go to
    // y 136 and 168.
    int row = 0;
    for (int k = 0; k < m_Count; ++k) {
        if (!m_Shown[static_cast<std::size_t>(k)]) continue;
        CButton& button = m_Buttons[static_cast<std::size_t>(k)];
        button.Load(state->GetText(kFirstSlot + k), 1, 3, true);
        button.SetPosition(kRowX, kFirstRowY + kRowStep * row);
        button.SetAlpha(256);
        button.SetStateCell(0, 0, 0);
        button.SetStateCell(1, 0, 1);
        button.SetStateCell(2, 0, 2);
        // State 3 uses the same cell as state 2.
        button.SetStateCell(3, 0, 2);
        m_Root.AddChild(&button);
        ++row;
    }
    if (CAdvScene* story = _Story()) story->GetFrameBars().SlideIn();
    _FadeChannels(true);
    // Lets End know that the channels were lowered and must be raised.
    m_Lowered = true;
    _ResetLimiter();
    m_Root.InvalidateAll();
}

void CChoiceListScene::_BuildBackground() {
    // The image is created once and reused, because Restore calls this again; if creation fails,
    // nothing is built.
    if (!m_Background.GetImage() && !m_Background.CreateImage(kScreenWidth, kScreenHeight)) return;
    CSurfaceBase* image = m_Background.GetImage();
    image->Fill(RGB(0, 0, 0));
    CSurface story;
    if (story.Create(CAppManager::GetHWnd(), kScreenWidth, kScreenHeight, false, true, 0)) {
        story.Fill(RGB(0, 0, 0));
        _CaptureStory(&story);
        // The capture is blended at 128 of 256 over the black image, which halves its brightness.
        image->BltAlpha(&story, 0, 0, 128);
    }
    m_Background.SetPosition(0, 0);
    m_Background.SetAlpha(256);
    m_Background.SetClipRect(0, 0, kScreenWidth, kScreenHeight);
}

void CChoiceListScene::_CaptureStory(CSurfaceBase* surface) {
    // Only the story's pictures are dimmed: the message window stands over
    // the list undimmed.
    if (CAdvScene* story = _Story()) story->GetPictureLayers().DrawAll(surface);
}

void CChoiceListScene::_FadeChannels(bool lower) {
    CSoundManager* sound = _Sound();
    CGameApp* game = _Game();
    const CSystemConfig* options = game ? game->GetSystemConfig() : nullptr;
    for (int c = 0; c <= 30; ++c) {
        const int index = StoredVolumeIndex(c);
        if (index < 0) continue;
        const int stored = lower ? LoweredVolume(_Value(index)) : RaisedVolume(_Value(index));
        // The lowered value is written back into the save state, so it stays until End raises it.
        _SetValue(index, stored);
        // The group's saved option percent applies, or 100 without options.
        const int percent = std::clamp(options ? options->GetSaved(GroupOption(c)) : 100, 0, 100);
        // With stored 90 lowered to 60 and a music option of 50, the fade target is 60*50/100 =
        // 30.
        const int target = static_cast<int>(static_cast<std::int64_t>(stored & kVolumeMask) * percent / 100);
        if (sound) sound->FadeVolume(c, lower ? kLowerMs : kRaiseMs, target);
    }
}

void CChoiceListScene::Update(CSurfaceBase*) {
    if (m_Decided) {
        _ReturnToFlow();
        return;
    }
    // After a pick, or while a transition runs, no input is read.
    if (m_Picked || _InTransition()) return;
    // The lower strip from y 316 is marked for redraw every frame, not only when a control
    // changes.
    m_Root.AddDirtyRect(0, 316, kScreenWidth, kScreenHeight);
    const bool clicked = _Button(1) == 1;
    int x = 0, y = 0;
    _Cursor(x, y);
    m_Root.Update();
    // While the history is read the entries wait until it is left.
    if (_StoryWindowInput(false, true) != kStoryFree) return;
    // The loop stops as soon as a click makes OnChoice set m_Picked.
    for (int k = 0; k < kMaxEntries && !m_Picked; ++k)
        if (m_Shown[static_cast<std::size_t>(k)]) m_Buttons[static_cast<std::size_t>(k)].HitTest(x, y, clicked);
}

void CChoiceListScene::OnChoice(int entry) {
    // A second click, or an index outside 0..4, is ignored.
    if (m_Picked || entry < 0 || entry >= kMaxEntries) return;
    m_Picked = true;
    CGameApp* game = _Game();
    if (game && game->GetInput()) game->GetInput()->BlockFrames(5);
    _PlaySystem(42);
    _SetValue(kResultValue, entry);
    // The pressed picture is set without notifying, then the whole tree is redrawn so it shows
    // before the return.
    m_Buttons[static_cast<std::size_t>(entry)].SetStateQuietly(CButton::kPressed);
    if (game) Restore(game->GetDrawTarget());
    _ReturnToFlow();
}

void CChoiceListScene::Draw(CSurfaceBase* target) {
    if (!m_Decided && target) m_Root.DrawDirty(target);
}

void CChoiceListScene::Restore(CSurfaceBase* target) {
    if (m_Decided || !target) return;
    // The dimmed capture is rebuilt before the whole tree is drawn again.
    _BuildBackground();
    m_Root.DrawAll(target);
}

void CChoiceListScene::End(CSurfaceBase*) {
    // Only a list that was shown lowered the channels; End may run twice.
    if (!m_Lowered) return;
    m_Lowered = false;
    // The story screen comes back whole.
    if (CAdvScene* story = _Story()) story->GetTreeA().InvalidateAll();
    // Each stored volume is raised and the channels fade back over kRaiseMs.
    _FadeChannels(false);
}
