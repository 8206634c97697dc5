// The handlers the adventure scene is built with: the message, the
// background and scene pictures, screen effects, waits and the message
// window; every other code runs on to the next command.
#include <cstdio>

#include "engine/game_state.h"
#include "engine/sound_manager.h"
#include "game/adv_handler_set.h"
#include "game/adv_scene.h"
#include "game/game_app.h"
#include "game/resource_path.h"
#include "game/system_config.h"
#include "game/text_history.h"

namespace {

// Base of the handlers below: each holds the scene it was installed with and reaches the game
// state and the saved options through it.
class CAdvHandler : public CScriptHandler {
public:
    explicit CAdvHandler(CAdvScene& scene) : m_Scene(scene) {}

protected:
    CGameState* _State() { return m_Scene.GetGameState(); }
    // Writes nothing when the scene has no game state.
    void _SetValue(int n, std::int32_t value) {
        if (CGameState* state = _State()) state->SetValue(n, value);
    }
    // Falls back to the option's default when there is no game or no system config, so a handler
    // still gets a value.
    std::int32_t _Option(int n) {
        CGameApp* game = m_Scene.GetGame();
        return game && game->GetSystemConfig() ? game->GetSystemConfig()->GetSaved(n) : CSystemConfig::GetDefault(n);
    }
    CAdvScene& m_Scene;
};

// Codes without an action of their own.
class CRunOnHandler : public CAdvHandler {
public:
    using CAdvHandler::CAdvHandler;
    // Does nothing and returns 2, the same value the picture, clear and window handlers return.
    std::int32_t Execute(CAdvCommand&) override { return 2; }
};

// Code 3: a message, typed into the message window, with its caption and voice.
class CMessageCommand : public CAdvHandler {
public:
    using CAdvHandler::CAdvHandler;
    std::int32_t Execute(CAdvCommand& command) override {
        CGameApp* game = m_Scene.GetGame();
        CSoundManager* sound = game ? game->GetSoundManager() : nullptr;
        // param[3] becomes 100 and then serves as the voice percentage: it scales the voice volume
        // option and is stored in the history.
        command.param[3] = 100;
        // Stops the voice still playing on channel 11 before the new message.
        if (sound) sound->HaltChannel(11);
        m_Scene.ApplyTextSpeed();
        const int p4 = command.param[4];
        CTextPanel& text = m_Scene.GetMessageText();
        // Maps p4 to an effect kind: 0 gives 1, 1 and 2 give 0, and any other value gives p4 - 1
        // (3 gives 2).
        text.SetEffectKind(p4 == 0 ? 1 : (p4 == 1 || p4 == 2) ? 0 : p4 - 1);
        m_Scene.GetSpeakerCaption().SetCaption(command.param[2]);
        // With the bars already shown only the caption appears; otherwise the bars slide in and
        // the text panel is hidden from tree A.
        if (m_Scene.GetFrameBars().IsShown()) {
            m_Scene.GetSpeakerCaption().Appear();
        } else {
            m_Scene.GetFrameBars().SlideIn();
            m_Scene.GetTreeA().HideChild(&text);
        }
        std::string message;
        const std::string& s0 = command.str[0];
        for (std::size_t i = 0; i < s0.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(s0[i]);
            // Shift-JIS lead bytes: the pair is copied whole, so a trail byte equal to a space is
            // never dropped. A lead byte at the very end is cut off, and ASCII spaces outside
            // pairs are removed.
            if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
                if (i + 1 >= s0.size()) break;
                message += s0[i];
                message += s0[++i];
            } else if (c != ' ') {
                message += s0[i];
            }
        }
        m_Scene.ShowMessage(message);
        // p4 of 1, or text speed option 2, shows the whole message at once.
        if (p4 == 1 || _Option(CSystemConfig::kTextSpeed) == 2) text.ShowAllNow();
        std::string voice;
        if (!command.str[2].empty() && !m_Scene.IsSkipping()) {
            // No voice is played while skipping, and the history then receives an empty voice
            // name.
            voice = BuildResourcePath("voice\\", command.str[2], "ogg");
            if (sound && _Option(CSystemConfig::kVoiceVolume) != 0 && sound->PlayFile(11, voice)) {
                sound->SetVolume(11, _Option(CSystemConfig::kVoiceVolume) * command.param[3] / 100);
                sound->PlayLevels(11, false);
            }
        }
        CTextHistory::Global().Add(command.param[2], s0, voice, command.param[0], command.param[3]);
        m_Scene.RefreshReplayButton();
        // The length is half the raw byte count, so each double-byte character counts as one: a
        // 40-byte message gives 20, which also sets the auto delay.
        m_Scene.SetMessageLength(static_cast<int>(s0.size() / 2));
        m_Scene.SetAutoDelay(m_Scene.GetMessageLength());
        // While skipping, ten caption updates are run here in one go.
        if (m_Scene.IsSkipping())
            for (int i = 0; i < 10; ++i) m_Scene.GetSpeakerCaption().Update();
        return 1;
    }
};

// Codes 4 and 6: a background on layer 0, a scene picture on layer 1.
class CPictureHandler : public CAdvHandler {
public:
    CPictureHandler(CAdvScene& scene, int layer) : CAdvHandler(scene), m_Layer(layer) {}
    std::int32_t Execute(CAdvCommand& command) override {
        // Layer 0 draws from the bg folder and layer 1 from sc. The built path is marked viewed,
        // shown, and kept in the state's text slot.
        const std::string path = BuildResourcePath(m_Layer == 0 ? "bg\\" : "sc\\", command.str[0], "bmp");
        if (CGameApp* game = m_Scene.GetGame()) game->MarkViewed(path);
        m_Scene.GetPictureLayers().SetLayer(m_Layer, path);
        _SetValue(m_Layer == 0 ? CAdvScene::kValueBackground : CAdvScene::kValueScenePicture, 1);
        if (CGameState* state = _State())
            state->SetText(m_Layer == 0 ? CAdvScene::kSlotBackground : CAdvScene::kSlotCharacter, path);
        return 2;
    }

private:
    int m_Layer;
};

// Codes 5, 7 and 44: clear layer 0 or 1.
class CClearHandler : public CAdvHandler {
public:
    CClearHandler(CAdvScene& scene, int layer) : CAdvHandler(scene), m_Layer(layer) {}
    std::int32_t Execute(CAdvCommand&) override {
        m_Scene.GetPictureLayers().ClearLayer(m_Layer);
        // Only the flag goes to 0; the text slot written by the picture handler keeps its last
        // path.
        _SetValue(m_Layer == 0 ? CAdvScene::kValueBackground : CAdvScene::kValueScenePicture, 0);
        return 2;
    }

private:
    int m_Layer;
};

// Code 11: show the recorded picture changes with a screen effect.
class CEffectHandler : public CAdvHandler {
public:
    using CAdvHandler::CAdvHandler;
    std::int32_t Execute(CAdvCommand& command) override {
        m_Scene.CloseMessage();
        // With screen effects off or while skipping, the recorded changes are applied with effect
        // 0 over 0 frames.
        if (_Option(CSystemConfig::kScreenEffects) == 0 || m_Scene.IsSkipping()) {
            m_Scene.GetPictureLayers().ApplyWithTransition(0, 0);
            return 1;
        }
        // p1 milliseconds become frames by integer division: at 60 frames per second, 500 ms gives
        // 30 frames and 10 ms gives 0.
        const int frames = CGameApp::kFramesPerSecond * command.param[1] / 1000;
        m_Scene.GetPictureLayers().ApplyWithTransition(command.param[0], frames);
        return 1;
    }
};

// Code 20: a wait of p0 milliseconds.
class CWaitHandler : public CAdvHandler {
public:
    using CAdvHandler::CAdvHandler;
    std::int32_t Execute(CAdvCommand& command) override {
        m_Scene.CloseMessage();
        // The wait is counted in frames, like the effect length; skipping sets none.
        if (!m_Scene.IsSkipping()) m_Scene.SetWait(CGameApp::kFramesPerSecond * command.param[0] / 1000);
        return 1;
    }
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

}  // namespace

void InstallScriptHandlers(CAdvHandlerSet& set, CAdvScene& scene) {
    // Every code first gets a run-on handler, so none is left empty; the calls below then set the
    // codes that act. Code 44 clears layer 0, like code 5.
    for (int code = 0; code < CAdvHandlerSet::kCodes; ++code) set.SetHandler(code, std::make_unique<CRunOnHandler>(scene));
    set.SetHandler(3, std::make_unique<CMessageCommand>(scene));
    set.SetHandler(4, std::make_unique<CPictureHandler>(scene, 0));
    set.SetHandler(5, std::make_unique<CClearHandler>(scene, 0));
    set.SetHandler(6, std::make_unique<CPictureHandler>(scene, 1));
    set.SetHandler(7, std::make_unique<CClearHandler>(scene, 1));
    set.SetHandler(11, std::make_unique<CEffectHandler>(scene));
    set.SetHandler(20, std::make_unique<CWaitHandler>(scene));
    set.SetHandler(32, std::make_unique<CWindowHandler>(scene, true));
    set.SetHandler(33, std::make_unique<CWindowHandler>(scene, false));
    set.SetHandler(44, std::make_unique<CClearHandler>(scene, 0));
}
