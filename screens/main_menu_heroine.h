// The heroine of the main menu: one of five, chosen at random, drawn as an
// animation object. A click on her plays her reaction and a voice and may
// grant bonus data; the small button beside her shows the next heroine.
#pragma once

#include <array>
#include <memory>

#include "game/parts/anime_object.h"
#include "graphics/button.h"
#include "screens/mode_menu_page.h"

class CMainMenuScene;

struct MainMenuHeroine {
    char letter;
    const char* idle;
    const char* reaction;
    int x;
};
inline constexpr int kMainMenuHeroineCount = 5;
inline constexpr MainMenuHeroine kMainMenuHeroines[kMainMenuHeroineCount] = {
    {'f', "sc\\tf_000_000_a1d.txt", "sc\\tf_000_003_a1d.txt", 345},
    {'n', "sc\\tn_000_000_a1d.txt", "sc\\tn_000_003_a1d.txt", 330},
    {'i', "sc\\ti_000_000_a1d.txt", "sc\\ti_000_003_a1d.txt", 250},
    {'c', "sc\\tc_000_000_a1d.txt", "sc\\tc_000_003_a1d.txt", 255},
    {'m', "sc\\tm_000_000_a1d.txt", "sc\\tm_000_003_a1d.txt", 340},
};
inline constexpr const char* kMainMenuNextButton = "obj\\c_000_012.bmp";

class CMainMenuHeroine {
public:
    static constexpr int kMaxClicks = 6;

    explicit CMainMenuHeroine(CMainMenuScene* owner);
    ~CMainMenuHeroine();
    CMainMenuHeroine(const CMainMenuHeroine&) = delete;
    CMainMenuHeroine& operator=(const CMainMenuHeroine&) = delete;

    void Start();
    void Update();
    void ShowNext();
    // The hover reaction of the menu buttons: restarted or stopped by the
    // animation option.
    void OnMenuHover();

    // The next-heroine button: the click sound, then the next heroine.
    void OnButtonClick(int);
    void OnButtonClickDone(int) {}
    void OnButtonHover(int);

    int GetHeroine() const { return m_Heroine; }
    int GetClicks(int heroine) const { return m_Clicks[static_cast<std::size_t>(heroine)]; }
    CAnimeObject& GetAnime() { return *m_Anime; }
    // Replaces the animation object (tests give one that records its calls).
    void SetAnime(std::unique_ptr<CAnimeObject> anime);
    CButton& GetNextButton() { return m_NextButton; }
    // The file of the last voice the heroine spoke.
    const std::string& GetLastVoice() const { return m_LastVoice; }

private:
    void _LoadIdle();

    CMainMenuScene* m_Owner;
    std::unique_ptr<CAnimeObject> m_Anime;
    CEffectStateButton m_NextButton;
    std::unique_ptr<CIndexedListener<CMainMenuHeroine>> m_NextListener;
    int m_Heroine = 0;
    std::array<int, kMainMenuHeroineCount> m_Clicks{};
    std::string m_LastVoice;
};
