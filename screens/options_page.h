// The options page, page type 7 of the extras menu: four panel tabs, the
// current option panel, and defaults, confirm and back buttons. The panels edit
// the options' working copy; confirm makes it the saved copy, writes
// "save\cfg.sav" and leaves; back leaves without keeping it.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "graphics/button.h"
#include "graphics/frame_widget.h"
#include "screens/config_page.h"
#include "screens/mode_menu_page.h"

// The page's background and its buttons (1 x 3 strips): the four panel tabs,
// then the rest.
inline constexpr const char* kConfigPageBackground = "obj\\g_000_000.bmp";
struct ConfigSceneButtonDef {
    const char* picture;
    int x, y;
};
inline constexpr ConfigSceneButtonDef kConfigSceneButtons[7] = {
    {"obj\\g_000_001.bmp", 216, 54}, {"obj\\g_000_002.bmp", 265, 54}, {"obj\\g_000_003.bmp", 316, 54},
    {"obj\\g_001_000.bmp", 365, 54}, {"obj\\g_000_005.bmp", 465, 54}, {"obj\\g_000_006.bmp", 516, 54},
    {"obj\\d_000_018.bmp", 565, 54},
};

class CConfigScene : public CModeMenuPage {
public:
    static constexpr int kTabCount = 4;
    static constexpr int kDefaults = 4;
    static constexpr int kConfirm = 5;
    static constexpr int kBack = 6;
    static constexpr int kButtonCount = 7;

    CConfigScene();
    ~CConfigScene() override;

    int GetType() const override { return 7; }
    void Start(CSurfaceBase* target) override;
    void Update(CSurfaceBase* target) override;
    void Draw(CSurfaceBase* target) override;
    void Restore(CSurfaceBase* target) override;
    void End(CSurfaceBase* target) override;

    void SelectPanel(int kind, bool transition);
    void OpenPanel(int kind);

    void OnButtonClick(int index);
    void OnButtonClickDone(int index);
    void OnButtonHover(int index);

    CConfigPage* GetPanel() const { return m_Panel.get(); }
    CButton& GetButton(int index) { return *m_Buttons[static_cast<std::size_t>(index)]; }
    CGameApp* GetGameApp() const;

private:
    void _Sound(int channel);

    CFrameWidget m_Background;
    std::array<std::unique_ptr<CButton>, kButtonCount> m_Buttons;
    std::vector<std::unique_ptr<CIndexedListener<CConfigScene>>> m_Listeners;
    std::unique_ptr<CConfigPage> m_Panel;
    bool m_Added = false;
};
