// The music room, page type 6 of the extras menu: a player for up to 17
// tracks listed in "cfg\sound.txt", each unlocked by its global variable. It
// plays on channel 31 with play, pause, stop, next, previous, shuffle and
// repeat, silences the story channels while open and gives them their volume
// back when it closes.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "graphics/button.h"
#include "graphics/frame_widget.h"
#include "screens/mode_menu_page.h"

class CGameApp;
class CGlobalVariables;

struct MusicTrack {
    bool unlocked = false;
    std::string file;
};

inline constexpr int kMusicTrackCount = 17;
inline constexpr int kMusicChannel = 31;
inline constexpr int kMusicStoryChannels = 31;  // channels 0..30 are silenced
// Reads the track list: one "<variable> <file>" line per track, lines after the
// 17th ignored; a variable outside the table counts as locked. noTrack is set
// when no track is unlocked.
std::array<MusicTrack, kMusicTrackCount> LoadMusicTracks(const std::string& path, const CGlobalVariables* globals,
                                                         bool& noTrack);
// The play order starting with first, the other 16 tracks shuffled by a
// generator seeded with seed.
std::array<int, kMusicTrackCount> BuildMusicShuffle(int first, std::uint32_t seed);

class CMusicRoomScene : public CModeMenuPage {
public:
    enum Control { kPlay = 0, kPause, kStop, kNext, kPrevious, kShuffle, kRepeat, kLeave, kControlCount };
    static constexpr int kListenerCount = kControlCount + kMusicTrackCount;

    CMusicRoomScene();
    ~CMusicRoomScene() override;

    int GetType() const override { return 6; }
    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    void End(CSurfaceBase* target) override;

    void LoadTrackList();
    void Play();
    void ApplyPause();
    void Stop();
    void SelectTrack(int track);
    void Next();
    void Previous();
    void BuildShuffleOrder(int first);

    void OnButtonClick(int index);
    void OnButtonClickDone(int index);
    void OnButtonHover(int index);

    int GetCurrent() const { return m_Current; }
    bool IsPlaying() const { return m_Playing; }
    bool IsPaused() const { return m_Paused; }
    bool IsShuffle() const { return m_Shuffle; }
    bool IsRepeat() const { return m_Repeat; }
    bool HasNoTrack() const { return m_NoTrack; }
    int GetShufflePos() const { return m_ShufflePos; }
    const std::array<int, kMusicTrackCount>& GetShuffleOrder() const { return m_ShuffleOrder; }
    const MusicTrack& GetTrack(int index) const { return m_Tracks[static_cast<std::size_t>(index)]; }
    int GetSavedVolume(int channel) const { return m_SavedVolumes[static_cast<std::size_t>(channel)]; }
    CButton& GetControl(int index) { return *m_Controls[static_cast<std::size_t>(index)]; }
    CButton& GetTrackButton(int index) { return m_TrackButtons[static_cast<std::size_t>(index)]; }
    CFrameWidget& GetNowPlaying() { return m_NowPlaying; }
    CFrameWidget& GetTitle(int index) { return m_Titles[static_cast<std::size_t>(index)]; }

private:
    CGameApp* _Game() const;
    void _StepTrack(int step);
    void _PlayFile(int track, bool sound);
    void _Sound(int channel);

    CFrameWidget m_Background;
    std::array<std::unique_ptr<CButton>, kControlCount> m_Controls;
    std::array<CEffectButton, kMusicTrackCount> m_TrackButtons;
    std::vector<std::unique_ptr<CIndexedListener<CMusicRoomScene>>> m_Listeners;
    CFrameWidget m_NowPlaying;
    std::array<CFrameWidget, kMusicTrackCount> m_Titles;
    std::array<MusicTrack, kMusicTrackCount> m_Tracks;
    int m_Current = 0;
    bool m_Playing = false;
    bool m_Paused = false;
    bool m_Shuffle = false;
    bool m_Repeat = false;
    bool m_NoTrack = true;
    bool m_Added = false;
    int m_ShufflePos = 0;
    std::array<int, kMusicTrackCount> m_ShuffleOrder{};
    std::array<int, kMusicStoryChannels> m_SavedVolumes{};
};
