// The adventure scene's command handlers: 46 slots, one per command code 0 to
// 45, filled once by InstallScriptHandlers. A slot left empty has no handler,
// so the step keeps the previous command's result for that code.
#pragma once

#include <array>
#include <memory>

#include "engine/adv_script.h"

class CAdvScene;

class CAdvHandlerSet : public CScriptHandlerSet {
public:
    static constexpr int kCodes = 46;

    explicit CAdvHandlerSet(CAdvScene* scene) : m_Scene(scene) {}
    ~CAdvHandlerSet() override = default;
    CAdvHandlerSet(const CAdvHandlerSet&) = delete;
    CAdvHandlerSet& operator=(const CAdvHandlerSet&) = delete;

    CScriptHandler* GetHandler(std::int32_t code) override {
        return code >= 0 && code < kCodes ? m_Handlers[static_cast<std::size_t>(code)].get() : nullptr;
    }
    void ReleaseHandler(CScriptHandler*) override {}

    // Puts a handler in the slot of its code (0..45; others are refused).
    bool SetHandler(int code, std::unique_ptr<CScriptHandler> handler) {
        if (code < 0 || code >= kCodes) return false;
        m_Handlers[static_cast<std::size_t>(code)] = std::move(handler);
        return true;
    }
    CAdvScene* GetScene() const { return m_Scene; }

private:
    CAdvScene* m_Scene;
    std::array<std::unique_ptr<CScriptHandler>, kCodes> m_Handlers;
};

// Fills the set with the game's handlers for the scene; the scene's
// constructor calls it once.
void InstallScriptHandlers(CAdvHandlerSet& set, CAdvScene& scene);
