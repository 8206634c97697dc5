// Commands that steer the script and the scene around the pictures: label
// jumps, waits, flashes and quakes, rain, the message window and touch
// reactions.
#include <memory>

#include "game/adv_handler_base.h"
#include "game/adv_handler_groups.h"
#include "graphics/scene_manager.h"

namespace {

// Codes without an action of their own: the script runs on.
class CRunOnHandler : public CAdvHandler {
public:
    using CAdvHandler::CAdvHandler;
    std::int32_t Execute(CAdvCommand&) override { return 2; }
};

// Codes 0 and 1: "goto-L" jumps to the first command carrying L in s14 or
// s15; "ismov-L", only while movies are on, to the first carrying L in s14.
class CLabelHandler : public CAdvHandler {
public:
    using CAdvHandler::CAdvHandler;
    std::int32_t Execute(CAdvCommand& command) override {
        const std::string& label = command.str[14];
        static constexpr std::string_view kGoto = "goto-";
        static constexpr std::string_view kMovie = "ismov-";
        if (label.size() >= kGoto.size() + 1 && label.compare(0, kGoto.size(), kGoto) == 0)
            return _Jump(label.substr(kGoto.size()), true);
        if (label.size() >= kMovie.size() + 1 && label.compare(0, kMovie.size(), kMovie) == 0 &&
            _Option(CSystemConfig::kMovies) != 0)
            return _Jump(label.substr(kMovie.size()), false);
        return 2;
    }

private:
    std::int32_t _Jump(const std::string& target, bool alsoSecond) {
        CAdvScript& script = m_Scene.GetAdvScript();
        for (int position = 1; position <= script.GetCount(); ++position) {
            const CAdvCommand* record = script.GetRecord(position);
            if (!record) continue;
            if (record->str[14] == target || (alsoSecond && record->str[15] == target)) {
                script.SetCurrent(position);
                return 4;
            }
        }
        return 2;
    }
};

// Code 20: a wait of p0 milliseconds.
class CWaitHandler : public CAdvHandler {
public:
    using CAdvHandler::CAdvHandler;
    std::int32_t Execute(CAdvCommand& command) override {
        m_Scene.CloseMessage();
        if (!m_Scene.IsSkipping()) m_Scene.SetWait(_Frames(command.param[0]));
        return 1;
    }
};

// Codes 21 and 22: a white flash, or a shake or quake of the whole screen.
class CScreenShakeHandler : public CAdvHandler {
public:
    CScreenShakeHandler(CAdvScene& scene, bool flash) : CAdvHandler(scene), m_Flash(flash) {}
    std::int32_t Execute(CAdvCommand& command) override {
        m_Scene.CloseMessage();
        if (!_EffectsOn()) return 1;
        CGameApp* game = _Game();
        CSceneManager* manager = game ? game->GetSceneManager() : nullptr;
        if (m_Flash) {
            if (manager) manager->StartTransition(31, 3);
            m_Scene.SetWait(7);
            return 1;
        }
        struct Kind {
            int effect, frames;
        };
        static constexpr Kind kKinds[] = {{32, 25}, {33, 25}, {34, 30}, {35, 30}};
        const std::int32_t p0 = command.param[0];
        if (p0 < 0 || p0 > 3) {
            m_Scene.SetEffectRunning(false);
            return 1;
        }
        const Kind& kind = kKinds[p0];
        if (manager) manager->StartTransition(kind.effect, kind.frames);
        if (command.param[1] != 1) m_Scene.SetWait(kind.frames);
        m_Scene.SetEffectRunning(p0 != 0);
        return 1;
    }

private:
    bool m_Flash;
};

// Code 29: hold the script until layers 0 to 3 stop animating.
class CWaitPicturesHandler : public CAdvHandler {
public:
    using CAdvHandler::CAdvHandler;
    std::int32_t Execute(CAdvCommand&) override {
        if (!m_Scene.IsSkipping()) m_Scene.SetWaitForPictures(true);
        return 1;
    }
};

// Codes 30 and 31: rain at angle p0 on, and off (falling streaks finish).
class CRainHandler : public CAdvHandler {
public:
    CRainHandler(CAdvScene& scene, bool on) : CAdvHandler(scene), m_On(on) {}
    std::int32_t Execute(CAdvCommand& command) override {
        if (m_On) {
            _SetValue(CAdvScene::kValueRain, 1);
            _SetValue(CAdvScene::kValueRainAngle, command.param[0]);
            m_Scene.CloseMessage();
            if (_EffectsOn()) {
                m_Scene.GetParticles().SetAngle(command.param[0]);
                m_Scene.GetParticles().Start();
            }
        } else {
            _SetValue(CAdvScene::kValueRain, 0);
            m_Scene.CloseMessage();
            m_Scene.GetParticles().Stop();
        }
        return 1;
    }

private:
    bool m_On;
};

// Codes 32 and 33: open and close the message window.
class CWindowHandler : public CAdvHandler {
public:
    CWindowHandler(CAdvScene& scene, bool open) : CAdvHandler(scene), m_Open(open) {}
    std::int32_t Execute(CAdvCommand&) override {
        if (m_Open) {
            m_Scene.GetFrameBars().SlideIn();
        } else {
            m_Scene.CloseMessage();
            m_Scene.GetFrameBars().SlideOut();
        }
        return 2;
    }

private:
    bool m_Open;
};

// Codes 37 and 38: touch reactions from "res\<s0>.txt" on, and off.
class CReactionHandler : public CAdvHandler {
public:
    CReactionHandler(CAdvScene& scene, bool on) : CAdvHandler(scene), m_On(on) {}
    std::int32_t Execute(CAdvCommand& command) override {
        if (m_On) {
            // Only the definition is read here; s1's script ("scr\se\<s1>.txt")
            // has no reader in the scene, so its name is only checked for fit.
            const std::string definition = Path("res\\", command.str[0], "txt");
            if (definition.empty() || command.str[1].size() > kMaxName) return 2;
            if (m_Scene.LoadTouchReactions(definition)) {
                _SetValue(CAdvScene::kValueReactions, 1);
                m_Scene.GetModeIcon().Show();
                m_Scene.RefreshModeIcon();
            }
            return 2;
        }
        _SetValue(CAdvScene::kValueReactions, 0);
        m_Scene.GetModeIcon().Hide();
        m_Scene.ClearTouchReactions();
        m_Scene.RefreshModeIcon();
        return 2;
    }

private:
    bool m_On;
};

}  // namespace

void InstallFlowHandlers(CAdvHandlerSet& set, CAdvScene& scene) {
    for (int code : {2, 10, 18, 19, 23, 24, 25, 26, 39, 40}) set.SetHandler(code, std::make_unique<CRunOnHandler>(scene));
    set.SetHandler(0, std::make_unique<CLabelHandler>(scene));
    set.SetHandler(1, std::make_unique<CLabelHandler>(scene));
    set.SetHandler(20, std::make_unique<CWaitHandler>(scene));
    set.SetHandler(21, std::make_unique<CScreenShakeHandler>(scene, true));
    set.SetHandler(22, std::make_unique<CScreenShakeHandler>(scene, false));
    set.SetHandler(29, std::make_unique<CWaitPicturesHandler>(scene));
    set.SetHandler(30, std::make_unique<CRainHandler>(scene, true));
    set.SetHandler(31, std::make_unique<CRainHandler>(scene, false));
    set.SetHandler(32, std::make_unique<CWindowHandler>(scene, true));
    set.SetHandler(33, std::make_unique<CWindowHandler>(scene, false));
    set.SetHandler(37, std::make_unique<CReactionHandler>(scene, true));
    set.SetHandler(38, std::make_unique<CReactionHandler>(scene, false));
}
