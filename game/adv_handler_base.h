// What every command handler of the adventure scene shares: the scene, the
// save state, the options, the story sound manager and the checks that keep a
// script's numbers and names inside the fields they fill.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/adv_script.h"
#include "engine/frame_limiter.h"
#include "engine/game_state.h"
#include "engine/sound_manager.h"
#include "game/adv_scene.h"
#include "game/game_app.h"
#include "game/resource_path.h"
#include "game/system_config.h"

class CAdvHandler : public CScriptHandler {
public:
    explicit CAdvHandler(CAdvScene& scene) : m_Scene(scene) {}

    // Longest script name a path is built from: the path buffers hold 264
    // bytes with their NUL.
    static constexpr std::size_t kMaxName = 263;

    // The sound manager's pan preset of a script's pan code (0 centre, 1 and 2
    // to one side, 3 and 4 to the other); false for any other code.
    static bool PanPreset(std::int32_t code, int& preset) {
        static constexpr int kPresets[] = {0, 2, 1, -1, -2};
        if (code < 0 || code > 4) return false;
        preset = kPresets[code];
        return true;
    }

    // a × b ÷ c in 64 bits, kept inside lo..hi.
    static int Scale(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t lo, std::int64_t hi) {
        return static_cast<int>(std::clamp<std::int64_t>(a * b / c, lo, hi));
    }

    // A data path from a script name; empty (so nothing loads) for a name that
    // does not fit the path buffers, rather than a cut name that could name
    // another file.
    static std::string Path(std::string_view prefix, std::string_view name, std::string_view extension) {
        if (name.size() > kMaxName) return {};
        return BuildResourcePath(prefix, name, extension);
    }

    // Whether a name's extension (after its last dot) is "txt", any case.
    static bool IsTextPicture(std::string_view name) {
        const std::size_t dot = name.rfind('.');
        if (dot == std::string_view::npos || name.size() - dot != 4) return false;
        std::string ext(name.substr(dot + 1));
        for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        return ext == "txt";
    }

    // 0..4 for the heroine letters f, n, i, c, m; -1 for any other.
    static int HeroineOf(char letter) {
        static constexpr std::string_view kLetters = "fnicm";
        const std::size_t at = kLetters.find(letter);
        return at == std::string_view::npos ? -1 : static_cast<int>(at);
    }

protected:
    CGameApp* _Game() const { return m_Scene.GetGame(); }
    CGameState* _State() { return m_Scene.GetGameState(); }
    CSoundManagerBase* _Sound() const { return m_Scene.GetStorySound(); }
    std::int32_t _Value(int n) {
        CGameState* state = _State();
        return state ? state->GetValue(n) : 0;
    }
    void _SetValue(int n, std::int32_t value) {
        if (CGameState* state = _State()) state->SetValue(n, value);
    }
    void _SetText(int slot, std::string_view text) {
        if (CGameState* state = _State()) state->SetText(slot, text);
    }
    std::int32_t _Option(int n) const {
        CGameApp* game = _Game();
        return game && game->GetSystemConfig() ? game->GetSystemConfig()->GetSaved(n) : CSystemConfig::GetDefault(n);
    }
    bool _EffectsOn() const { return _Option(CSystemConfig::kScreenEffects) != 0; }
    void _MarkViewed(std::string_view path) {
        if (CGameApp* game = _Game(); game && !path.empty()) game->MarkViewed(path);
    }
    // The main loop's frame rate.
    int _Fps() const {
        CGameApp* game = _Game();
        const CFrameLimiter* limiter = game ? game->GetFrameLimiter() : nullptr;
        return limiter ? static_cast<int>(limiter->GetFps()) : CGameApp::kFramesPerSecond;
    }
    // Frames of ms milliseconds at the loop's rate (0 for none or less).
    int _Frames(std::int32_t ms) const { return Scale(_Fps(), ms, 1000, 0, INT32_MAX); }

    CAdvScene& m_Scene;
};
