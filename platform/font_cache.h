// The font engine behind the GDI text calls (private to platform/): faces found
// through fontconfig, loaded once with FreeType and shared; sized instances
// shared between the fonts that ask for the same size; glyphs rendered in
// monochrome and kept per instance.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;
struct FT_SizeRec_;

// What CreateFontA asks for.
struct FontRequest {
    int height = 0;  // > 0: cell height (ascent + descent); < 0: em height; 0: default
    int width = 0;   // average character width; 0: natural
    int weight = 0;  // 0 and below 600 regular, 600 and above bold
    bool italic = false;
    std::string face;  // Shift-JIS, as the caller named it
};

// One glyph in monochrome: rows of bits, most significant bit first.
struct FontGlyph {
    int advance = 0;  // pixels to the next character
    int left = 0;     // from the pen to the bitmap's left column
    int top = 0;      // from the baseline up to the bitmap's top row
    int width = 0;
    int rows = 0;
    int pitch = 0;  // bytes per row
    std::vector<std::uint8_t> bits;
};

// A face at one size.
class CFontInstance {
public:
    CFontInstance() = default;
    ~CFontInstance();
    CFontInstance(const CFontInstance&) = delete;
    CFontInstance& operator=(const CFontInstance&) = delete;

    int GetAscent() const { return m_Ascent; }
    int GetDescent() const { return m_Descent; }
    int GetHeight() const { return m_Ascent + m_Descent; }
    // The advance of a half-width character (the face's average width).
    int GetAverageWidth() const { return m_AverageWidth; }
    int GetMaxWidth() const { return m_AverageWidth * 2; }
    int GetWeight() const { return m_Bold ? 700 : 400; }
    bool IsItalic() const { return m_Italic; }
    bool IsFixedPitch() const { return m_FixedPitch; }
    const std::string& GetFile() const { return m_File; }

    // The glyph of a code point (the face's missing-glyph shape when it has none);
    // null only when FreeType fails. Valid until the next call on any instance.
    const FontGlyph* GetGlyph(char32_t code);

private:
    friend class CFontCache;
    const FontGlyph* _Render(char32_t code);

    FT_FaceRec_* m_Face = nullptr;  // shared, owned by the cache
    FT_SizeRec_* m_Size = nullptr;  // owned
    std::string m_File;
    int m_XPixels = 0;
    int m_YPixels = 0;
    int m_Ascent = 0;
    int m_Descent = 0;
    int m_AverageWidth = 0;
    int m_HalfUnits = 0;  // font units of one half-width cell (fixed pitch)
    bool m_Bold = false;
    bool m_Italic = false;
    bool m_FixedPitch = false;
    std::unordered_map<char32_t, FontGlyph> m_Glyphs;
};

class CFontCache {
public:
    // Largest height or width in pixels a font may ask for.
    static constexpr int kMaxPixels = 2048;

    static CFontCache& Get();

    // The sized face for a request; null when no face can be found or sized.
    std::shared_ptr<CFontInstance> Open(const FontRequest& request);
    // The engine's lock: FreeType objects are used under it.
    std::recursive_mutex& GetLock() { return m_Lock; }

    // The fontconfig family a face name maps to ("ＭＳ ゴシック" -> "IPAGothic"),
    // or the name itself in UTF-8.
    static std::string MapFaceName(const std::string& sjisFace);

private:
    CFontCache();
    ~CFontCache();
    struct FaceFile {
        std::string path;
        int index = 0;
    };
    bool _Find(const std::string& sjisFace, FaceFile& out);
    FT_FaceRec_* _Load(const FaceFile& file);

    std::recursive_mutex m_Lock;
    void* m_Library = nullptr;  // FT_Library
    std::unordered_map<std::string, FaceFile> m_FaceFiles;  // by Shift-JIS face name
    std::unordered_map<std::string, FT_FaceRec_*> m_Faces;  // by path and index
    // Sized instances by file, size and style; kept while a font uses them and
    // for a while after, so that fonts made and deleted in turn share them.
    std::unordered_map<std::string, std::shared_ptr<CFontInstance>> m_Instances;
};
