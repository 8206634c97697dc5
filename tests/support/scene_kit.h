// Test scenes: a scene that logs every call ("<id>:Start", "<id>:Draw", ...,
// "<id>:deleted") into a shared log, and a factory that makes them by number.
// A scene can fill the surface it draws into with a colour of its own, and
// remembers the surfaces it was given.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "graphics/scene.h"
#include "graphics/surface_base.h"

class CLogScene : public CScene {
public:
    CLogScene(int id, std::vector<std::string>* log) : m_Id(id), m_Log(log) {}
    ~CLogScene() override { _Note("deleted"); }

    void Start(CSurfaceBase* surface) override {
        m_StartSurface = surface;
        _Note("Start");
    }
    void Update(CSurfaceBase*) override {
        ++m_Updates;
        _Note("Update");
        if (m_OnUpdate) m_OnUpdate(*this);
    }
    void Draw(CSurfaceBase* surface) override {
        m_DrawSurface = surface;
        if (m_Fill && surface) surface->Fill(*m_Fill);
        _Note("Draw");
    }
    void Restore(CSurfaceBase* surface) override {
        m_StartSurface = surface;
        _Note("Restore");
    }
    void End(CSurfaceBase*) override { _Note("End"); }

    int GetId() const { return m_Id; }
    int GetUpdates() const { return m_Updates; }
    // Runs inside Update, as the scene's own code would.
    std::function<void(CLogScene&)> m_OnUpdate;
    // When set, Draw fills the whole surface with it.
    std::optional<COLORREF> m_Fill;
    // The surfaces given to the latest Start (or Restore) and Draw.
    CSurfaceBase* m_StartSurface = nullptr;
    CSurfaceBase* m_DrawSurface = nullptr;

private:
    void _Note(const char* what) {
        if (m_Log) m_Log->push_back(std::to_string(m_Id) + ":" + what);
    }
    int m_Id;
    std::vector<std::string>* m_Log;
    int m_Updates = 0;
};

class CLogSceneFactory : public CSceneFactory {
public:
    // Numbers above 0 make scenes; 0 and below make none.
    CScene* Create(int id) override {
        if (id <= 0) return nullptr;
        auto* scene = new CLogScene(id, &m_Log);
        auto it = m_OnUpdate.find(id);
        if (it != m_OnUpdate.end()) scene->m_OnUpdate = it->second;
        auto fill = m_Fill.find(id);
        if (fill != m_Fill.end()) scene->m_Fill = fill->second;
        m_Made.push_back(scene);
        return scene;
    }
    // The log since the last call, emptied.
    std::vector<std::string> TakeLog() {
        std::vector<std::string> out;
        out.swap(m_Log);
        return out;
    }

    std::vector<std::string> m_Log;
    std::map<int, std::function<void(CLogScene&)>> m_OnUpdate;
    std::map<int, COLORREF> m_Fill;  // the fill colour of the scenes of a number
    std::vector<CLogScene*> m_Made;  // every scene made, for inspection (not owned)
};
