// GDI text: fonts by face name and size, text output and measurement over
// Shift-JIS. Faces are found through fontconfig ("ＭＳ ゴシック" is IPAGothic,
// "ＭＳ Ｐゴシック" IPAPGothic; other names get the closest face that covers
// Japanese) and drawn by FreeType without anti-aliasing. A font of height h has
// ascent + descent = h; text is drawn with its top at y and its baseline at
// y + ascent, one character per double-byte pair, clipped to the device
// context's pixels. Fixed-pitch faces advance by whole half-width cells.
#pragma once

#include "platform/gdi.h"
#include "platform/wintypes.h"

// CreateFontA arguments.
inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;
inline constexpr DWORD ANSI_CHARSET = 0;
inline constexpr DWORD DEFAULT_CHARSET = 1;
inline constexpr DWORD SHIFTJIS_CHARSET = 128;
inline constexpr DWORD OUT_DEFAULT_PRECIS = 0;
inline constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
inline constexpr DWORD DEFAULT_QUALITY = 0;
inline constexpr DWORD NONANTIALIASED_QUALITY = 3;
inline constexpr DWORD DEFAULT_PITCH = 0;
inline constexpr DWORD FIXED_PITCH = 1;
inline constexpr DWORD VARIABLE_PITCH = 2;
inline constexpr DWORD FF_DONTCARE = 0x00;
inline constexpr DWORD FF_MODERN = 0x30;

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

struct TEXTMETRICA {
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
    BYTE tmPitchAndFamily = 0;  // bit 0 set for a variable-pitch face, as GDI reports it
    BYTE tmCharSet = 0;
};

// A font: height > 0 is the cell height, < 0 the em height, 0 a default of 16;
// width is the average (half-width) character width, 0 for the face's own;
// weight 600 and above is bold (synthesised); italic is slanted. Underline,
// strike-out, escapement, orientation, precision and quality are accepted and
// not drawn (output is always monochrome). The face name is Shift-JIS and read
// up to 127 bytes. Null when no face can be had or a size is above 2048 pixels.
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, const char* face);

// A device context for measuring text (window null: the screen); it draws
// nothing. Give it back with ReleaseDC.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

// The previous value; 0 (CLR_INVALID for colours) for a null context or a bad mode.
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Draws length bytes of Shift-JIS text with the selected font, in the text
// colour, on a background box of the cell (OPAQUE) or none (TRANSPARENT).
// FALSE for a null context, a negative length or a font that cannot draw; TRUE
// when the text was laid out, whether or not any pixel fell inside the target.
BOOL TextOutA(HDC dc, int x, int y, const char* text, int length);
// The sum of the characters' advances and the cell height.
BOOL GetTextExtentPoint32A(HDC dc, const char* text, int length, SIZE* size);
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
