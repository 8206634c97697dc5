/*
 * Draws a field of short white streaks over the screen. While spawning is on, Update adds
 * kSpawnPerFrame particles each frame, each with a random length, start above the screen and
 * speed, moving in a direction near m_Angle; it then moves every particle and drops those that
 * have left the screen. Draw paints each particle as a line on a screen-sized work picture filled
 * with a key colour and blends it onto the target at alpha 128. The whole screen is marked dirty
 * on each Update with particles, and the region is emptied after each Draw.
 */
#include "game/adv_particles.h"

#include <cmath>
#include <cstdlib>

#include "engine/random.h"
#include "graphics/sin_table.h"
#include "platform/system.h"

namespace {

constexpr COLORREF kKey = 0x00FF00;

std::uint32_t NextOf(void* source) { return static_cast<CRandom*>(source)->Next(); }

// Writes one white pixel of the locked work picture.
void Plot(BYTE* pixels, int pitch, int bpp, bool bottomUp, int x, int y) {
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
    BYTE* row = pixels + static_cast<std::ptrdiff_t>(bottomUp ? kScreenHeight - 1 - y : y) * pitch;
    switch (bpp) {
        // Each case writes white in the layout for its bit depth; other depths are left unchanged.
        case 15: reinterpret_cast<std::uint16_t*>(row)[x] = 0x7FFF; break;
        case 16: reinterpret_cast<std::uint16_t*>(row)[x] = 0xFFFF; break;
        case 24: row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = 0xFF; break;
        case 32: reinterpret_cast<std::uint32_t*>(row)[x] = 0x00FFFFFF; break;
        default: break;
    }
}

}  // namespace

CAdvParticles::CAdvParticles() {
    CSinTable::Init();
    m_Work.Create(nullptr, kScreenWidth, kScreenHeight, true, true, 0);
}

void CAdvParticles::SetAngle(int degrees) {
    // Reduced first, so that the step index below stays within the table.
    m_Angle = ((degrees % 360) + 360) % 360;
}

void CAdvParticles::Clear() {
    m_Particles.clear();
    // The whole screen is marked dirty so the last streaks get erased.
    m_Region.Add(0, 0, kScreenWidth, kScreenHeight);
}

void CAdvParticles::GetDirtyRect(RECT& rect, int index) {
    // An index beyond the region gives an empty rectangle.
    if (!m_Region.GetRect(&rect, index)) rect = RECT{};
}

CAdvParticles::Particle CAdvParticles::MakeParticle(int angle, std::uint32_t (*next)(void*), void* source) {
    CSinTable::Init();
    Particle p{};
    // A length of 12 to 21 and an x from -640 to 1279; the start is 1 to 50 pixels above the top,
    // less the length.
    p.length = static_cast<std::int32_t>(next(source) % 10) + 12;
    p.x = static_cast<std::int32_t>(next(source) % 1920) - 640;
    p.y = -static_cast<std::int32_t>(next(source) % 50) - p.length;
    // Speeds run from 30 to 61, and d tilts the direction by up to three degrees either way.
    const int speed = static_cast<int>(next(source) & 31) + 30;
    const int d = (next(source) & 1) ? static_cast<int>(next(source) & 3) : -static_cast<int>(next(source) & 3);
    // Degrees become one of 512 table steps, with the cosine read a quarter turn (128 steps)
    // ahead. With angle 0 and d 0, step = 270·512/360 = 384 and the cosine index is 0, which gives
    // vx 0, while the negated sine gives vy = +speed, so the particle falls straight down.
    const unsigned step = static_cast<unsigned>((angle + 270 + d) * 512) / 360;
    const double cosine = g_sinTable512[(step + 128) % 512];
    const double sine = g_sinTable512[step % 512];
    p.vx = static_cast<std::int32_t>(std::trunc(speed * cosine));
    p.vy = -static_cast<std::int32_t>(std::trunc(speed * sine));
    return p;
}

void CAdvParticles::Update() {
    if (m_Spawning) {
        CRandom random;
        // A fresh generator is seeded from the tick count each frame.
        random.Seed(GetTickCount());
        for (int i = 0; i < kSpawnPerFrame; ++i) m_Particles.push_back(MakeParticle(m_Angle, NextOf, &random));
    }
    if (m_Particles.empty()) return;
    m_Region.Add(0, 0, kScreenWidth, kScreenHeight);
    std::erase_if(m_Particles, [](Particle& p) {
        p.x += p.vx;
        p.y += p.vy;
        // The edge tested depends on the direction of travel, and a particle is dropped once it is
        // a full length beyond that edge.
        const bool outX = p.vx <= 0 ? p.x < -p.length : p.x > p.length + kScreenWidth;
        const bool outY = p.vy <= 0 ? p.y < -p.length : p.y > p.length + kScreenHeight;
        return outX || outY;
    });
}

void CAdvParticles::_DrawStreaks() {
    m_Work.Fill(kKey);
    if (!m_Work.Lock()) return;
    BYTE* pixels = m_Work.GetPixels();
    const int pitch = m_Work.GetPitch();
    const int bpp = m_Work.GetBpp();
    RECT probe{0, 0, 1, 1};
    m_Work.MapRectToRows(probe);
    // If row 0 does not map to the first row in memory, the rows are stored bottom-up, and Plot
    // flips y.
    const bool bottomUp = probe.top != 0;
    for (const Particle& p : m_Particles) {
        const double a = std::atan2(static_cast<double>(p.vy), static_cast<double>(p.vx));
        const int x1 = p.x + static_cast<int>(p.length * std::cos(a));
        const int y1 = p.y + static_cast<int>(p.length * std::sin(a));
        // A 1-pixel line that leaves out its end point, as GDI draws one.
        int x = p.x, y = p.y;
        const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
        const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
        int error = dx + dy;
        while (x != x1 || y != y1) {
            Plot(pixels, pitch, bpp, bottomUp, x, y);
            const int e2 = 2 * error;
            if (e2 >= dy) {
                error += dy;
                x += sx;
            }
            if (e2 <= dx) {
                error += dx;
                y += sy;
            }
        }
    }
    m_Work.Unlock();
}

void CAdvParticles::Draw(CSurfaceBase* target, int left, int top, int right, int bottom) {
    if (!m_Particles.empty() && target && m_Work.IsValid()) {
        _DrawStreaks();
        const RECT clip{left, top, right, bottom};
        // The streaks go on at alpha 128.
        target->BltAlpha(kScreenRect, &m_Work, kScreenRect, clip, 128);
    }
    // The dirty region is cleared after every Draw, whether or not anything was drawn.
    m_Region.Clear();
}
