// The player's options: 50 saved values kept in "save\cfg.sav" and 50 working
// values of the same meaning that the options page edits, then commits or
// reverts. Values 23 and 24 live apart: commit and revert leave them alone, and
// the file's values are not copied into the working ones at load.
#pragma once

#include <array>
#include <cstdint>

class CSystemConfig {
public:
    static constexpr int kCount = 50;
    // Indexes the engine reads.
    enum : int {
        kDisplayMode = 0,
        kScreenEffects = 1,
        kTextSpeed = 2,
        kSkipReadOnly = 3,
        kAutoAdvance = 4,
        kAutoAdvanceSpeed = 5,
        kMusicVolume = 6,
        kSoundVolume = 7,
        kVoiceVolume = 8,
        kVoiceFirst = 9,  // speakers 1 to 5, then 16 and 17
        kPictureAnimations = 17,
        kWindowTransparency = 19,
        kVoiceHeroine = 20,
        kTouchLimitOff = 23,
        kFirstStartDone = 48,
        kMovies = 49,
    };

    CSystemConfig();
    virtual ~CSystemConfig();  // saves first
    CSystemConfig(const CSystemConfig&) = delete;
    CSystemConfig& operator=(const CSystemConfig&) = delete;

    virtual void ResetSaved();
    virtual void ResetWorking();

    // Reads "save\cfg.sav"; a missing file gives the defaults. Values a short
    // file does not hold keep their defaults.
    bool Load();
    // Creates "save" when missing and writes the 50 saved values; false on failure.
    bool Save() const;
    void Commit();
    void Revert();

    // 0 outside 0 to 49; writes outside are ignored.
    std::int32_t GetSaved(int index) const;
    std::int32_t GetWorking(int index) const;
    void SetSaved(int index, std::int32_t value);
    void SetWorking(int index, std::int32_t value);

    static std::int32_t GetDefault(int index);
    // All 50 values of each copy.
    const std::int32_t* GetSavedValues() const { return m_Saved.data(); }
    const std::int32_t* GetWorkingValues() const { return m_Working.data(); }

private:
    std::array<std::int32_t, kCount> m_Saved{};
    std::array<std::int32_t, kCount> m_Working{};
};

const char* GetSystemConfigPath();
