// A one-line Japanese text field drawn with text windows: the committed text,
// the composition shown at the insertion point on a white ground, and a
// blinking caret. Text comes only from the input method (its results are
// inserted at the cursor); Backspace, Delete and the arrow keys edit whole
// characters. The text is Shift-JIS, at most twice the maximum length in
// bytes. The caret blinks 21 updates on and 20 off. The box receives the
// application's window messages while it lives.
#pragma once

#include <string>

#include "engine/message_handler.h"
#include "graphics/display_part.h"
#include "graphics/frame_widget.h"
#include "graphics/text_window.h"
#include "graphics/widget.h"
#include "platform/wintypes.h"

class CTextInputBox : public CDisplayPart, public CMessageHandler {
public:
    // Opens (lParam 1) or closes (0) the input method of the window it is sent to.
    static constexpr UINT kImeOpenMessage = WM_USER + 2;
    static constexpr int kCaretWidth = 3;

    // Registers with the calling thread's application.
    CTextInputBox();
    ~CTextInputBox() override;
    CTextInputBox(const CTextInputBox&) = delete;
    CTextInputBox& operator=(const CTextInputBox&) = delete;

    void Update() override;
    void Draw(CSurfaceBase* target, int left, int top, int right, int bottom) override;
    void DrawAll(CSurfaceBase* target) override;
    int GetDirtyRectCount() override;
    void GetDirtyRect(RECT& rect, int index) override;
    void SetClipRect(int left, int top, int right, int bottom) override;
    void SetPosition(int x, int y) override;
    void SetAlpha(int alpha) override;
    void GetClipRect(RECT& rect) override;
    void GetPosition(int& x, int& y) override;
    int GetAlpha() override { return 0; }

    virtual void SetFont(const char* face, int height, int width, int weight, bool shadow);
    virtual void SetLineSpacing(int pixels);
    virtual void SetColor(COLORREF color);
    virtual void SetCompositionColor(COLORREF color);
    virtual void SetCaretColor(COLORREF color);
    // Full-width characters; the text holds at most twice as many bytes.
    virtual void SetMaxLength(int characters);
    virtual void SetWidth2(int n);
    virtual void SetCompositionBackColor(COLORREF color);
    virtual std::string GetText() { return m_Text; }
    virtual bool IsActive() { return m_Active; }
    virtual bool IsComposing() { return m_Composing; }
    // Shows the text at once; the cursor stays, kept inside the text.
    virtual void SetText(const char* text);
    // Starts input: the cursor goes to the end, the caret blinks, and the input
    // method is asked (by a posted message) to open.
    virtual void Activate();
    virtual void Deactivate();

    // 1 for a message the box handled, else 0. Only kImeOpenMessage is handled while inactive.
    LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    int GetCursor() const { return m_Cursor; }
    int GetCompositionCursor() const { return m_CompositionCursor; }
    const std::string& GetComposition() const { return m_Composition; }
    int GetMaxLength() const { return m_MaxLength; }
    CTextWindow& GetTextWindow() { return m_TextWindow; }
    CTextWindow& GetCompositionWindow() { return m_CompositionWindow; }
    CFrameWidget& GetCaret() { return m_Caret; }
    bool IsCaretShown() { return m_Caret.GetAlpha() > 0; }
    // Whether byte i of the text belongs to a double-byte character.
    bool IsDoubleByteAt(int i) const;
    // Bytes of the character that ends just before a byte offset: 2 when the byte
    // before it completes a double-byte character, else 1 (a single-byte
    // character, or a lead byte whose second byte is missing at the text's end).
    int CharBytesBefore(int cursor) const;

private:
    void _ShowText(CTextWindow& window, const std::string& text);
    void _PlaceCaret();
    void _PlaceComposition();
    void _ShowCaret();
    bool _OnKeyDown(HWND hwnd, WPARAM key);
    void _OnEndComposition(HWND hwnd);

    CWidget m_Widget;
    CTextWindow m_TextWindow;
    CTextWindow m_CompositionWindow;
    CFrameWidget m_Caret;
    std::string m_Text;
    std::string m_Composition;
    bool m_Active = false;
    bool m_Composing = false;
    bool m_CaretBlinking = false;
    COLORREF m_CaretColor = 0;
    int m_BlinkCounter = 0;
    int m_Cursor = 0;
    int m_CompositionCursor = 0;
    int m_HalfWidth = 0;
    int m_HalfHeight = 0;
    int m_FullWidth = 0;
    int m_FullHeight = 0;
    int m_MaxLength = 0;
};
