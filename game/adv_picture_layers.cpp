/*
 * Implements the adventure picture layers and the movie of layer 0, plus the scene-part helpers
 * that read options and game state through the owner, host and game chain. Script requests only
 * fill the pending arrays, with names copied into fixed buffers. ApplyWithTransition then starts
 * the transition over m_Layers, carries out every request through the matching Now method and
 * rebuilds the child list of m_Layers. Mode and speed values are stored per layer, so they carry
 * over onto animations loaded later.
 */
#include "game/adv_picture_layers.h"

#include <cstring>

#include "engine/game_state.h"
#include "engine/utility.h"
#include "game/adv_decoration.h"
#include "game/adv_scene.h"
#include "game/game_app.h"
#include "game/system_config.h"

// ---- owner access ----

CGameApp* CAdvScenePart::_Game() const {
    // Any missing link (no owner or no host) yields nullptr, and both callers below fall back on a
    // default.
    CGameSceneHost* host = m_Owner ? m_Owner->GetHost() : nullptr;
    return host ? host->GetGame() : nullptr;
}

std::int32_t CAdvScenePart::_Option(int n) const {
    CGameApp* game = _Game();
    CSystemConfig* config = game ? game->GetSystemConfig() : nullptr;
    // Without a game or config, the static default for option n is used, so options still read
    // sensibly before the scene is attached.
    return config ? config->GetSaved(n) : CSystemConfig::GetDefault(n);
}

std::int32_t CAdvScenePart::_StateValue(int n) const {
    CGameApp* game = _Game();
    CGameState* state = game ? game->GetGameState() : nullptr;
    // Missing game state reads as 0, which makes the replay check in Draw false.
    return state ? state->GetValue(n) : 0;
}

// ---- movie layer ----

CAdvMovieLayer::~CAdvMovieLayer() {
    m_Movie.Stop();
    m_Movie.Close();
}

void CAdvMovieLayer::Open(const std::string& name, bool loop) {
    constexpr std::size_t kSuffix = 6;
    // If the full name fails to open and is longer than six characters, the name without its last
    // six is tried: a 10-character name retries with its first 4. Run is called whether or not
    // either open succeeded.
    if (!m_Movie.Open(name) && name.size() > kSuffix) m_Movie.Open(name.substr(0, name.size() - kSuffix));
    m_Movie.Run();
    m_Loop = loop;
}

void CAdvMovieLayer::Update() {
    // A looping movie restarts only when this is called (through UpdateMovie) and its position has
    // reached the duration.
    if (m_Loop && m_Movie.GetDuration() <= m_Movie.GetPosition()) m_Movie.SetPosition(0.0);
}

void CAdvMovieLayer::Draw(CSurfaceBase* target, int, int, int, int) {
    // Both state values must be nonzero; either one alone does not draw the movie.
    const bool replay = _StateValue(180) != 0 && _StateValue(177) != 0;
    if (_Option(CSystemConfig::kMovies) == 1 || replay) m_Movie.Draw(target);
}

// ---- picture layers ----

namespace {

// The extension of a name compared whole and case-sensitively.
std::string ExtensionOf(const std::string& name) {
    std::string base, ext;
    SplitFileName(base, ext, name);
    return ext;
}

bool IsMovieExtension(const std::string& ext) {
    // The "%" forms are listed because the loop mark stays on the extension, as in "x.wmv%".
    return ext == "wmv" || ext == "mpg" || ext == "wmv%" || ext == "mpg%";
}

// Shift_JIS lead-byte ranges: a byte here starts a two-byte character, whose second byte may equal
// '@'.
bool IsShiftJisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Drops a final "%", reporting whether there was one.
bool StripLoopMark(std::string& name) {
    if (name.empty() || name.back() != '%') return false;
    name.pop_back();
    return true;
}

}  // namespace

CAdvPictureLayers::CAdvPictureLayers() { Reset(); }

CAdvPictureLayers::~CAdvPictureLayers() {
    // The decoration leaves the child list before it is destroyed, so m_Layers is never left
    // holding a freed pointer.
    _DeleteDecoration();
    m_Layers.RemoveAllChildren();
}

void CAdvPictureLayers::Reset() {
    // Points the transition at m_Layers and drops every request and shown state, then rebuilds so
    // only the screen-sized colour-0 backdrop is drawn. With the decoration now off, the rebuild
    // also destroys any decoration object.
    m_Transition.SetContent(&m_Layers);
    m_Used.fill(false);
    m_Kind.fill(0);
    m_Present.fill(false);
    m_DecorationOn = m_DecorationWasOn = m_DecorationOverTransition = false;
    m_Mode.fill(0);
    m_Value.fill(0);
    m_Backdrop.SetRect(0, 0, kScreenWidth, kScreenHeight);
    m_Backdrop.SetColor(0);
    m_Pending.fill(kNone);
    m_PendingPlaced.fill(kNone);
    for (auto& name : m_PendingName) name.fill(0);
    for (auto& name : m_PendingPlacedName) name.fill(0);
    m_PendingPos.fill(POINT{});
    RebuildDrawOrder();
}

bool CAdvPictureLayers::_CopyName(std::array<char, kNameSize>& out, const std::string& name) {
    // Names come from scripts: one that does not fit with its NUL is refused
    // rather than cut, so no file of a shortened name is ever loaded.
    const std::size_t length = std::strlen(name.c_str());
    if (length >= kNameSize) return false;
    std::memcpy(out.data(), name.c_str(), length);
    out[length] = 0;
    return true;
}

bool CAdvPictureLayers::SetLayer(int layer, const std::string& name) {
    if (!_PictureOk(layer) || !_CopyName(m_PendingName[layer], name)) return false;
    // A later request on the same layer overwrites an earlier one; only the last is applied.
    m_Pending[layer] = kSet;
    return true;
}

bool CAdvPictureLayers::SetEventPicture(const std::string& name) {
    // Always targets layer 0, so no index check is needed.
    if (!_CopyName(m_PendingName[0], name)) return false;
    m_Pending[0] = kEvent;
    return true;
}

bool CAdvPictureLayers::ClearLayer(int layer) {
    if (!_PictureOk(layer)) return false;
    m_Pending[layer] = kClear;
    return true;
}

bool CAdvPictureLayers::SetPlacedLayer(int index, const std::string& name, int x, int y) {
    if (!_PlacedOk(index) || !_CopyName(m_PendingPlacedName[index], name)) return false;
    m_PendingPlaced[index] = kSet;
    m_PendingPos[index] = POINT{x, y};
    return true;
}

bool CAdvPictureLayers::RemovePlacedLayer(int index) {
    if (!_PlacedOk(index)) return false;
    m_PendingPlaced[index] = kClear;
    return true;
}

void CAdvPictureLayers::ApplyWithTransition(int effect, int frames) {
    // Read before RebuildDrawOrder overwrites m_DecorationWasOn. The decoration is then unlinked,
    // and the rebuild links it back only if it is still on.
    const bool wasOn = m_DecorationWasOn;
    if (m_DecorationOn && m_Decoration) m_Layers.RemoveChild(m_Decoration.get());
    // Effect 1 is "at once" as effect 0 is; numbers outside the table act as 0.
    if (effect == 1 || effect < 0 || effect >= kTransitionEffectCount) m_Transition.Start(0, 0);
    else m_Transition.Start(effect, frames);
    // Requests are carried out before the rebuild, because the rebuild reads m_Used, m_Kind and
    // m_Present.
    ApplyPending();
    RebuildDrawOrder();
    m_DecorationOverTransition = wasOn && m_DecorationOn;
}

void CAdvPictureLayers::ApplyPending() {
    for (int layer = 0; layer < kPictureLayers; ++layer) {
        // Built for every layer but only used by kSet and kEvent.
        const std::string name(m_PendingName[layer].data());
        switch (m_Pending[layer]) {
            case kSet: SetLayerNow(layer, name); break;
            case kClear: ClearLayerNow(layer); break;
            case kEvent: SetEventPictureNow(name); break;
            default: break;
        }
    }
    for (int index = 0; index < kPlacedLayers; ++index) {
        if (m_PendingPlaced[index] == kSet)
            SetPlacedLayerNow(index, m_PendingPlacedName[index].data(), m_PendingPos[index].x, m_PendingPos[index].y);
        else if (m_PendingPlaced[index] == kClear)
            RemovePlacedLayerNow(index);
    }
    // Clearing afterwards means each request is carried out once; a second Apply with nothing new
    // changes no layer.
    m_Pending.fill(kNone);
    m_PendingPlaced.fill(kNone);
}

int CAdvPictureLayers::_CentredX(int layer, int width) {
    // An arithmetic shift, as the picture may be wider than the screen.
    return ((kScreenWidth - width) >> 1) + (layer == 2 ? -120 : layer == 3 ? 120 : 0);
}

// Unloading the animation first keeps each layer showing either a still or an animation, never
// both.
void CAdvPictureLayers::_LoadStill(int layer, const std::string& name, int x) {
    m_Anime[layer].Unload();
    m_Frames[layer].LoadImage(name, false);
    m_Frames[layer].SetPosition(x, 0);
    m_Frames[layer].SetAlpha(256);
}

void CAdvPictureLayers::_LoadAnimation(int layer, const std::string& name, bool centre) {
    m_Frames[layer].ReleaseImage();
    CAnimeObject& anime = m_Anime[layer];
    anime.LoadDefinition(name);
    int x = 0;
    if (centre) {
        int width = 0, height = 0;
        anime.GetSize(width, height);
        x = _CentredX(layer, width);
    }
    anime.SetPosition(x, 0);
    anime.SetAlpha(256);
    // Mode and speed come from stored values, so ones set before the load take effect on it.
    anime.SetPlayMode(m_Mode[layer]);
    anime.SetSpeed(m_Value[layer]);
}

void CAdvPictureLayers::_SetMovieForm(const std::string& name) {
    // Split at the first single-byte "@"; a double-byte character is copied
    // whole, a lead byte at the very end ends the text, later "@" are dropped.
    std::string picture, movie;
    bool inMovie = false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        std::string& out = inMovie ? movie : picture;
        if (IsShiftJisLead(c)) {
            if (i + 1 >= name.size()) break;
            out += name[i];
            out += name[++i];
        } else if (c == '@') {
            inMovie = true;
        } else {
            out += name[i];
        }
    }
    // Both parts are always stripped, since StripLoopMark(picture) runs first in the "||".
    bool loop = StripLoopMark(movie);
    loop = StripLoopMark(picture) || loop;
    m_Kind[0] = kWithMovie;
    m_Frames[0].ReleaseImage();
    m_Anime[0].Unload();
    // The movie is opened before the picture. An animated picture here plays in mode 2, not the
    // stored m_Mode[0].
    m_Movie.Open(movie, loop);
    if (ExtensionOf(picture) == "txt") {
        m_Anime[0].LoadDefinition(picture);
        m_Anime[0].SetPosition(0, 0);
        m_Anime[0].SetAlpha(256);
        m_Anime[0].SetPlayMode(2);
        m_Anime[0].SetSpeed(m_Value[0]);
    } else {
        m_Frames[0].LoadImage(picture, false);
        m_Frames[0].SetPosition(0, 0);
        m_Frames[0].SetAlpha(256);
    }
}

void CAdvPictureLayers::SetLayerNow(int layer, const std::string& name) {
    if (!_PictureOk(layer)) return;
    const std::string ext = ExtensionOf(name);
    const bool animation = ext == "txt";
    // The layer counts as used even if loading fails; the drawing order only follows at the next
    // RebuildDrawOrder.
    m_Used[layer] = true;
    m_Kind[layer] = animation ? kAnimation : kStill;
    if (layer == 0) {
        // A movie-extension name takes the combined form, which sets the kind to kWithMovie over
        // the value just stored. Layer 0 is never centred.
        if (IsMovieExtension(ext)) _SetMovieForm(name);
        else if (animation) _LoadAnimation(0, name, false);
        else _LoadStill(0, name, 0);
        return;
    }
    if (animation) {
        _LoadAnimation(layer, name, true);
        return;
    }
    m_Anime[layer].Unload();
    CFrameWidget& frame = m_Frames[layer];
    frame.LoadImage(name, false);
    int width = 0, height = 0;
    frame.GetImageSize(width, height);
    frame.SetPosition(_CentredX(layer, width), 0);
    frame.SetAlpha(256);
}

void CAdvPictureLayers::SetEventPictureNow(const std::string& name) {
    const std::string ext = ExtensionOf(name);
    m_Used[0] = true;
    m_Kind[0] = kWithMovie;
    if (IsMovieExtension(ext)) _SetMovieForm(name);
    else if (ext == "txt") _LoadAnimation(0, name, false);
    else _LoadStill(0, name, 0);
    // Forced again after loading, so RebuildDrawOrder links animation, still and movie for every
    // event picture; the unloaded one draws nothing.
    m_Kind[0] = kWithMovie;
}

void CAdvPictureLayers::ClearLayerNow(int layer) {
    if (!_PictureOk(layer)) return;
    // The movie of layer 0 keeps running: it only leaves the drawing order.
    m_Used[layer] = false;
    m_Kind[layer] = kStill;
    m_Frames[layer].ReleaseImage();
    m_Anime[layer].Unload();
}

void CAdvPictureLayers::SetPlacedLayerNow(int index, const std::string& name, int x, int y) {
    if (!_PlacedOk(index)) return;
    m_Present[index] = true;
    m_Placed[index].LoadImage(name, false);
    m_Placed[index].SetPosition(x, y);
    m_Placed[index].SetAlpha(256);
}

void CAdvPictureLayers::RemovePlacedLayerNow(int index) {
    if (!_PlacedOk(index)) return;
    m_Present[index] = false;
    m_Placed[index].ReleaseImage();
}

void CAdvPictureLayers::RebuildDrawOrder() {
    // Back to front: layer 0 or the backdrop, placed 9 to 5, picture layers 1 to 3, placed 4 to 0,
    // then the decoration on top.
    m_Layers.RemoveAllChildren();
    if (!m_Used[0]) {
        m_Layers.AddChild(&m_Backdrop);
    } else if (m_Kind[0] == kWithMovie) {
        m_Layers.AddChild(&m_Anime[0]);
        m_Layers.AddChild(&m_Frames[0]);
        m_Layers.AddChild(&m_Movie);
    } else if (m_Kind[0] == kAnimation) {
        m_Layers.AddChild(&m_Anime[0]);
    } else {
        m_Layers.AddChild(&m_Frames[0]);
    }
    for (int i = 9; i >= 5; --i)
        if (m_Present[i]) m_Layers.AddChild(&m_Placed[i]);
    for (int layer = 1; layer < kPictureLayers; ++layer) {
        if (!m_Used[layer]) continue;
        if (m_Kind[layer] == kAnimation) m_Layers.AddChild(&m_Anime[layer]);
        else m_Layers.AddChild(&m_Frames[layer]);
    }
    for (int i = 4; i >= 0; --i)
        if (m_Present[i]) m_Layers.AddChild(&m_Placed[i]);
    if (m_DecorationOn) {
        if (m_Decoration) m_Layers.AddChild(m_Decoration.get());
    } else {
        // DecorationOff only clears the flag; the object is destroyed here, at the next rebuild.
        m_Decoration.reset();
    }
    // Kept so that the next ApplyWithTransition knows whether the decoration was showing before
    // it.
    m_DecorationWasOn = m_DecorationOn;
    m_Layers.InvalidateAll();
}

void CAdvPictureLayers::_DeleteDecoration() {
    if (!m_Decoration) return;
    m_Layers.RemoveChild(m_Decoration.get());
    m_Decoration.reset();
}

void CAdvPictureLayers::DecorationOn() {
    _DeleteDecoration();
    // The new decoration joins m_Layers only at the next RebuildDrawOrder.
    m_Decoration = std::make_unique<CAdvDecoration>();
    m_DecorationOn = true;
}

void CAdvPictureLayers::SetLayerMode(int layer, int mode) {
    if (!_PictureOk(layer)) return;
    // With picture animations off, 0 is both applied and stored, so later loads also get 0.
    if (_Option(CSystemConfig::kPictureAnimations) == 0) mode = 0;
    // A kWithMovie layer 0 may hold an animation, so it is treated as animated here;
    // IsLayerAnimating counts only kAnimation.
    const bool animated = layer == 0 ? (m_Kind[0] == kAnimation || m_Kind[0] == kWithMovie) : m_Kind[layer] == kAnimation;
    if (m_Used[layer] && animated) m_Anime[layer].SetPlayMode(mode);
    m_Mode[layer] = mode;
}

void CAdvPictureLayers::SetLayerValue(int layer, int value) {
    if (!_PictureOk(layer)) return;
    if (_Option(CSystemConfig::kPictureAnimations) == 0) value = 0;
    const bool animated = layer == 0 ? (m_Kind[0] == kAnimation || m_Kind[0] == kWithMovie) : m_Kind[layer] == kAnimation;
    if (m_Used[layer] && animated) m_Anime[layer].SetSpeed(value);
    m_Value[layer] = value;
}

bool CAdvPictureLayers::IsLayerAnimating(int layer) {
    return _PictureOk(layer) && m_Used[layer] && m_Kind[layer] == kAnimation && m_Anime[layer].IsPlaying();
}

bool CAdvPictureLayers::HitTestLayer(int layer, int x, int y) {
    return _PictureOk(layer) && m_Used[layer] && m_Kind[layer] == kAnimation && m_Anime[layer].HitTest(x, y);
}

int CAdvPictureLayers::GetLayerValue(int layer) {
    // An unused layer, or one not treated as animated, gives 0 rather than the stored value.
    if (!_PictureOk(layer) || !m_Used[layer]) return 0;
    const bool animated = layer == 0 ? (m_Kind[0] == kAnimation || m_Kind[0] == kWithMovie) : m_Kind[layer] == kAnimation;
    return animated ? m_Anime[layer].GetSpeed() : 0;
}

void CAdvPictureLayers::Draw(CSurfaceBase* target, int left, int top, int right, int bottom) {
    // While the decoration stays on across a transition, it is hidden from the blend and then
    // drawn whole on top. If the object is missing, nothing is drawn.
    if (m_Transition.IsRunning() && m_DecorationOverTransition) {
        if (!m_Decoration) return;
        m_Layers.HideChild(m_Decoration.get());
        m_Transition.Draw(target, left, top, right, bottom);
        m_Layers.ShowChild(m_Decoration.get());
        m_Decoration->Draw(target, left, top, right, bottom);
        return;
    }
    // In every other case the transition draws all the layers, including the decoration if it is
    // linked.
    m_Transition.Draw(target, left, top, right, bottom);
}
