// Rain over the whole adventure screen: short white streaks falling at an
// angle, drawn into a colour-keyed work picture and blended over the scene at
// half opacity.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/display_part.h"
#include "graphics/surface.h"
#include "graphics/update_region.h"

class CAdvParticles : public CDisplayPart {
public:
    static constexpr int kSpawnPerFrame = 50;
    struct Particle {
        std::int32_t x, y, vx, vy, length;
    };

    CAdvParticles();
    ~CAdvParticles() override = default;
    CAdvParticles(const CAdvParticles&) = delete;
    CAdvParticles& operator=(const CAdvParticles&) = delete;

    void Update() override;
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override;
    void DrawAll(CSurfaceBase* target) override { Draw(target, 0, 0, kScreenWidth, kScreenHeight); }
    int GetDirtyRectCount() override { return m_Region.GetCount(); }
    void GetDirtyRect(RECT& rect, int index) override;

    // Degrees, 0 straight down; reduced to 0..359 first.
    virtual void SetAngle(int degrees);
    virtual void Start() { m_Spawning = true; }
    virtual void Stop() { m_Spawning = false; }
    // Removes every streak at once.
    virtual void Clear();

    bool IsSpawning() const { return m_Spawning; }
    int GetAngle() const { return m_Angle; }
    const std::vector<Particle>& GetParticles() const { return m_Particles; }
    // One streak from a random source as Update makes it (for tests).
    static Particle MakeParticle(int angle, std::uint32_t (*next)(void*), void* source);

private:
    void _DrawStreaks();

    bool m_Spawning = false;
    CSurface m_Work;
    CUpdateRegion m_Region;
    std::vector<Particle> m_Particles;
    int m_Angle = 0;
};
