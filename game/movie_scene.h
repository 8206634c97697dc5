// In-game scene 2: the opening movie "mv.dat", played at 45 frames a second
// with the cursor hidden. The master volume follows the music option while it
// plays and is put back afterwards. A right click or Escape skips it.
#pragma once

#include <memory>

#include "game/training_base.h"
#include "platform/wintypes.h"

class CAMStreamMovie;

class CMovieScene : public CTrainingSceneBase {
public:
    static constexpr const char* kMovieName = "mv.dat";
    static constexpr int kMovieFps = 45;
    static constexpr LONG kSilent = -10000;

    CMovieScene();
    ~CMovieScene() override;

    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    void Draw(CSurfaceBase* target) override;
    void Restore(CSurfaceBase*) override {}
    void End(CSurfaceBase* target) override;

    // The master volume for a music percent, from the volume v it had: full
    // keeps v, 0 is silence, and between the two the logarithmic fade's value.
    static LONG ScaledMasterVolume(LONG v, int musicPercent);

    CAMStreamMovie& GetMovie() { return *m_Movie; }
    bool HasPrimaryBuffer() const { return m_HasPrimary; }
    LONG GetSavedVolume() const { return m_SavedVolume; }

private:
    std::unique_ptr<CAMStreamMovie> m_Movie;
    bool m_HasPrimary = false;
    LONG m_SavedVolume = 0;
    bool m_Started = false;
    bool m_Left = false;
};
