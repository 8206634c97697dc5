/*
 * Lays a Shift-JIS string out into one text layer per character and reveals the characters over
 * successive updates. SetText discards the old layers and walks the bytes, breaking lines on "/n"
 * or a full line. Each character is placed after the previous one using that character's rendered
 * size, and overrides queued before the call are applied per character. Update shows the next
 * hidden layer whenever the counter reaches the typing interval, then steps every layer. Layer
 * dirty rectangles enter the window's region eagerly through _MarkLayers or lazily once per frame
 * through _Collect, and Draw clears both.
 */
#include "graphics/text_window.h"

#include <algorithm>
#include <cstring>

#include "graphics/text_layer.h"
#include "platform/encoding.h"
#include "platform/font.h"

namespace {

const std::string& DefaultFace() {
    // A function-local static, so the conversion runs once, on first use.
    static const std::string face = Utf8ToSjis("ＭＳ ゴシック");
    return face;
}

}  // namespace

std::unique_ptr<CTextLayer> CTextWindow::CreateCharLayer(int kind) {
    switch (kind) {
        case kEffectFade:
            return std::make_unique<CFadeTextLayer>();
        case kEffectZoom:
            return std::make_unique<CZoomTextLayer>();
        case kEffectGrow:
            return std::make_unique<CGrowTextLayer>();
        case kEffectZoomFade:
            return std::make_unique<CZoomFadeTextLayer>();
        case kEffectGrowFade:
            return std::make_unique<CGrowFadeTextLayer>();
        default:
            // Unknown kinds (a script may carry any number) reveal plainly.
            return std::make_unique<CPlainTextLayer>();
    }
}

CTextWindow::CTextWindow() {
    // Cell height 28 with width and weight 0, fixed pitch, in the default face.
    m_Font.Create(28, 0, 0, false, false, false, FIXED_PITCH, DefaultFace().c_str());
}

CTextWindow::~CTextWindow() { _DeleteLayers(); }

CTextLayer* CTextWindow::GetLayer(int index) const {
    // An index outside the layers returns nullptr.
    if (index < 0 || index >= static_cast<int>(m_Layers.size())) return nullptr;
    return m_Layers[static_cast<std::size_t>(index)].get();
}

void CTextWindow::_DeleteLayers() { m_Layers.clear(); }

void CTextWindow::_MarkLayers() {
    // Copies the rectangles without clearing the layer's region; a layer keeps reporting them
    // until it is drawn.
    for (auto& layer : m_Layers) {
        const int count = layer->GetDirtyRectCount();
        for (int i = 0; i < count; ++i) {
            RECT r;
            layer->GetDirtyRect(r, i);
            m_Region.Add(r.left, r.top, r.right, r.bottom);
        }
    }
}

void CTextWindow::_Collect() {
    // The flag is set before marking and reset when nothing was gathered, so a later call can try
    // again; otherwise it holds until Draw.
    if (m_Collected) return;
    m_Collected = 1;
    _MarkLayers();
    if (m_Region.GetCount() == 0) m_Collected = 0;
}

int CTextWindow::GetDirtyRectCount() {
    _Collect();
    return m_Region.GetCount();
}

void CTextWindow::GetDirtyRect(RECT& rect, int index) {
    _Collect();
    if (!m_Region.GetRect(&rect, index)) rect = RECT{};
}

void CTextWindow::Update() {
    if (m_Layers.empty()) return;
    const int count = static_cast<int>(m_Layers.size());
    // A counter of -1 stops the reveal. With an interval of 3 the counter goes 0 (a character is
    // shown, counter 1), then 2, then 3, which wraps to 0, so one character appears every 3
    // updates.
    if (m_Typing && m_Counter != -1) {
        if (m_Counter == 0) {
            if (m_NextIndex < count) m_Layers[static_cast<std::size_t>(m_NextIndex++)]->Show();
            m_Counter = m_NextIndex < count ? 1 : -1;
        } else if (m_Counter > 0) {
            ++m_Counter;
        }
        // At or past the interval (an interval of 0 or 1 starts one character per update).
        if (m_Counter >= m_TypingInterval) m_Counter = 0;
    }
    // Layers step after the reveal, so a character shown this update also starts its effect now.
    for (auto& layer : m_Layers) layer->Update();
}

void CTextWindow::Draw(CSurfaceBase* target, int left, int top, int right, int bottom) {
    for (auto& layer : m_Layers) layer->Draw(target, left, top, right, bottom);
    // The region and flag are reset together so the next frame collects afresh.
    m_Region.Clear();
    m_Collected = 0;
}

void CTextWindow::DrawAll(CSurfaceBase* target) {
    for (auto& layer : m_Layers) layer->DrawAll(target);
}

void CTextWindow::SetClipRect(int left, int top, int right, int bottom) {
    // Marked before the change so the old rectangles are kept; each layer then marks its old and
    // new clip areas.
    _MarkLayers();
    m_ClipRect = RECT{left, top, right, bottom};
    for (auto& layer : m_Layers) layer->SetClipRect(left, top, right, bottom);
}

void CTextWindow::SetPosition(int x, int y) {
    // Layers move by the window's delta, which keeps the layout; marking afterwards picks up the
    // old and new areas the layers invalidated.
    const int dx = x - m_Left;
    const int dy = y - m_Top;
    for (auto& layer : m_Layers) {
        int lx = 0, ly = 0;
        layer->GetPosition(lx, ly);
        layer->SetPosition(lx + dx, ly + dy);
    }
    _MarkLayers();
    m_Left = x;
    m_Top = y;
}

void CTextWindow::GetPosition(int& x, int& y) {
    x = m_Left;
    y = m_Top;
}

void CTextWindow::SetFont(const char* face, int height, int width, int weight, bool shadow) {
    _MarkLayers();
    // Layers point at this font, so existing characters take the new face only when they render
    // again; the shadow setting applies to layers made later.
    m_Font.Create(height, width, weight, false, false, false, FIXED_PITCH, face);
    m_Shadow = shadow;
}

void CTextWindow::SetLineSpacing(int pixels) {
    _MarkLayers();
    m_LineSpacing = pixels;
}

void CTextWindow::SetColor(COLORREF color) {
    // Recolours the existing characters and becomes the default for later ones.
    for (auto& layer : m_Layers) layer->SetTextColor(color);
    _MarkLayers();
    m_TextColor = color;
}

void CTextWindow::SetLineWidth(int characters) {
    _MarkLayers();
    m_LineWidth = characters;
}

void CTextWindow::SetWidth2(int n) {
    _MarkLayers();
    m_Width2 = n;
}

void CTextWindow::SetEffectKind(int kind) {
    // Like the other window settings here, this only affects layers created by the next SetText.
    _MarkLayers();
    m_EffectKind = kind;
}

void CTextWindow::SetTransparent(bool on) {
    _MarkLayers();
    m_Transparent = on;
}

void CTextWindow::SetBackColor(COLORREF color) {
    _MarkLayers();
    m_BackColor = color;
}

void CTextWindow::SetCharColor(int line, int index, COLORREF color) { SetCharStyle(line, index, m_EffectKind, color); }

void CTextWindow::SetCharStyle(int line, int index, int kind, COLORREF color) {
    // Both flags are set, so this override replaces both kind and colour, and SetCharColor keeps
    // the current effect kind.
    Override o;
    o.hasKind = 1;
    o.hasColor = 1;
    o.kind = kind;
    o.color = color;
    o.line = line;
    o.index = index;
    m_Overrides.push_back(o);
}

CTextLayer* CTextWindow::_AddCharLayer(const char* bytes, int length, int x, int y, int kind, COLORREF color) {
    // Holds up to a two-byte character plus NUL; SetText passes a length of 1 or 2.
    char buffer[3] = {};
    std::memcpy(buffer, bytes, static_cast<std::size_t>(length));
    std::unique_ptr<CTextLayer> layer = CreateCharLayer(kind);
    // The font is set before the text because SetText renders at once.
    layer->SetFont(&m_Font);
    layer->SetTextColor(color);
    layer->SetShadow(m_Shadow);
    layer->SetEffectDuration(m_EffectDuration);
    layer->SetPosition(x, y);
    layer->SetText(buffer);
    layer->SetClipRect(m_ClipRect.left, m_ClipRect.top, m_ClipRect.right, m_ClipRect.bottom);
    layer->SetTransparent(m_Transparent);
    layer->SetBackColor(m_BackColor);
    layer->SetOuterAlpha(m_Alpha);
    m_Layers.push_back(std::move(layer));
    // The vector owns the layer; the raw pointer lets SetText place the next character after it.
    return m_Layers.back().get();
}

void CTextWindow::SetText(const char* text) {
    // Marked before hiding so current rectangles are kept; HideAll then invalidates every layer.
    _MarkLayers();
    HideAll();
    // What the hidden layers covered is drawn again after they are gone.
    _MarkLayers();
    m_LineLengths.clear();
    _DeleteLayers();
    std::vector<Override> overrides;
    overrides.swap(m_Overrides);  // they style this text only
    if (m_LineWidth <= 0 || !text) return;

    // Columns are counted in bytes; a line width of 28 gives 56.
    const long long columns = 2LL * m_LineWidth;
    int c = 0;  // column in bytes
    int k = 0;  // character index in the line
    int n = 0;  // line number
    CTextLayer* previous = nullptr;
    const char* p = text;
    while (*p != '\0') {
        if (p[0] == '/' && p[1] == 'n') {
            m_LineLengths.push_back(k);
            c = 0;
            k = 0;
            ++n;
            p += 2;
            continue;
        }
        // With 56 columns a character starts only at columns 0 to 54, so a two-byte character at
        // 54 fills 54 and 55; p does not advance, so the same character is placed again on the new
        // line.
        if (c + 1 >= columns) {
            // The line is full: the same character starts the next one.
            m_LineLengths.push_back(k);
            c = 0;
            k = 0;
            ++n;
            continue;
        }
        const bool lead = IsShiftJisLeadByte(static_cast<unsigned char>(*p));
        if (lead && p[1] == '\0') break;  // a lead byte without its second byte
        const int length = lead ? 2 : 1;

        int kind = m_EffectKind;
        COLORREF color = m_TextColor;
        // The first override that matches the line and index wins.
        for (const Override& o : overrides) {
            if (o.line != n || o.index != k) continue;
            if (o.hasKind) kind = o.kind;
            if (o.hasColor) color = o.color;
            break;
        }

        int x = m_Left;
        int y = m_Top;
        if (previous) {
            int px = 0, py = 0, pw = 0, ph = 0;
            previous->GetPosition(px, py);
            previous->GetSize(pw, ph);
            if (c > 0) x = px + pw;
            y = m_Top + (m_LineSpacing + ph) * n;
        } else if (n > 0) {
            // Line breaks before the first character still move it down.
            char buffer[3] = {p[0], lead ? p[1] : '\0', '\0'};
            int w = 0, h = 0;
            // If the extent cannot be measured, the character stays on the top line.
            if (m_Font.GetTextExtent(buffer, w, h)) y = m_Top + (m_LineSpacing + h) * n;
        }
        previous = _AddCharLayer(p, length, x, y, kind, color);
        // c advances by bytes and k by characters.
        c += length;
        ++k;
        p += length;
    }
}

void CTextWindow::StartTyping() {
    m_Typing = 1;
    m_NextIndex = 0;
    m_Counter = 0;
}

void CTextWindow::FadeOutAll(int frames) {
    for (auto& layer : m_Layers) layer->FadeOut(frames);
    // Clearing the flag stops further reveals; layers not yet shown receive the fade as well.
    m_Typing = 0;
}

void CTextWindow::SetAlpha(int alpha) {
    // Laid over each character's own opacity, which its effect or fade keeps
    // changing; characters laid out later take it too.
    m_Alpha = std::clamp(alpha, 0, 256);
    for (auto& layer : m_Layers) layer->SetOuterAlpha(m_Alpha);
    _MarkLayers();
}

void CTextWindow::HideAll() {
    // Marked before hiding so the rectangles of the visible characters are kept.
    _MarkLayers();
    for (auto& layer : m_Layers) layer->Hide();
    m_Typing = 0;
}

void CTextWindow::ShowAllNow() {
    for (auto& layer : m_Layers) layer->ShowNow();
    // A counter of -1 stops the reveal while m_Typing stays set, so IsBusy keeps reporting running
    // effects.
    m_Counter = -1;
}

bool CTextWindow::IsBusy() {
    // Returns false whenever typing has stopped, even while effects are still running.
    if (m_Layers.empty() || !m_Typing) return false;
    for (auto& layer : m_Layers) {
        if (!layer->IsShown() || layer->IsEffectRunning()) return true;
    }
    return false;
}

bool CTextWindow::GetTextExtent(const char* text, int& width, int& height) {
    return m_Font.GetTextExtent(text, width, height);
}
