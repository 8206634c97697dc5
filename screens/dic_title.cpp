#include "screens/dic_title.h"

#include "graphics/text_layer.h"
#include "platform/encoding.h"

void CDicTitle::Setup(const std::string& text, int fontHeight, const RECT& clip) {
    static const std::string face = Utf8ToSjis("ＭＳ ゴシック");
    static const std::string fullWidth = Utf8ToSjis("あ");
    SetFont(face.c_str(), fontHeight, 0, 0, true);
    SetLineSpacing(28 - fontHeight);
    SetEffectKind(kEffectPlain);
    // One line for the whole title.
    SetLineWidth(static_cast<int>(text.size() / 2 + 2));
    SetClipRect(clip.left, clip.top, clip.right, clip.bottom);
    m_Color = kWhite;
    SetColor(m_Color);
    SetText(text.c_str());
    ShowAllNow();
    int width = 0, height = 0;
    if (!GetTextExtent(fullWidth.c_str(), width, height)) width = height = 0;
    m_HitWidth = static_cast<int>(text.size() / 2) * width;
    m_HitHeight = height;
}

void CDicTitle::Recolor(COLORREF color) {
    if (color == m_Color) return;
    m_Color = color;
    SetColor(color);
    for (int i = 0; i < GetLayerCount(); ++i)
        if (CTextLayer* layer = GetLayer(i)) layer->SetTextColor(color);
}

bool CDicTitle::IsUnder(int x, int y) {
    int left = 0, top = 0;
    GetPosition(left, top);
    return x > left && x < left + m_HitWidth && y > top && y < top + m_HitHeight;
}
