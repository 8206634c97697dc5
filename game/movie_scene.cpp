#include "game/movie_scene.h"

#include <algorithm>

#include "engine/direct_sound.h"
#include "engine/tween.h"
#include "game/game_app.h"
#include "game/system_config.h"
#include "graphics/am_stream_movie.h"
#include "graphics/mouse_cursor.h"

CMovieScene::CMovieScene() : m_Movie(std::make_unique<CAMStreamMovie>()) {}

CMovieScene::~CMovieScene() = default;

LONG CMovieScene::ScaledMasterVolume(LONG v, int musicPercent) {
    const int m = std::clamp(musicPercent, 0, 100);
    if (m == 100) return v;
    if (m == 0) return kSilent;
    CLogTween fade;
    fade.Start(static_cast<int>(v), kSilent, 100);
    int value = static_cast<int>(v);
    fade.ValueAt(value, static_cast<unsigned>(100 - m));
    // The curve passes below silence just before its end (a music option of
    // 1 gives about -10500): the device refuses such a volume and would leave
    // the movie at full loudness, so it is held at silence.
    return std::max<LONG>(value, kSilent);
}

void CMovieScene::Start(CSurfaceBase*) {
    CGameApp* game = _Game();
    CPrimarySoundBuffer* primary = GetCurrentPrimarySoundBuffer();
    if (primary && primary->IsCreated()) {
        m_HasPrimary = true;
        m_SavedVolume = primary->GetVolume();
        const int music =
            game && game->GetSystemConfig() ? game->GetSystemConfig()->GetSaved(CSystemConfig::kMusicVolume) : 100;
        primary->SetVolume(ScaledMasterVolume(m_SavedVolume, music));
    }
    _SetFps(kMovieFps);
    if (game && game->GetCursor()) game->GetCursor()->SetFrame(0);
    m_Started = true;
    if (m_Movie->Open(kMovieName)) m_Movie->Play();
}

void CMovieScene::Update(CSurfaceBase*) {
    if (m_Left) return;
    if (!m_Movie->IsPlaying() || m_Movie->GetTime() + 33 >= m_Movie->GetDuration()) {
        m_Left = true;
        _ReturnToFlow();
        return;
    }
    if (_Button(2) == 1 || _Button(27) == 1) {
        m_Movie->Stop();
        m_Left = true;
        _ReturnToFlow();
    }
}

void CMovieScene::Draw(CSurfaceBase* target) {
    if (target && m_Movie->IsOpen()) m_Movie->Draw(target);
}

void CMovieScene::End(CSurfaceBase*) {
    // End may run twice: the second finds nothing left to put back.
    if (!m_Started) return;
    m_Started = false;
    m_Movie->Close();
    CGameApp* game = _Game();
    if (game && game->GetCursor()) game->GetCursor()->SetFrame(1);
    _SetFps(CGameApp::kFramesPerSecond);
    if (m_HasPrimary) {
        if (CPrimarySoundBuffer* primary = GetCurrentPrimarySoundBuffer()) primary->SetVolume(m_SavedVolume);
    }
}
