/*
 * Runs the music room page of the extras menu. Start turns the story channels down to silence,
 * loads the track list with unlocks from global variables, and adds control and track buttons to
 * the owner's root. End restores the volumes and removes them. Button reports use one index space:
 * controls first, then kControlCount plus the track number. Play, Stop, SelectTrack and _StepTrack
 * share m_Current, m_Playing, m_Paused and m_Shuffle. Each Update hit-tests the buttons, shows the
 * current title, and when the channel stops it either replays the track or moves to the next one.
 */
#include "screens/music_room.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "engine/global_variables.h"
#include "engine/input_state.h"
#include "engine/mouse_position.h"
#include "engine/random.h"
#include "engine/sound_manager.h"
#include "engine/text_reader.h"
#include "game/game_app.h"
#include "game/view_table.h"
#include "graphics/scene_manager.h"
#include "graphics/scene_switcher.h"
#include "platform/system.h"
#include "screens/mode_menu.h"

namespace {

constexpr int kHoverChannel = 41;
constexpr int kClickChannel = 42;
constexpr const char* kMusicBackground = "obj\\f_000_000.bmp";
constexpr const char* kNowPlayingPicture = "obj\\f_000_009.bmp";
constexpr int kControlX[CMusicRoomScene::kControlCount] = {216, 265, 316, 365, 416, 465, 516, 565};
constexpr int kControlY = 54;

// Group 2 and number 5 give "obj\f_002_005.bmp".
std::string Picture(int group, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "obj\\f_%03d_%03d.bmp", group, number);
    return name;
}

}  // namespace

std::array<MusicTrack, kMusicTrackCount> LoadMusicTracks(const std::string& path, const CGlobalVariables* globals,
                                                         bool& noTrack) {
    std::array<MusicTrack, kMusicTrackCount> tracks{};
    // Stays true when the file fails to load or no row is unlocked; every track is then locked,
    // with an empty file name.
    noTrack = true;
    CTextReader reader;
    if (!reader.Load(path)) return tracks;
    std::string first, second;
    // Rows beyond the room's 17 have no button and are ignored.
    for (int row = 0; row < kMusicTrackCount && !reader.Scan2(first, second); ++row) {
        MusicTrack& track = tracks[static_cast<std::size_t>(row)];
        // errno is cleared first because strtoll sets ERANGE only on overflow and never clears it.
        // end equal to the start means no digits. Trailing text is accepted, so "7x" reads as
        // variable 7.
        errno = 0;
        char* end = nullptr;
        const long long n = std::strtoll(first.c_str(), &end, 10);
        const bool valid = end != first.c_str() && errno != ERANGE && n >= 0 && n < CGlobalVariables::kCount;
        track.unlocked = valid && globals && globals->Get(static_cast<int>(n)) != 0;
        // Only an unlocked track makes the room playable.
        if (track.unlocked) noTrack = false;
        // The file name is kept even for a locked track.
        track.file = second;
    }
    return tracks;
}

std::array<int, kMusicTrackCount> BuildMusicShuffle(int first, std::uint32_t seed) {
    std::array<int, kMusicTrackCount> order{};
    // An out-of-range first is replaced by 0.
    if (first < 0 || first >= kMusicTrackCount) first = 0;
    order[0] = first;
    int next = 1;
    // The other tracks follow in ascending order: first 3 gives 3,0,1,2,4,...,16.
    for (int t = 0; t < kMusicTrackCount; ++t)
        if (t != first) order[static_cast<std::size_t>(next++)] = t;
    // One generator for the whole order.
    CRandom random;
    random.Seed(seed);
    for (int i = 0; i < kMusicTrackCount - 1; ++i) {
        // j is 0 to 15, so each swap touches only slots 1 to 16. Slot 0 always keeps first, and
        // the same seed always gives the same order.
        const int j = static_cast<int>(random.Next() & 15);
        std::swap(order[static_cast<std::size_t>(j + 1)], order[static_cast<std::size_t>(i + 1)]);
    }
    return order;
}

CMusicRoomScene::CMusicRoomScene() {
    for (int i = 0; i < kControlCount; ++i) {
        auto& button = m_Controls[static_cast<std::size_t>(i)];
        // Pause, shuffle and repeat are toggles, whose ClickDone reports switch them back off.
        // Next, previous and leave are state buttons.
        if (i == kPause || i == kShuffle || i == kRepeat)
            button = std::make_unique<CEffectToggleButton>();
        else if (i == kNext || i == kPrevious || i == kLeave)
            button = std::make_unique<CEffectStateButton>();
        else
            button = std::make_unique<CEffectButton>();
    }
    // Listener i reports index i: controls first, then track buttons.
    for (int i = 0; i < kListenerCount; ++i)
        m_Listeners.push_back(std::make_unique<CIndexedListener<CMusicRoomScene>>(this, i));
    for (int i = 0; i < kMusicTrackCount; ++i) m_ShuffleOrder[static_cast<std::size_t>(i)] = i;
}

CMusicRoomScene::~CMusicRoomScene() {
    // Buttons let go of their listeners before the scene's members are destroyed.
    for (auto& button : m_Controls) button->SetListener(nullptr);
    for (auto& button : m_TrackButtons) button.SetListener(nullptr);
}

// Null until SetOwner has been called.
CGameApp* CMusicRoomScene::_Game() const { return m_Owner ? m_Owner->GetGame() : nullptr; }

void CMusicRoomScene::_Sound(int channel) {
    if (CGameApp* game = _Game(); game && game->GetSoundManager()) game->GetSoundManager()->PlayLevels(channel, false);
}

void CMusicRoomScene::LoadTrackList() {
    CGameApp* game = _Game();
    m_Tracks = LoadMusicTracks(kMusicViews, game ? game->GetGlobalVariables() : nullptr, m_NoTrack);
}

void CMusicRoomScene::Start(CSurfaceBase*) {
    CGameApp* game = _Game();
    if (!game || !m_Owner) return;
    CSoundManager* sound = game->GetSoundManager();
    // Each story channel's volume is saved and faded to 0 over 700; End fades it back to the saved
    // value, which is 0 when there was no sound manager.
    for (int i = 0; i < kMusicStoryChannels; ++i) {
        m_SavedVolumes[static_cast<std::size_t>(i)] = sound ? sound->GetVolume(i) : 0;
        if (sound) sound->FadeVolume(i, 700, 0);
    }
    m_NowPlaying.LoadImage(kNowPlayingPicture, false);
    m_NowPlaying.SetPosition(244, 32);
    m_NowPlaying.SetAlpha(0);
    // All titles share one position and start hidden; Update shows only the current one.
    for (int i = 0; i < kMusicTrackCount; ++i) {
        CFrameWidget& title = GetTitle(i);
        title.LoadImage(Picture(1, i + 1), false);
        title.SetPosition(304, 32);
        title.SetAlpha(0);
    }
    LoadTrackList();
    // State 0 uses row 0, state 1 row 1, and every other state row 2.
    static constexpr int kRows[CButton::kStateCount] = {0, 1, 2, 2, 2, 2};
    auto setUp = [&](CButton& button, const std::string& picture, int x, int y, int listener) {
        button.Load(picture, 1, 3, false);
        for (int state = 0; state < CButton::kStateCount; ++state) button.SetStateCell(state, 0, kRows[state]);
        button.SetPosition(x, y);
        button.SetListener(m_Listeners[static_cast<std::size_t>(listener)].get());
    };
    for (int i = 0; i < kControlCount; ++i)
        setUp(GetControl(i), i == kLeave ? std::string("obj\\d_000_018.bmp") : Picture(0, 2 + i), kControlX[i],
              kControlY, i);
    for (int i = 0; i < kMusicTrackCount; ++i) {
        CButton& button = GetTrackButton(i);
        // Tracks 0 to 8 form the left column at x 8, the rest the right column at x 328. Track 10
        // sits at 328, 96 + 24*1 = 120.
        setUp(button, Picture(2, i + 1), i < 9 ? 8 : 328, 96 + 24 * (i < 9 ? i : i - 9), kControlCount + i);
        // A locked track's button sits off screen and never reacts.
        if (!m_Tracks[static_cast<std::size_t>(i)].unlocked) {
            button.SetPosition(640, 480);
            button.SetAlpha(256);
            button.Disable();
        }
    }
    // The first unlocked track, or 0 when none is unlocked.
    m_Current = 0;
    for (int i = 0; i < kMusicTrackCount; ++i)
        if (m_Tracks[static_cast<std::size_t>(i)].unlocked) {
            m_Current = i;
            break;
        }
    // Flags are cleared before SelectTrack so selecting the track does not start playback.
    m_Playing = m_Paused = m_Shuffle = m_Repeat = false;
    m_Background.LoadImage(kMusicBackground, false);
    m_Background.SetPosition(8, 0);
    CWidget& root = m_Owner->GetRoot();
    root.AddChild(&m_Background);
    for (auto& button : m_Controls) root.AddChild(button.get());
    for (auto& button : m_TrackButtons) root.AddChild(&button);
    root.AddChild(&m_NowPlaying);
    for (auto& title : m_Titles) root.AddChild(&title);
    m_Added = true;
    // Does nothing when no track is unlocked, so no track button is lit then.
    SelectTrack(m_Current);
    if (!m_NoTrack) {
        m_Playing = m_Paused = false;
        if (sound) sound->HaltChannel(kMusicChannel);
        GetControl(kPlay).SetOff();
        GetControl(kPause).SetOff();
        GetControl(kStop).SetOn();
    }
    BuildShuffleOrder(0);
    m_NowPlaying.SetAlpha(0);
    for (auto& title : m_Titles) title.SetAlpha(0);
    root.InvalidateAll();
}

// m_Added makes a second End do nothing. The root is redrawn after removal so the page's parts
// leave the target.
void CMusicRoomScene::End(CSurfaceBase* target) {
    CGameApp* game = _Game();
    if (!game || !m_Owner || !m_Added) return;
    m_Added = false;
    CSoundManager* sound = game->GetSoundManager();
    if (sound)
        for (int i = 0; i < kMusicStoryChannels; ++i)
            sound->FadeVolume(i, 700, m_SavedVolumes[static_cast<std::size_t>(i)]);
    CWidget& root = m_Owner->GetRoot();
    root.RemoveChild(&m_Background);
    for (auto& button : m_Controls) root.RemoveChild(button.get());
    for (auto& button : m_TrackButtons) root.RemoveChild(&button);
    root.RemoveChild(&m_NowPlaying);
    for (auto& title : m_Titles) root.RemoveChild(&title);
    if (target) root.DrawAll(target);
    if (sound) sound->FadeOut(kMusicChannel, 800);
}

void CMusicRoomScene::_PlayFile(int track, bool sound) {
    CGameApp* game = _Game();
    CSoundManager* manager = game ? game->GetSoundManager() : nullptr;
    if (!manager) return;
    manager->PlayFile(kMusicChannel, m_Tracks[static_cast<std::size_t>(track)].file);
    // With sound false the file is only loaded onto the channel, without starting it.
    if (sound) manager->PlayLevels(kMusicChannel, false);
}

void CMusicRoomScene::Play() {
    if (m_NoTrack) return;
    m_Playing = true;
    CGameApp* game = _Game();
    // While paused the file is loaded silently; ApplyPause resumes it when the pause ends.
    if (m_Paused) {
        // Prepared, silent until the pause ends.
        if (game && game->GetSoundManager()) game->GetSoundManager()->HaltChannel(kMusicChannel);
        _PlayFile(m_Current, false);
    } else {
        _PlayFile(m_Current, true);
    }
    GetControl(kPlay).SetOn();
    GetControl(kStop).SetOff();
}

void CMusicRoomScene::ApplyPause() {
    CGameApp* game = _Game();
    CSoundManager* sound = game ? game->GetSoundManager() : nullptr;
    // Does nothing while stopped, so a pause toggled while stopped only changes m_Paused.
    if (!sound || !m_Playing) return;
    if (m_Paused)
        sound->Pause(kMusicChannel);
    else
        sound->ResumeLevels(kMusicChannel, false);
}

void CMusicRoomScene::Stop() {
    if (m_NoTrack) return;
    m_Playing = m_Paused = false;
    if (CGameApp* game = _Game(); game && game->GetSoundManager()) game->GetSoundManager()->HaltChannel(kMusicChannel);
    GetControl(kPlay).SetOff();
    GetControl(kPause).SetOff();
    GetControl(kStop).SetOn();
}

void CMusicRoomScene::SelectTrack(int track) {
    if (m_NoTrack || track < 0 || track >= kMusicTrackCount) return;
    m_Current = track;
    // Paused: the new file is loaded silently. Playing: it starts. Stopped: only m_Current
    // changes, and a later Play plays it.
    if (m_Paused) {
        if (CGameApp* game = _Game(); game && game->GetSoundManager())
            game->GetSoundManager()->HaltChannel(kMusicChannel);
        _PlayFile(track, false);
    } else if (m_Playing) {
        _PlayFile(track, true);
    }
    for (int i = 0; i < kMusicTrackCount; ++i) {
        if (i == track)
            GetTrackButton(i).SetOn();
        else
            GetTrackButton(i).SetOff();
    }
}

void CMusicRoomScene::_StepTrack(int step) {
    if (m_NoTrack) return;
    // At most one round: with some track unlocked it is always found, and a
    // broken table cannot keep the loop going.
    for (int tries = 0; tries < kMusicTrackCount; ++tries) {
        // Moves through the shuffle order or through track numbers with wraparound: step -1 from 0
        // gives (0 - 1 + 17) % 17 = 16. Locked tracks are skipped.
        if (m_Shuffle) {
            m_ShufflePos = (m_ShufflePos + step + kMusicTrackCount) % kMusicTrackCount;
            m_Current = m_ShuffleOrder[static_cast<std::size_t>(m_ShufflePos)];
        } else {
            m_Current = (m_Current + step + kMusicTrackCount) % kMusicTrackCount;
        }
        if (m_Tracks[static_cast<std::size_t>(m_Current)].unlocked) break;
    }
    SelectTrack(m_Current);
}

void CMusicRoomScene::Next() { _StepTrack(1); }
void CMusicRoomScene::Previous() { _StepTrack(-1); }

void CMusicRoomScene::BuildShuffleOrder(int first) {
    // Starts again at position 0, seeded from the tick count so each build differs.
    m_ShufflePos = 0;
    m_ShuffleOrder = BuildMusicShuffle(first, GetTickCount());
}

void CMusicRoomScene::Update(CSurfaceBase*) {
    CGameApp* game = _Game();
    if (!game) return;
    CInputBase* input = game->GetInput();
    const bool clicked = input && input->GetButtonState(VK_LBUTTON) == 1;
    int x = 0, y = 0;
    game->GetPointer(x, y);
    // With no unlocked track only the leave button is hit-tested.
    if (m_NoTrack) {
        m_NowPlaying.SetAlpha(0);
        GetControl(kLeave).HitTest(x, y, clicked);
    } else {
        for (auto& button : m_Controls) button->HitTest(x, y, clicked);
        for (auto& button : m_TrackButtons) button.HitTest(x, y, clicked);
    }
    // The player's tick.
    m_NowPlaying.SetAlpha(0);
    for (auto& title : m_Titles) title.SetAlpha(0);
    if (m_NoTrack) return;
    GetTitle(m_Current).SetAlpha(256);
    if (!m_Playing || m_Paused) return;
    CSoundManager* sound = game->GetSoundManager();
    // A finished track is played again when repeat is on, otherwise the next unlocked track is
    // selected.
    if (sound && !sound->IsPlaying(kMusicChannel)) {
        if (m_Repeat)
            sound->PlayLevels(kMusicChannel, false);
        else
            Next();
    }
    // The now-playing picture shows only while playing without pause.
    m_NowPlaying.SetAlpha(256);
    GetTitle(m_Current).SetAlpha(256);
}

void CMusicRoomScene::OnButtonHover(int index) {
    // Only controls make a hover sound; track buttons are silent.
    if (index < kControlCount) _Sound(kHoverChannel);
}

void CMusicRoomScene::OnButtonClick(int index) {
    CGameApp* game = _Game();
    if (!game) return;
    if (CInputBase* input = game->GetInput()) input->BlockFrames(5);
    switch (index) {
        case kPlay: Play(); break;
        case kPause:
            m_Paused = true;
            ApplyPause();
            break;
        case kStop: Stop(); break;
        case kNext: Next(); break;
        case kPrevious: Previous(); break;
        case kShuffle:
            _Sound(kClickChannel);
            m_Shuffle = true;
            // The order starts from the current shuffle position's number.
            BuildShuffleOrder(m_ShufflePos);
            break;
        case kRepeat:
            _Sound(kClickChannel);
            m_Repeat = true;
            break;
        // Leave only sounds here; the return happens on ClickDone.
        case kLeave: _Sound(kClickChannel); break;
        default:
            if (index >= kControlCount && index < kListenerCount) SelectTrack(index - kControlCount);
            break;
    }
}

// Releases what OnButtonClick switched on: pause ends and resumes the music, shuffle and repeat
// turn off. Leave returns to the calling scene with effect 2 over 20.
void CMusicRoomScene::OnButtonClickDone(int index) {
    CGameApp* game = _Game();
    if (!game) return;
    switch (index) {
        case kPause:
            m_Paused = false;
            ApplyPause();
            break;
        case kShuffle:
            _Sound(kClickChannel);
            m_Shuffle = false;
            break;
        case kRepeat:
            _Sound(kClickChannel);
            m_Repeat = false;
            break;
        case kLeave:
            if (game->GetSceneSwitcher()) game->GetSceneSwitcher()->ReturnScene();
            if (game->GetSceneManager()) game->GetSceneManager()->StartTransition(2, 20);
            break;
        default: break;
    }
}
