// The pages of the extras menu: each is made by the menu's page factory, gets
// the menu as its owner, adds its display parts to the menu's display list on
// Start and removes them on End; the menu draws the list.
#pragma once

#include <memory>
#include <string>

#include "graphics/button.h"
#include "graphics/frame_widget.h"
#include "graphics/gdi_font.h"
#include "graphics/scene.h"

class CModeMenu;

class CModeMenuPage : public CScene {
public:
    CModeMenuPage() = default;
    ~CModeMenuPage() override = default;
    CModeMenuPage(const CModeMenuPage&) = delete;
    CModeMenuPage& operator=(const CModeMenuPage&) = delete;

    void SetOwner(CModeMenu* owner) { m_Owner = owner; }
    CModeMenu* GetOwner() const { return m_Owner; }
    // The page type the factory made this page for.
    virtual int GetType() const = 0;

protected:
    CModeMenu* m_Owner = nullptr;
};

// A listener that forwards a button's reports, with the button's number, to
// its owner (one per button, as the buttons expect).
template <class Owner>
class CIndexedListener : public CButtonListener {
public:
    CIndexedListener(Owner* owner, int index) : m_Owner(owner), m_Index(index) {}
    void OnClick() override { m_Owner->OnButtonClick(m_Index); }
    void OnClickDone() override { m_Owner->OnButtonClickDone(m_Index); }
    void OnHover() override { m_Owner->OnButtonHover(m_Index); }
    int GetIndex() const { return m_Index; }

private:
    Owner* m_Owner;
    int m_Index;
};

// The class name of each page type (0..8).
const char* GetModeMenuPageName(int type);
