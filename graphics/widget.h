// The widget tree's container: children in drawing order (later ones cover
// earlier ones), each of which can be frozen (not updated) or hidden (not drawn).
// Each frame it gathers its children's dirty rectangles into its own region and
// redraws only those, every visible child clipped to each. The children are not
// owned.
#pragma once

#include <list>

#include "graphics/display_part.h"
#include "graphics/update_region.h"

class CWidget : public CDisplayPart {
public:
    CWidget() = default;
    ~CWidget() override;
    CWidget(const CWidget&) = delete;
    CWidget& operator=(const CWidget&) = delete;

    // Updates every child that is not frozen. Listener code run from a child may
    // add or remove children: removed ones are skipped, added ones wait for the
    // next update.
    void Update() override;
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override;
    void DrawAll(CSurfaceBase* target) override;
    // Gather the children's rectangles first, so that a parent sees its
    // grandchildren's.
    int GetDirtyRectCount() override;
    void GetDirtyRect(RECT& rect, int index) override;

    // Redraws the dirty rectangles, then forgets them.
    virtual void DrawDirty(CSurfaceBase* target);
    virtual void AddDirtyRect(int left, int top, int right, int bottom);
    virtual void InvalidateAll();
    virtual void FreezeChild(CDisplayPart* child);
    virtual void HideChild(CDisplayPart* child);
    virtual void FreezeAll();
    virtual void HideAll();
    virtual void UnfreezeChild(CDisplayPart* child);
    virtual void ShowChild(CDisplayPart* child);
    virtual void UnfreezeAll();
    virtual void ShowAll();
    virtual bool IsChildFrozen(CDisplayPart* child);
    virtual bool IsChildHidden(CDisplayPart* child);
    // Appends; marks nothing dirty.
    virtual void AddChild(CDisplayPart* child);
    // Removes every entry of the child and redraws the whole screen.
    virtual void RemoveChild(CDisplayPart* child);
    // Empties the list; marks nothing dirty.
    virtual void RemoveAllChildren();

    int GetChildCount() const;
    CUpdateRegion& GetRegion() { return m_Region; }

private:
    struct Entry {
        CDisplayPart* child = nullptr;  // null once removed during a walk
        bool frozen = false;
        bool hidden = false;
    };
    void _Collect();
    void _ClearRegion();
    void _SetHidden(Entry& entry, bool hidden);
    void _Erase(std::list<Entry>::iterator it);
    void _EndWalk();

    std::list<Entry> m_Children;
    CUpdateRegion m_Region;
    bool m_Collected = false;
    int m_Walking = 0;  // nesting of walks over the list
    bool m_Removed = false;  // entries were marked removed during a walk
};
