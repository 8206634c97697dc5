// Picture commands: backgrounds, scene, character and event pictures, placed
// layers, the in-scene effect that shows what they set, the decoration and
// pictures with a movie.
#include <memory>

#include "game/adv_handler_base.h"
#include "game/adv_handler_groups.h"

namespace {

constexpr int kValueShown = 6;     // a character or event picture stands shown
constexpr int kValuePose = 9;      // the last pose number given
constexpr int kValuePlaced = 50;   // 50 + L: placed layer L shown; 60 + L, 70 + L its x and y
constexpr int kValueReplayA = 177;  // both set while the animation gallery replays
constexpr std::size_t kPlacedNameSize = 512;

// Codes 4: a background from "bg\" when "cfg\bg.txt" lists it, else from "cg\".
class CBackgroundHandler : public CAdvHandler {
public:
    using CAdvHandler::CAdvHandler;
    std::int32_t Execute(CAdvCommand& command) override {
        if (command.str[0].size() > kMaxName) return 2;
        bool fromCg = false;
        const std::string path = ResolveBackgroundPath(command.str[0], fromCg);
        if (path.empty() || !m_Scene.GetPictureLayers().SetLayer(0, path)) return 2;
        _MarkViewed(path);
        _SetValue(CAdvScene::kValueBackground, 1);
        _SetValue(CAdvScene::kValueCgBackground, fromCg ? 1 : 0);
        _SetText(CAdvScene::kSlotBackground, path);
        return 2;
    }
};

// Codes 5, 44 (layer 0) and 7 (layer 1): clear the layer.
class CClearHandler : public CAdvHandler {
public:
    CClearHandler(CAdvScene& scene, int layer) : CAdvHandler(scene), m_Layer(layer) {}
    std::int32_t Execute(CAdvCommand&) override {
        m_Scene.GetPictureLayers().ClearLayer(m_Layer);
        _SetValue(m_Layer == 0 ? CAdvScene::kValueBackground : CAdvScene::kValueScenePicture, 0);
        return 2;
    }

private:
    int m_Layer;
};

// Code 6: a scene picture on layer 1; a scene listed with its own picture
// (slot 2 of its record) shows that one.
class CScenePictureHandler : public CAdvHandler {
public:
    using CAdvHandler::CAdvHandler;
    std::int32_t Execute(CAdvCommand& command) override {
        CAdvPictureLayers& layers = m_Scene.GetPictureLayers();
        SceneListMatch match;
        std::string name;
        if (command.str[0].size() <= kMaxName && m_Scene.GetScriptList().Find(command.str[0], match) &&
            match.record->used[2]) {
            name = match.record->names[2];
            if (!layers.SetLayer(1, name)) return 2;
            layers.SetLayerMode(1, 0);
            layers.SetLayerValue(1, 0);
            const int heroine = name.size() >= 5 && name[3] == 't' ? HeroineOf(name[4]) : -1;
            if (heroine >= 0) _SetValue(CAdvScene::kValueHeroine, heroine);
        } else {
            name = Path("sc\\", command.str[0], "bmp");
            if (name.empty() || !layers.SetLayer(1, name)) return 2;
        }
        _SetText(CAdvScene::kSlotCharacter, name);
        _SetValue(CAdvScene::kValueScenePicture, 1);
        return 2;
    }
};

// Code 8: s0 as written on placed layer p0 (0..9) at (p1, p2).
class CPlaceHandler : public CAdvHandler {
public:
    using CAdvHandler::CAdvHandler;
    std::int32_t Execute(CAdvCommand& command) override {
        const std::int32_t index = command.param[0];
        if (index < 0 || index >= CAdvPictureLayers::kPlacedLayers) return 2;
        const std::string& name = command.str[0];
        if (name.size() >= kPlacedNameSize) return 2;
        if (!m_Scene.GetPictureLayers().SetPlacedLayer(index, name, command.param[1], command.param[2])) return 2;
        _SetValue(kValuePlaced + index, 1);
        _SetValue(kValuePlaced + 10 + index, command.param[1]);
        _SetValue(kValuePlaced + 20 + index, command.param[2]);
        _SetText(CAdvScene::kSlotPlaced + index, name);
        return 2;
    }
};

// Code 9: remove placed layer p0, or all ten for p0 = 10.
class CRemoveHandler : public CAdvHandler {
public:
    using CAdvHandler::CAdvHandler;
    std::int32_t Execute(CAdvCommand& command) override {
        const std::int32_t index = command.param[0];
        constexpr int kAll = CAdvPictureLayers::kPlacedLayers;
        if (index < 0 || index > kAll) return 2;
        const int first = index == kAll ? 0 : index;
        const int last = index == kAll ? kAll - 1 : index;
        for (int i = first; i <= last; ++i) {
            m_Scene.GetPictureLayers().RemovePlacedLayer(i);
            _SetValue(kValuePlaced + i, 0);
        }
        return 2;
    }
};

// Code 11: shows what the picture commands set, with effect p0 over p1 ms;
// then shows the picture a preceding code 34 handed over in p10..p13.
class CEffectHandler : public CAdvHandler {
public:
    using CAdvHandler::CAdvHandler;
    std::int32_t Execute(CAdvCommand& command) override {
        CAdvPictureLayers& layers = m_Scene.GetPictureLayers();
        m_Scene.CloseMessage();
        // Without effects (or while skipping) the pictures are still shown,
        // at once: the set requests would otherwise wait for a later effect.
        if (!_EffectsOn() || m_Scene.IsSkipping()) layers.ApplyWithTransition(0, 0);
        else if (command.param[0] == 1) layers.ApplyWithTransition(0, 0);
        else layers.ApplyWithTransition(command.param[0], _Frames(command.param[1]));
        if (command.param[10] == 1) {
            const std::int32_t layer = command.param[13];
            if (layer >= 0 && layer < CAdvPictureLayers::kPictureLayers) {
                layers.SetLayerMode(layer, command.param[11] == 0 ? 2 : 1);
                layers.SetLayerValue(layer, command.param[12]);
            }
            for (int p = 10; p <= 13; ++p) command.param[p] = 0;
        }
        return 1;
    }
};

// Code 34: a character (from "sc\") or event picture (from "cg\") with a
// show mode; an effect command before the next message shows it, else it is
// shown at once here.
class CPoseHandler : public CAdvHandler {
public:
    // The command keeps whether its last picture was an event picture.
    static constexpr int kEventFlag = 15;

    using CAdvHandler::CAdvHandler;
    std::int32_t Execute(CAdvCommand& command) override {
        const std::string& name = command.str[0];
        if (name.size() > kMaxName) return 2;
        int event = command.param[kEventFlag] != 0 ? 1 : 0;
        if (name.size() > 2) {
            const bool folder = name.size() > 3 && (name.compare(0, 3, "cg\\") == 0 || name.compare(0, 3, "sc\\") == 0);
            const char letter = folder ? name[3] : name[0];
            if (letter == 'e') event = 1;
            else if (letter == 't') event = 0;
        }
        command.param[kEventFlag] = event;

        std::string path = Path(event ? "cg\\" : "sc\\", name, "txt");
        if (!event && path.size() >= 7) {
            char& pose = path[path.size() - 6];
            if (pose == '2' || pose == '3') pose = '1';
        }
        const int layer = event ? 0 : 1;
        m_Scene.CloseMessage();
        CAdvPictureLayers& layers = m_Scene.GetPictureLayers();
        if (path.empty() || !layers.SetLayer(layer, path)) return 2;
        _MarkViewed(path);
        const std::int32_t p0 = command.param[0];
        const std::int32_t p2 = command.param[2];
        if (p2 == 0) _SetValue(kValueShown, 1);
        _SetValue(kValuePose, p0);
        if (event) {
            _SetValue(CAdvScene::kValueCgBackground, 1);
            _SetValue(CAdvScene::kValueBackground, 1);
            _SetText(CAdvScene::kSlotBackground, path);
        } else {
            _SetValue(CAdvScene::kValueCgBackground, 0);
            _SetValue(CAdvScene::kValueScenePicture, 1);
            _SetText(CAdvScene::kSlotCharacter, path);
            const int heroine = path.size() >= 5 && path[3] == 't' ? HeroineOf(path[4]) : -1;
            if (heroine >= 0) _SetValue(CAdvScene::kValueHeroine, heroine);
        }

        // Look ahead along the script for the effect that will show it; the
        // walk is bounded by the program's size, so a cycle of links ends.
        const int count = m_Scene.GetAdvScript().GetCount();
        CAdvCommand* next = command.link[0];
        for (int steps = 0; next && steps < count; ++steps, next = next->link[0]) {
            if (next->code == 3) break;
            if (next->code == 11) {
                if (layers.IsTransitionRunning()) break;
                next->param[10] = 1;
                next->param[11] = p2;
                next->param[12] = p0;
                next->param[13] = layer;
                return 2;
            }
        }
        layers.ApplyWithTransition(0, 0);
        layers.SetLayerMode(layer, p2 == 0 ? 2 : 1);
        layers.SetLayerValue(layer, p0);
        return 1;
    }
};

// Code 35: animating pictures fade out.
class CFadePicturesHandler : public CAdvHandler {
public:
    using CAdvHandler::CAdvHandler;
    std::int32_t Execute(CAdvCommand&) override {
        m_Scene.CloseMessage();
        CAdvPictureLayers& layers = m_Scene.GetPictureLayers();
        for (int layer = 0; layer < CAdvPictureLayers::kPictureLayers; ++layer)
            if (layers.IsLayerAnimating(layer)) layers.SetLayerMode(layer, 3);
        _SetValue(kValueShown, 0);
        return 1;
    }
};

// Code 36: every picture layer takes pose p0.
class CPoseValueHandler : public CAdvHandler {
public:
    using CAdvHandler::CAdvHandler;
    std::int32_t Execute(CAdvCommand& command) override {
        m_Scene.CloseMessage();
        for (int layer = 0; layer < CAdvPictureLayers::kPictureLayers; ++layer)
            m_Scene.GetPictureLayers().SetLayerValue(layer, command.param[0]);
        _SetValue(kValuePose, command.param[0]);
        return 1;
    }
};

// Codes 41 and 42: the decoration on and off.
class CDecorationHandler : public CAdvHandler {
public:
    CDecorationHandler(CAdvScene& scene, bool on) : CAdvHandler(scene), m_On(on) {}
    std::int32_t Execute(CAdvCommand&) override {
        _SetValue(CAdvScene::kValueDecoration, m_On ? 1 : 0);
        if (!m_On) m_Scene.GetPictureLayers().DecorationOff();
        else if (_EffectsOn()) m_Scene.GetPictureLayers().DecorationOn();
        return 2;
    }

private:
    bool m_On;
};

// Code 43 (picture s1 with movie s0 on layer 0, p0 looping) and code 45 (an
// event picture s0 shown with its own transition).
class CEventPictureHandler : public CAdvHandler {
public:
    CEventPictureHandler(CAdvScene& scene, bool movie) : CAdvHandler(scene), m_Movie(movie) {}
    std::int32_t Execute(CAdvCommand& command) override {
        const std::string& name = command.str[m_Movie ? 1 : 0];
        const bool text = IsTextPicture(name);
        const std::string picture = Path("cg\\", name, text ? "txt" : "bmp");
        if (picture.empty()) return 2;
        CAdvPictureLayers& layers = m_Scene.GetPictureLayers();
        std::string shown = picture;
        if (m_Movie) {
            const std::string movie = Path("mov\\", command.str[0], "wmv");
            if (movie.empty()) return 2;
            shown += '@';
            shown += movie;
            if (command.param[0] != 0) shown += '%';
            if (!layers.SetLayer(0, shown)) return 2;
        } else if (!layers.SetEventPicture(picture)) {
            return 2;
        }
        _MarkViewed(picture);
        if (text) {
            layers.SetLayerMode(0, 2);
            layers.SetLayerValue(0, 0);
        }
        _SetValue(kValueShown, 1);
        _SetValue(CAdvScene::kValueBackground, 1);
        _SetValue(CAdvScene::kValueCgBackground, 0);
        _SetText(CAdvScene::kSlotBackground, shown);
        if (!m_Movie) {
            const bool replay = _Value(CAdvScene::kValueReplay) != 0 && _Value(kValueReplayA) != 0;
            if (replay || _Option(CSystemConfig::kMovies) != 0) layers.ApplyWithTransition(1, 1);
            else layers.ApplyWithTransition(2, 30);
        }
        return 2;
    }

private:
    bool m_Movie;
};

}  // namespace

void InstallPictureHandlers(CAdvHandlerSet& set, CAdvScene& scene) {
    set.SetHandler(4, std::make_unique<CBackgroundHandler>(scene));
    set.SetHandler(5, std::make_unique<CClearHandler>(scene, 0));
    set.SetHandler(6, std::make_unique<CScenePictureHandler>(scene));
    set.SetHandler(7, std::make_unique<CClearHandler>(scene, 1));
    set.SetHandler(8, std::make_unique<CPlaceHandler>(scene));
    set.SetHandler(9, std::make_unique<CRemoveHandler>(scene));
    set.SetHandler(11, std::make_unique<CEffectHandler>(scene));
    set.SetHandler(34, std::make_unique<CPoseHandler>(scene));
    set.SetHandler(35, std::make_unique<CFadePicturesHandler>(scene));
    set.SetHandler(36, std::make_unique<CPoseValueHandler>(scene));
    set.SetHandler(41, std::make_unique<CDecorationHandler>(scene, true));
    set.SetHandler(42, std::make_unique<CDecorationHandler>(scene, false));
    set.SetHandler(43, std::make_unique<CEventPictureHandler>(scene, true));
    set.SetHandler(44, std::make_unique<CClearHandler>(scene, 0));
    set.SetHandler(45, std::make_unique<CEventPictureHandler>(scene, false));
}
