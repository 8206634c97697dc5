// What the two dictionary screens share: the display list they draw, the
// system bar, the scrolling list, one listener kind for their buttons, and
// short ways to the game's input, sound and state.
#pragma once

#include <memory>
#include <vector>

#include "game/scene_base.h"
#include "graphics/button.h"
#include "graphics/widget.h"
#include "screens/dic_scroll_list.h"
#include "screens/dic_system_bar.h"

class CGameState;

class CDicSceneBase : public CSceneBase {
public:
    // The save-state values the two screens hand each other.
    static constexpr int kWordRowToOpen = 178;
    static constexpr int kPageToOpen = 179;
    static constexpr int kLastWordRow = 183;
    static constexpr int kLastSection = 184;

    CDicSceneBase() = default;
    ~CDicSceneBase() override;

    void Draw(CSurfaceBase* target) override;
    void Restore(CSurfaceBase* target) override;

    CWidget& GetRoot() { return m_Root; }
    CDicScrollList& GetList() { return m_List; }
    CDicSystemBar* GetSystemBar() { return m_Bar.get(); }
    bool IsLeaving() const { return m_Leaving; }

    // Button groups call this with their own numbers.
    virtual void OnButton(int group, int index) = 0;

protected:
    class CListener : public CButtonListener {
    public:
        CListener(CDicSceneBase* scene, int group, int index) : m_Scene(scene), m_Group(group), m_Index(index) {}
        void OnClick() override { m_Scene->OnButton(m_Group, m_Index); }
        void OnHover() override { m_Scene->_Play(41); }

    private:
        CDicSceneBase* m_Scene;
        int m_Group;
        int m_Index;
    };

    // Loads a strip of three cells (normal, hover, pressed) and places it.
    void _LoadButton(CButton& button, const char* picture, int x, int y, int group, int index);
    // As _LoadButton, with a borrowed strip.
    void _UseButton(CButton& button, CSurfaceBase* strip, int x, int y, int group, int index);
    void _MakeSystemBar();

    CGameState* _State() const;
    int _Value(int index) const;
    void _SetValue(int index, int value);
    // A button's state (0 up, 1 pressed, 2 released, 3 held); 0 without input.
    int _Button(int code) const;
    // -1 wheel forward (up), 1 backward (down), 0 none.
    int _Wheel() const;
    void _Cursor(int& x, int& y) const;
    void _Play(int channel);
    void _BlockInput(int ms);
    // The display list drawn into the draw target and presented.
    void _DrawAndPresent();
    // A transition, then the switch; later input of the frame is ignored.
    void _Request(int id, int frames);
    void _Return(int frames);

    CWidget m_Root;
    std::unique_ptr<CDicSystemBar> m_Bar;
    CDicScrollList m_List;
    std::vector<std::unique_ptr<CListener>> m_Listeners;
    bool m_Leaving = false;
};
