/*
 * Keeps a list of unowned children and walks it to update, draw and gather dirty rectangles. Each
 * walk is counted in m_Walking through CWalk; a removal during a walk nulls the entry and sets
 * m_Removed, and _EndWalk erases those entries once no walk is left. _Collect gathers the
 * children's rectangles into m_Region once until the region is cleared, and the draw calls clear
 * it after drawing. Hiding or showing a child and removing one invalidate the whole screen.
 */
#include "graphics/widget.h"

#include <iterator>

namespace {

// Counts a walk over the list while it lives; the last one erases the entries
// removed meanwhile.
class CWalk {
public:
    explicit CWalk(int& depth) : m_Depth(depth) { ++m_Depth; }
    ~CWalk() { --m_Depth; }
    CWalk(const CWalk&) = delete;
    CWalk& operator=(const CWalk&) = delete;

private:
    int& m_Depth;
};

}  // namespace

// The children are not deleted, only the entries.
CWidget::~CWidget() { m_Children.clear(); }

void CWidget::_EndWalk() {
    // An inner walk ending returns here; only the outermost one erases.
    if (m_Walking > 0 || !m_Removed) return;
    m_Removed = false;
    m_Children.remove_if([](const Entry& e) { return e.child == nullptr; });
}

void CWidget::_Erase(std::list<Entry>::iterator it) {
    // Erasing during a walk would invalidate the iterator the loop holds, so the entry is only
    // nulled.
    if (m_Walking > 0) {
        it->child = nullptr;
        m_Removed = true;
    } else {
        m_Children.erase(it);
    }
}

void CWidget::Update() {
    if (m_Children.empty()) return;
    // The last entry is fixed before the walk, so children appended by a child's Update are not
    // reached this time.
    const auto last = std::prev(m_Children.end());
    {
        CWalk walk(m_Walking);
        for (auto it = m_Children.begin();; ++it) {
            if (it->child && !it->frozen) it->child->Update();
            if (it == last) break;
        }
    }
    _EndWalk();
}

void CWidget::_ClearRegion() {
    m_Region.Clear();
    m_Collected = false;
}

void CWidget::_Collect() {
    // Without this flag every GetDirtyRectCount or GetDirtyRect call in a frame would add the
    // children's rectangles again.
    if (m_Collected) return;
    m_Collected = true;
    {
        CWalk walk(m_Walking);
        for (Entry& e : m_Children) {
            // Hidden children's rectangles are gathered too, though they are not drawn.
            if (!e.child) continue;
            const int count = e.child->GetDirtyRectCount();
            for (int i = 0; i < count; ++i) {
                RECT r{};
                e.child->GetDirtyRect(r, i);
                m_Region.Add(r.left, r.top, r.right, r.bottom);
            }
        }
    }
    _EndWalk();
    // An empty result leaves the flag clear, so a later call gathers again.
    if (m_Region.GetCount() == 0) m_Collected = false;
}

void CWidget::DrawDirty(CSurfaceBase* target) {
    if (!m_Children.empty()) {
        _Collect();
        CWalk walk(m_Walking);
        // Each visible child is drawn once per rectangle, in list order, so later children cover
        // earlier ones inside each rectangle.
        for (int i = 0; i < m_Region.GetCount(); ++i) {
            RECT r{};
            m_Region.GetRect(&r, i);
            for (Entry& e : m_Children)
                if (e.child && !e.hidden) e.child->Draw(target, r.left, r.top, r.right, r.bottom);
        }
    }
    _EndWalk();
    // The gathered rectangles are forgotten after drawing.
    _ClearRegion();
}

void CWidget::Draw(CSurfaceBase* target, int left, int top, int right, int bottom) {
    {
        CWalk walk(m_Walking);
        for (Entry& e : m_Children)
            if (e.child && !e.hidden) e.child->Draw(target, left, top, right, bottom);
    }
    _EndWalk();
    // A draw of any rectangle clears the region too, dropping rectangles still pending.
    _ClearRegion();
}

// Unlike Draw, this leaves the region as it is.
void CWidget::DrawAll(CSurfaceBase* target) {
    {
        CWalk walk(m_Walking);
        for (Entry& e : m_Children)
            if (e.child && !e.hidden) e.child->DrawAll(target);
    }
    _EndWalk();
}

int CWidget::GetDirtyRectCount() {
    _Collect();
    return m_Region.GetCount();
}

void CWidget::GetDirtyRect(RECT& rect, int index) {
    _Collect();
    // An index outside the region yields an empty rectangle.
    if (!m_Region.GetRect(&rect, index)) rect = RECT{};
}

void CWidget::AddDirtyRect(int left, int top, int right, int bottom) { m_Region.Add(left, top, right, bottom); }

// The rectangle's area equals the screen's, so Add makes the region full.
void CWidget::InvalidateAll() { m_Region.Add(0, 0, kScreenWidth, kScreenHeight); }

void CWidget::_SetHidden(Entry& entry, bool hidden) {
    // Only a real change invalidates; hiding a hidden child costs nothing.
    if (entry.hidden != hidden) InvalidateAll();
    entry.hidden = hidden;
}

void CWidget::FreezeChild(CDisplayPart* child) {
    // Every entry of the child is changed, and entries removed during a walk are skipped.
    for (Entry& e : m_Children)
        if (e.child && e.child == child) e.frozen = true;
}

void CWidget::UnfreezeChild(CDisplayPart* child) {
    for (Entry& e : m_Children)
        if (e.child && e.child == child) e.frozen = false;
}

void CWidget::HideChild(CDisplayPart* child) {
    for (Entry& e : m_Children)
        if (e.child && e.child == child) _SetHidden(e, true);
}

void CWidget::ShowChild(CDisplayPart* child) {
    for (Entry& e : m_Children)
        if (e.child && e.child == child) _SetHidden(e, false);
}

void CWidget::FreezeAll() {
    for (Entry& e : m_Children) e.frozen = true;
}

void CWidget::UnfreezeAll() {
    for (Entry& e : m_Children) e.frozen = false;
}

void CWidget::HideAll() {
    for (Entry& e : m_Children)
        if (e.child) _SetHidden(e, true);
}

void CWidget::ShowAll() {
    for (Entry& e : m_Children)
        if (e.child) _SetHidden(e, false);
}

bool CWidget::IsChildFrozen(CDisplayPart* child) {
    for (const Entry& e : m_Children)
        if (e.child && e.child == child) return e.frozen;
    return false;
}

bool CWidget::IsChildHidden(CDisplayPart* child) {
    for (const Entry& e : m_Children)
        if (e.child && e.child == child) return e.hidden;
    return false;
}

// There is no duplicate check; a child added twice is updated and drawn twice.
void CWidget::AddChild(CDisplayPart* child) { m_Children.push_back(Entry{child, false, false}); }

void CWidget::RemoveChild(CDisplayPart* child) {
    for (auto it = m_Children.begin(); it != m_Children.end();) {
        // The next iterator is taken first because _Erase may erase it.
        auto next = std::next(it);
        if (it->child && it->child == child) _Erase(it);
        it = next;
    }
    // The screen is invalidated even when the child was not in the list.
    InvalidateAll();
}

void CWidget::RemoveAllChildren() {
    for (auto it = m_Children.begin(); it != m_Children.end();) {
        auto next = std::next(it);
        _Erase(it);
        it = next;
    }
}

int CWidget::GetChildCount() const {
    int n = 0;
    // Entries nulled during a walk are not counted.
    for (const Entry& e : m_Children)
        if (e.child) ++n;
    return n;
}
