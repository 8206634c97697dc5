/*
 * Keeps an animated picture: a base surface plus numbered cell surfaces, one of which at a time is
 * drawn over the base according to a loaded animation definition and a playhead. LoadDefinition
 * fills the cells and the definition, Play and Update advance the playhead through _Step, and
 * every change of position, alpha or shown cell adds rectangles to m_Dirty so that only those
 * areas need redrawing. Drawing intersects the requested area with the object's own clip, plans up
 * to five blits of base and cell, and copies them opaque at alpha 256 or more, blended below that.
 * Draw empties the dirty list afterwards; DrawAll leaves it.
 */
#include "game/parts/anime_object.h"

#include <algorithm>

#include "engine/app_manager.h"
#include "engine/text_reader.h"
#include "game/game_app.h"
#include "game/system_config.h"

CAnimeObject::~CAnimeObject() = default;

void CAnimeObject::GetDirtyRect(RECT& rect, int index) {
    // An index the update region does not hold yields an empty rectangle rather than leaving the
    // caller's value as it was.
    if (!m_Dirty.GetRect(&rect, index)) rect = RECT{};
}

void CAnimeObject::SetClipRect(int left, int top, int right, int bottom) { m_Clip = RECT{left, top, right, bottom}; }

void CAnimeObject::GetSize(int& width, int& height) const {
    width = height = 0;
    if (m_HasBase) const_cast<CSurface&>(m_Base).GetSize(width, height);
}

// Marks the base picture's area at the current position; a missing or zero-sized base marks
// nothing.
void CAnimeObject::_MarkBase() {
    int w = 0, h = 0;
    GetSize(w, h);
    if (w > 0 && h > 0) m_Dirty.AddRectSize(m_X, m_Y, w, h);
}

// Cell numbers are 1-based. Example: object at (100, 50), cell 1 at offset (10, 20) with a 32x16
// image gives (110, 70)-(142, 86). Cell 0, a number past the list, an image that failed to load or
// an empty image all give false.
bool CAnimeObject::GetCellRect(int cell, RECT& rect) const {
    if (cell < 1 || cell > static_cast<int>(m_Cells.size())) return false;
    const Cell& c = m_Cells[static_cast<std::size_t>(cell - 1)];
    if (!c.image) return false;
    int w = 0, h = 0;
    c.image->GetSize(w, h);
    if (w <= 0 || h <= 0) return false;
    rect.left = m_X + c.x;
    rect.top = m_Y + c.y;
    rect.right = rect.left + w;
    rect.bottom = rect.top + h;
    return true;
}

void CAnimeObject::_MarkCell(int cell) {
    RECT r;
    if (GetCellRect(cell, r)) m_Dirty.Add(r.left, r.top, r.right, r.bottom);
}

int CAnimeObject::GetCurrentCell() const {
    // A stopped playhead shows no cell, and neither does a step index the definition cannot find.
    if (m_Head.mode == 0) return 0;
    const int at = m_Definition.StepIndex(m_Head.section, m_Head.index);
    return at < 0 ? 0 : m_Definition.steps[static_cast<std::size_t>(at)].cell;
}

void CAnimeObject::SetPosition(int x, int y) {
    // The old area is marked before moving and the new one after, so both the vacated and the
    // covered pixels are redrawn.
    _MarkBase();
    // Coordinates are clamped to 64 screen widths or heights either side of the origin.
    m_X = std::clamp(x, -kScreenWidth * 64, kScreenWidth * 64);
    m_Y = std::clamp(y, -kScreenHeight * 64, kScreenHeight * 64);
    _MarkBase();
}

void CAnimeObject::SetAlpha(int alpha) {
    // Stored as given, without clamping; drawing treats 0 or less as invisible and 256 or more as
    // opaque.
    m_Alpha = alpha;
    _MarkBase();
}

void CAnimeObject::Clear() {
    m_Cells.clear();
    m_Definition = AnimeDefinition{};
    m_Head.Stop();
}

void CAnimeObject::Unload() {
    // Marked while the base still has its size, so the area it covered gets repainted after the
    // release.
    _MarkBase();
    Clear();
    m_Base.Release();
    m_HasBase = false;
}

bool CAnimeObject::LoadDefinition(const std::string& name) {
    _MarkBase();
    Clear();
    // The old picture goes too: a definition that does not load leaves an
    // object that draws nothing, whatever alpha it had.
    m_Base.Release();
    m_HasBase = false;
    CTextReader reader;
    if (!reader.Load(name)) return false;
    AnimeDefinition def;
    const bool complete = ReadAnimeDefinition(reader, def);
    if (!def.base.empty()) m_HasBase = m_Base.Load(def.base, false, true, 0);
    for (const AnimeCell& cell : def.cells) {
        Cell c;
        c.image = std::make_unique<CSurface>();
        // A cell whose image fails to load keeps its slot with no image, so later cells keep their
        // numbers; GetCellRect then reports it as missing.
        if (!c.image->Load(cell.file, false, true, 0)) c.image.reset();
        c.x = cell.x;
        c.y = cell.y;
        m_Cells.push_back(std::move(c));
    }
    m_Definition = std::move(def);
    // An incomplete definition is kept as read but leaves position and alpha untouched and the
    // object without its reset.
    if (!complete) return false;
    SetPosition(0, 0);
    SetAlpha(256);
    m_Head.Stop();
    return true;
}

void CAnimeObject::Play(int mode) {
    if (mode == 0) {
        // Marking the base area removes any cell that was drawn over it.
        m_Head.Stop();
        _MarkBase();
        return;
    }
    if (!m_Definition.HasSequences()) return;
    // The playhead is rewound only when it was stopped; changing mode while playing carries on
    // from the current step.
    if (m_Head.mode == 0) RewindAnime(m_Head);
    m_Head.mode = mode;
    _Step();
}

void CAnimeObject::Update() {
    // The loop ends early once a step stops the playhead; a step count of 0 or less runs no step.
    for (int i = 0; i < m_StepsPerFrame && m_Head.mode != 0; ++i) _Step();
}

void CAnimeObject::_Step() {
    // Taken before advancing so the cell that was showing can be marked for repaint.
    const int before = GetCurrentCell();
    switch (AdvanceAnime(m_Head, m_Definition)) {
        case AnimeAdvance::Held:
            break;
        case AnimeAdvance::Shown:
            // The old cell's area shows the base again.
            if (before != GetCurrentCell()) _MarkCell(before);
            _MarkCell(GetCurrentCell());
            break;
        case AnimeAdvance::Stopped:
            // Re-setting the same position marks the base area, clearing whatever cell was last
            // drawn now that none is shown.
            SetPosition(m_X, m_Y);
            break;
    }
}

bool CAnimeObject::HitTest(int x, int y) const {
    RECT r;
    if (m_Cells.empty() || !GetCellRect(1, r)) return false;
    // Strict comparisons: with the rectangle (110, 70)-(142, 86), x = 110 misses and x = 111 hits.
    return x > r.left && x < r.right && y > r.top && y < r.bottom;
}

bool CAnimeObject::_ShowsCells() const {
    // Picture animations can be turned off in the options; without a game
    // object (tools, tests of the part alone) they are on.
    auto* game = dynamic_cast<CGameApp*>(CAppManager::GetProgram());
    if (!game || !game->GetSystemConfig()) return true;
    // Any non-zero saved value turns cell drawing on.
    return game->GetSystemConfig()->GetSaved(CSystemConfig::kPictureAnimations) != 0;
}

void CAnimeObject::_DrawClipped(CSurfaceBase* target, RECT clip) {
    if (!target || m_Alpha <= 0 || !m_HasBase) return;
    clip.left = std::max(clip.left, m_Clip.left);
    clip.top = std::max(clip.top, m_Clip.top);
    clip.right = std::min(clip.right, m_Clip.right);
    clip.bottom = std::min(clip.bottom, m_Clip.bottom);
    // An empty intersection, e.g. requested right 50 with own clip left 60, draws nothing.
    if (clip.left >= clip.right || clip.top >= clip.bottom) return;
    int w = 0, h = 0;
    GetSize(w, h);
    RECT cellRect{};
    const RECT* cell = nullptr;
    CSurface* cellImage = nullptr;
    if (IsPlaying() && _ShowsCells()) {
        // A step naming a missing cell shows the base alone.
        const int n = GetCurrentCell();
        // Cell pointers stay null unless a cell is playing and shown, which leaves the plan with
        // base blits only.
        if (GetCellRect(n, cellRect)) {
            cell = &cellRect;
            cellImage = m_Cells[static_cast<std::size_t>(n - 1)].image.get();
        }
    }
    std::array<AnimeBlit, 5> blits;
    const int count = PlanAnimeDraw(m_X, m_Y, w, h, cell, clip, blits);
    for (int i = 0; i < count; ++i) {
        const AnimeBlit& b = blits[static_cast<std::size_t>(i)];
        // Source 0 is the base; any other source is the current cell's image.
        CSurfaceBase* src = b.source == 0 ? static_cast<CSurfaceBase*>(&m_Base) : cellImage;
        if (m_Alpha >= 256)
            target->Blt(b.dst, src, b.src, clip);
        else
            target->BltAlpha(b.dst, src, b.src, clip, m_Alpha);
    }
}

void CAnimeObject::Draw(CSurfaceBase* target, int left, int top, int right, int bottom) {
    _DrawClipped(target, RECT{left, top, right, bottom});
    // Cleared only after drawing, so the rectangles collected since the last Draw have been
    // covered.
    m_Dirty.Clear();
}

void CAnimeObject::DrawAll(CSurfaceBase* target) { _DrawClipped(target, kScreenRect); }
