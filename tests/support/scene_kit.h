// Test scenes: a scene that logs every call ("<id>:Start", "<id>:Draw", ...,
// "<id>:deleted") into a shared log, and a factory that makes them by number.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "graphics/scene.h"

class CLogScene : public CScene {
public:
    CLogScene(int id, std::vector<std::string>* log) : m_Id(id), m_Log(log) {}
    ~CLogScene() override { _Note("deleted"); }

    void Start(CSurfaceBase*) override { _Note("Start"); }
    void Update(CSurfaceBase*) override {
        ++m_Updates;
        _Note("Update");
        if (m_OnUpdate) m_OnUpdate(*this);
    }
    void Draw(CSurfaceBase*) override { _Note("Draw"); }
    void Restore(CSurfaceBase*) override { _Note("Restore"); }
    void End(CSurfaceBase*) override { _Note("End"); }

    int GetId() const { return m_Id; }
    int GetUpdates() const { return m_Updates; }
    // Runs inside Update, as the scene's own code would.
    std::function<void(CLogScene&)> m_OnUpdate;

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
    std::vector<CLogScene*> m_Made;  // every scene made, for inspection (not owned)
};
