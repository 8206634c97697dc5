/*
 * Implements sprite parts and the strip cache they share. AddAnimation records a strip and
 * acquires it from the cache, which loads each name once under a single mutex. _Show looks the
 * strip up again and gives it to the part's one CSprite, split into the animation's frame count of
 * columns. Update advances the cell on a tick counter, and the other display calls forward to the
 * sprite while one is shown. Construction and destruction count live parts, and the last
 * destruction empties the cache.
 */
#include "game/sprite_part.h"

#include <array>
#include <cstdio>
#include <memory>
#include <mutex>

#include "graphics/surface.h"

namespace {

// One cached strip; list nodes never move, so the surface pointers handed out stay valid until the
// cache is emptied.
struct CacheEntry {
    std::string name;
    std::unique_ptr<CSurface> image;
};

// The strips and the count of live parts, under one lock. Built on first use;
// at exit it is normally empty already (the last part empties it).
struct SpriteCache {
    std::mutex lock;
    std::list<CacheEntry> entries;
    int liveParts = 0;
};

SpriteCache& Cache() {
    static SpriteCache cache;
    return cache;
}

// Caller holds the lock.
CacheEntry* FindLocked(SpriteCache& cache, const std::string& name) {
    // Linear search on the whole name, first match wins; Acquire looks before it adds, so a name
    // is stored at most once.
    for (CacheEntry& entry : cache.entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

// Cells per strip for animations 0 to 18, indexed by animation number and passed as each
// animation's frame count.
constexpr std::array<int, CCharacterSpritePart::kAnimations> kFrames = {6,  6,  6,  9,  9,  9,  10, 10, 10, 12,
                                                                        12, 12, 15, 17, 14, 19, 12, 15, 14};
// The strip digit of each character: the fifth plays the second's strips.
constexpr std::array<int, CCharacterSpritePart::kCharacters> kStripDigit = {0, 1, 2, 3, 1};
// Animation number that maps to the name "none" instead of a strip path.
constexpr int kNoneAnimation = 17;

}  // namespace

CSurfaceBase* CSpriteImageCache::Acquire(const std::string& name) {
    SpriteCache& cache = Cache();
    std::lock_guard<std::mutex> hold(cache.lock);
    // An existing entry returns at once without reloading, even when its earlier load failed.
    if (CacheEntry* entry = FindLocked(cache, name)) return entry->image.get();
    CacheEntry entry;
    entry.name = name;
    // The surface takes this thread's display changer; a strip that does not
    // load keeps its entry, without pixels.
    entry.image = std::make_unique<CSurface>();
    entry.image->Load(name, false, true, 0);
    cache.entries.push_back(std::move(entry));
    return cache.entries.back().image.get();
}

CSurfaceBase* CSpriteImageCache::Find(const std::string& name) {
    SpriteCache& cache = Cache();
    std::lock_guard<std::mutex> hold(cache.lock);
    CacheEntry* entry = FindLocked(cache, name);
    return entry ? entry->image.get() : nullptr;
}

std::size_t CSpriteImageCache::GetEntryCount() {
    SpriteCache& cache = Cache();
    std::lock_guard<std::mutex> hold(cache.lock);
    return cache.entries.size();
}

int CSpriteImageCache::GetLivePartCount() {
    SpriteCache& cache = Cache();
    std::lock_guard<std::mutex> hold(cache.lock);
    return cache.liveParts;
}

CSpritePart::CSpritePart() {
    SpriteCache& cache = Cache();
    std::lock_guard<std::mutex> hold(cache.lock);
    ++cache.liveParts;
}

CSpritePart::~CSpritePart() {
    ClearFrames();
    m_Sprite.ReleaseImage();
    std::list<CacheEntry> freed;
    {
        SpriteCache& cache = Cache();
        std::lock_guard<std::mutex> hold(cache.lock);
        // The count is clamped back to 0 so it cannot go negative; the cached strips are moved out
        // into freed here.
        if (--cache.liveParts <= 0) {
            cache.liveParts = 0;
            freed.swap(cache.entries);
        }
    }
    // The images go outside the cache lock (their release takes the surface
    // list's lock).
    freed.clear();
}

void CSpritePart::Update() {
    if (!m_Current) return;
    // Example: speed 3 after _Show sets tick 1 gives 4, 7, 10, 13, so the fourth Update moves to
    // the next cell; speed 0 never advances.
    m_Tick += m_Speed;
    if (m_Tick > 10) {
        ++m_Frame;
        m_Tick = 0;
        int columns = 1, rows = 1;
        m_Current->GetGrid(columns, rows);
        // Wraps to the first cell after the grid's last column, which _Show set to the animation's
        // frame count.
        if (m_Frame >= columns) m_Frame = 0;
        m_Current->SetCell(m_Frame, 0);
    }
    m_Current->Update();
}

void CSpritePart::Draw(CSurfaceBase* target, int left, int top, int right, int bottom) {
    if (m_Current) m_Current->Draw(target, left, top, right, bottom);
}

void CSpritePart::DrawAll(CSurfaceBase* target) {
    if (m_Current) m_Current->DrawAll(target);
}

int CSpritePart::GetDirtyRectCount() { return m_Current ? m_Current->GetDirtyRectCount() : 0; }

void CSpritePart::GetDirtyRect(RECT& rect, int index) {
    if (m_Current)
        m_Current->GetDirtyRect(rect, index);
    else
        rect = RECT{};
}

void CSpritePart::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    if (m_Current) m_Current->SetPosition(x, y);
}

const SpriteAnimation* CSpritePart::GetAnimation(int number) const {
    if (number < 0 || number >= GetAnimationCount()) return nullptr;
    auto it = m_Animations.begin();
    std::advance(it, number);
    return &*it;
}

void CSpritePart::_Show(int number) {
    const SpriteAnimation* animation = GetAnimation(number);
    CSurfaceBase* image = CSpriteImageCache::Find(animation->name);
    // A strip without pixels is shown as nothing (and never hits).
    m_Sprite.SetImage(image && image->IsValid() ? image : nullptr, animation->frames, 1);
    m_Current = &m_Sprite;
    m_Sprite.SetPosition(m_X, m_Y);
    m_Sprite.SetAlpha(256);
    // Restart state: cell 0, full alpha, the stored position, and tick 1 so the first Update
    // counts on from there.
    m_Sprite.SetCell(0, 0);
    m_Frame = 0;
    m_Tick = 1;
}

void CSpritePart::AddAnimation(const std::string& name, int frames) {
    const bool wasEmpty = m_Animations.empty();
    m_Animations.push_back(SpriteAnimation{name, frames});
    CSpriteImageCache::Acquire(name);
    // Only the first strip is shown here and m_Selected is not set, so a later SetAnimation(0)
    // still restarts it unless 0 was already selected.
    if (wasEmpty) _Show(0);
}

void CSpritePart::SetAnimation(int number) {
    // A negative number is beyond the list as well: it would index before it.
    if (m_Animations.empty() || number < 0 || number >= GetAnimationCount()) {
        m_Current = nullptr;
        return;
    }
    // Compared with the last selection made through this method, so selecting it again neither
    // restarts nor re-shows the animation.
    if (number == m_Selected) return;
    _Show(number);
    m_Selected = number;
}

void CSpritePart::ClearFrames() {
    m_Animations.clear();
    m_Current = nullptr;
    m_Speed = 0;
    m_Frame = 0;
    m_Tick = 0;
    m_X = 0;
    m_Y = 0;
}

void CSpritePart::GetCellSize(int& width, int& height) {
    if (!m_Current) return;
    CFrameWidget* frame = m_Current->GetLoadedFrame();
    if (!frame) return;
    int w = 0, h = 0, columns = 1, rows = 1;
    frame->GetImageSize(w, h);
    m_Current->GetGrid(columns, rows);
    // A zero column count would divide by zero, so the outputs are left unchanged.
    if (columns <= 0) return;
    width = w / columns;
    height = h;
}

bool CSpritePart::HitTest(int px, int py) {
    if (!m_Current) return false;
    CFrameWidget* frame = m_Current->GetLoadedFrame();
    if (!frame) return false;
    CSurfaceBase* image = frame->GetImage();
    if (!image) return false;
    int columns = 0, rows = 0, column = 0, row = 0, w = 0, h = 0;
    m_Current->GetGrid(columns, rows);
    m_Current->GetCell(column, row);
    image->GetSize(w, h);
    // The part's position must lie strictly inside the screen and the grid must have columns, or
    // nothing hits.
    if (!(m_X > 0 && m_X < kScreenWidth && m_Y > 0 && m_Y < kScreenHeight) || columns <= 0) return false;
    const int dx = px - m_X;
    const int dy = py - m_Y;
    if (dx < 0 || dy < 0 || dx >= w / columns || dy >= h) return false;
    // k indexes the alpha plane: dy full rows, plus the shown column's start, plus dx. Example:
    // width 600, 6 columns, column 2, dx 5, dy 10 give 6000 + 200 + 5 = 6205.
    const long long k = static_cast<long long>(dy) * w + static_cast<long long>(w) * column / columns + dx;
    const int depth = image->GetBpp();
    // Other depths, and images without an alpha plane below, count every pixel inside the cell as
    // a hit.
    if (depth != 15 && depth != 16 && depth != 24 && depth != 32) return true;
    const BYTE* plane = image->GetAlphaPlane();
    if (!plane) return true;
    return plane[depth == 24 ? 3 * k : k] == 255;
}

std::string CCharacterSpritePart::AnimationName(int character, int number) {
    if (character < 0 || character >= kCharacters || number < 0 || number >= kAnimations) return "";
    if (number == kNoneAnimation) return "none";
    char name[32];
    // Example: character 4 uses strip digit 1, so animation 3 is "obj\y_011_003.bmp".
    std::snprintf(name, sizeof name, "obj\\y_01%d_%03d.bmp", kStripDigit[character], number);
    return name;
}

int CCharacterSpritePart::AnimationFrames(int number) {
    return number >= 0 && number < kAnimations ? kFrames[number] : 0;
}

void CCharacterSpritePart::LoadCharacterAnimations(int character) {
    m_Part.ClearFrames();
    // The list is cleared before the range check, so an invalid character leaves the part with no
    // animations.
    if (character < 0 || character >= kCharacters) return;
    for (int number = 0; number < kAnimations; ++number)
        m_Part.AddAnimation(AnimationName(character, number), kFrames[number]);
}

std::string CCharacterPosePart::PoseName(int character) {
    if (character < 0 || character >= kCharacters) return "";
    char name[32];
    // Here the character number itself is the digit, so character 4 gives "obj\y_014_017.bmp".
    std::snprintf(name, sizeof name, "obj\\y_01%d_017.bmp", character);
    return name;
}

void CCharacterPosePart::LoadCharacterAnimations(int character) {
    m_Part.ClearFrames();
    if (character < 0 || character >= kCharacters) return;
    m_Part.AddAnimation(PoseName(character), kPoseFrames);
}
