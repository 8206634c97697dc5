// What the adventure scene shows behind its message window: four picture
// layers (0 the background or event picture, 1 to 3 centred pictures, layers
// 2 and 3 standing 120 pixels left and right of the centre), ten placed layers
// at script-given positions, an animated decoration and, on layer 0 only, a
// movie over a still picture. Requests to change a layer are recorded and
// applied together by ApplyWithTransition, which blends the old look into the
// new one through the part's own transition manager.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "game/adv_scene_part.h"
#include "game/parts/anime_object.h"
#include "graphics/color_fill_part.h"
#include "graphics/display_part.h"
#include "graphics/dshow_movie.h"
#include "graphics/frame_widget.h"
#include "graphics/transition_manager.h"
#include "graphics/widget.h"

class CAdvDecoration;

// The movie of picture layer 0, drawn over the picture below it.
class CAdvMovieLayer : public CDisplayPart, public CAdvScenePart {
public:
    CAdvMovieLayer() = default;
    ~CAdvMovieLayer() override;

    // The loop check: a looping movie at its end starts again.
    void Update() override;
    // The latest frame over the whole target, when movies are on (options
    // value 49 is 1) or an animation-gallery replay runs.
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override;
    void DrawAll(CSurfaceBase*) override {}
    int GetDirtyRectCount() override { return 1; }
    void GetDirtyRect(RECT& rect, int) override { rect = kScreenRect; }

    // Opens and runs the movie (or, failing that, the name less its last six
    // characters) and keeps the loop flag.
    void Open(const std::string& name, bool loop);
    bool IsLooping() const { return m_Loop; }
    CDShowMovie& GetMovie() { return m_Movie; }

private:
    CDShowMovie m_Movie;
    bool m_Loop = false;
};

class CAdvPictureLayers : public CDisplayPart, public CAdvScenePart {
public:
    static constexpr int kPictureLayers = 4;
    static constexpr int kPlacedLayers = 10;
    static constexpr int kNameSize = 260;  // a name of 259 bytes and its NUL
    enum Kind { kStill = 0, kAnimation = 1, kWithMovie = 2 };
    enum Request { kNone = 0, kSet = 1, kClear = 2, kEvent = 3 };

    CAdvPictureLayers();
    ~CAdvPictureLayers() override;
    CAdvPictureLayers(const CAdvPictureLayers&) = delete;
    CAdvPictureLayers& operator=(const CAdvPictureLayers&) = delete;

    void Update() override { m_Transition.Update(); }
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override;
    void DrawAll(CSurfaceBase* target) override { m_Transition.DrawAll(target); }
    int GetDirtyRectCount() override { return m_Transition.GetDirtyRectCount(); }
    void GetDirtyRect(RECT& rect, int index) override { m_Transition.GetDirtyRect(rect, index); }

    virtual void UpdateMovie() { m_Movie.Update(); }
    virtual void SetLayerMode(int layer, int mode);
    virtual void SetLayerValue(int layer, int value);
    virtual void ApplyWithTransition(int effect, int frames);
    virtual void DecorationOn();
    virtual void DecorationOff() { m_DecorationOn = false; }
    virtual bool IsTransitionRunning() { return m_Transition.IsRunning(); }
    virtual bool IsLayerAnimating(int layer);
    virtual bool HitTestLayer(int layer, int x, int y);
    virtual int GetLayerValue(int layer);

    // Requests, shown at the next ApplyWithTransition. A bad index, or a name
    // of kNameSize bytes or more, is refused (false) and changes nothing.
    virtual bool SetLayer(int layer, const std::string& name);
    virtual bool SetPlacedLayer(int index, const std::string& name, int x, int y);
    virtual bool ClearLayer(int layer);
    virtual bool RemovePlacedLayer(int index);
    bool SetEventPicture(const std::string& name);

    // The same at once (no transition, no rebuild of the drawing order).
    virtual void SetLayerNow(int layer, const std::string& name);
    virtual void SetPlacedLayerNow(int index, const std::string& name, int x, int y);
    virtual void ClearLayerNow(int layer);
    virtual void RemovePlacedLayerNow(int index);
    void SetEventPictureNow(const std::string& name);

    void ApplyPending();
    void RebuildDrawOrder();
    void Reset();

    // State for the scene and for tests.
    bool IsLayerUsed(int layer) const { return _PictureOk(layer) && m_Used[layer]; }
    int GetLayerKind(int layer) const { return _PictureOk(layer) ? m_Kind[layer] : 0; }
    int GetLayerMode(int layer) const { return _PictureOk(layer) ? m_Mode[layer] : 0; }
    int GetStoredValue(int layer) const { return _PictureOk(layer) ? m_Value[layer] : 0; }
    bool IsPlacedPresent(int index) const { return _PlacedOk(index) && m_Present[index]; }
    int GetPendingRequest(int layer) const { return _PictureOk(layer) ? m_Pending[layer] : 0; }
    const char* GetPendingName(int layer) const { return _PictureOk(layer) ? m_PendingName[layer].data() : ""; }
    bool IsDecorationOn() const { return m_DecorationOn; }
    CAdvDecoration* GetDecoration() const { return m_Decoration.get(); }
    CFrameWidget& GetFrame(int layer) { return m_Frames[layer & 3]; }
    CFrameWidget& GetPlacedFrame(int index) { return m_Placed[static_cast<unsigned>(index) % kPlacedLayers]; }
    CAnimeObject& GetAnime(int layer) { return m_Anime[layer & 3]; }
    CAdvMovieLayer& GetMovieLayer() { return m_Movie; }
    CWidget& GetLayerWidget() { return m_Layers; }
    CTransitionManager& GetTransition() { return m_Transition; }

private:
    static bool _PictureOk(int layer) { return layer >= 0 && layer < kPictureLayers; }
    static bool _PlacedOk(int index) { return index >= 0 && index < kPlacedLayers; }
    static bool _CopyName(std::array<char, kNameSize>& out, const std::string& name);
    static int _CentredX(int layer, int width);
    void _LoadStill(int layer, const std::string& name, int x);
    void _LoadAnimation(int layer, const std::string& name, bool centre);
    void _SetMovieForm(const std::string& name);
    void _DeleteDecoration();

    CWidget m_Layers;
    CTransitionManager m_Transition;
    std::unique_ptr<CAdvDecoration> m_Decoration;
    std::array<CFrameWidget, kPictureLayers> m_Frames;
    std::array<CFrameWidget, kPlacedLayers> m_Placed;
    std::array<CAnimeObject, kPictureLayers> m_Anime;
    CColorFillPart m_Backdrop;
    CAdvMovieLayer m_Movie;
    std::array<int, kPictureLayers> m_Kind{};
    std::array<bool, kPictureLayers> m_Used{};
    std::array<bool, kPlacedLayers> m_Present{};
    bool m_DecorationOn = false;
    bool m_DecorationWasOn = false;
    bool m_DecorationOverTransition = false;
    std::array<int, kPictureLayers> m_Mode{};
    std::array<int, kPictureLayers> m_Value{};
    std::array<int, kPictureLayers> m_Pending{};
    std::array<int, kPlacedLayers> m_PendingPlaced{};
    std::array<std::array<char, kNameSize>, kPictureLayers> m_PendingName{};
    std::array<std::array<char, kNameSize>, kPlacedLayers> m_PendingPlacedName{};
    std::array<POINT, kPlacedLayers> m_PendingPos{};
};
