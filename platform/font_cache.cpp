/*
 * Turns font requests into sized FreeType faces. A Shift-JIS face name goes through the alias
 * table and fontconfig to a font file, which is cached by name. Each file and face index is opened
 * once as an FT_Face. Each distinct size and style becomes a shared CFontInstance with its own
 * FT_Size and a glyph map filled on demand. Open runs under the cache's recursive lock; instances
 * share faces, so each one activates its own size before it renders.
 */
#include "platform/font_cache.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/encoding.h"

namespace {

// Face names the game's data uses, and the families that stand in for them.
struct FaceAlias {
    std::string_view name;  // UTF-8
    std::string_view family;
};
// MapFaceName compares the UTF-8 form of a name against these; any other name goes to fontconfig
// as the family unchanged.
constexpr FaceAlias kFaceAliases[] = {
    {"ＭＳ ゴシック", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"ＭＳ 明朝", "IPAMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},
};

// Glyphs kept per instance before the instance starts afresh.
constexpr std::size_t kMaxGlyphs = 4096;
// Sized instances kept when no font uses them.
constexpr std::size_t kMaxIdleInstances = 32;
// Face names remembered.
constexpr std::size_t kMaxFaceNames = 256;

// Rounds half up for non-negative values: RoundDiv(7, 2) is 4, RoundDiv(17600, 1000) is 18.
int RoundDiv(long long a, long long b) { return static_cast<int>((a + b / 2) / b); }

FT_Library Library(void* p) { return static_cast<FT_Library>(p); }

// A configuration of our own rather than the process default that GTK's text
// also uses, so that it can be freed at exit (fontconfig keeps memory that only
// destroying the configuration gives back).
class CFontConfig {
public:
    CFontConfig() : m_Config(FcInitLoadConfigAndFonts()) {}
    ~CFontConfig() {
        if (m_Config) FcConfigDestroy(m_Config);
    }
    CFontConfig(const CFontConfig&) = delete;
    CFontConfig& operator=(const CFontConfig&) = delete;
    FcConfig* Get() const { return m_Config; }

private:
    FcConfig* m_Config;
};

FcConfig* Config() {
    static CFontConfig config;
    return config.Get();
}

}  // namespace

CFontInstance::~CFontInstance() {
    if (m_Size) FT_Done_Size(m_Size);
}

const FontGlyph* CFontInstance::GetGlyph(char32_t code) {
    auto it = m_Glyphs.find(code);
    if (it != m_Glyphs.end()) return &it->second;
    // Reaching the limit drops every cached glyph, so callers use each returned glyph before
    // asking for the next.
    if (m_Glyphs.size() >= kMaxGlyphs) m_Glyphs.clear();
    return _Render(code);
}

const FontGlyph* CFontInstance::_Render(char32_t code) {
    // Several instances share one FT_Face, so this instance's size must be made active or the
    // glyph would load at another instance's size.
    if (FT_Activate_Size(m_Size)) return nullptr;
    // A code point the face lacks gives index 0, the face's missing-character glyph, rather than a
    // failure.
    FT_UInt index = FT_Get_Char_Index(m_Face, code);
    if (FT_Load_Glyph(m_Face, index, FT_LOAD_TARGET_MONO)) return nullptr;
    FT_GlyphSlot slot = m_Face->glyph;
    // Emboldening and slanting work on outlines only; a face's embedded bitmap strike is used as
    // it is.
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (m_Bold) FT_GlyphSlot_Embolden(slot);
        if (m_Italic) FT_GlyphSlot_Oblique(slot);
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO)) return nullptr;

    FontGlyph g;
    if (m_FixedPitch) {
        // Fixed-pitch faces advance by whole cells, so a full-width character is
        // always exactly two half-width ones.
        FT_Fixed units = 0;
        FT_Get_Advance(m_Face, index, FT_LOAD_NO_SCALE, &units);
        // E.g. half-width units 500, an ideograph of 1000 units and an average width of 8 pixels
        // give RoundDiv(1000, 500) * 8 = 16 pixels.
        g.advance = RoundDiv(units, m_HalfUnits) * m_AverageWidth;
    } else {
        // The advance is in 26.6 fixed point; adding 32 before the shift rounds, so 1000 (15.625
        // px) becomes 16.
        g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    }
    const FT_Bitmap& bm = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    if (bm.pixel_mode == FT_PIXEL_MODE_MONO && bm.buffer && bm.width > 0 && bm.rows > 0) {
        g.width = static_cast<int>(bm.width);
        g.rows = static_cast<int>(bm.rows);
        // Rows are packed tightly, e.g. 12 columns take 2 bytes, while the source rows may be
        // padded wider.
        g.pitch = (g.width + 7) / 8;
        g.bits.resize(static_cast<std::size_t>(g.pitch) * g.rows);
        int stride = bm.pitch < 0 ? -bm.pitch : bm.pitch;
        for (int r = 0; r < g.rows; ++r) {
            // A negative pitch stores the bottom row first.
            int memRow = bm.pitch < 0 ? g.rows - 1 - r : r;
            std::memcpy(&g.bits[static_cast<std::size_t>(r) * g.pitch],
                        bm.buffer + static_cast<std::size_t>(memRow) * stride, static_cast<std::size_t>(g.pitch));
        }
    }
    return &m_Glyphs.emplace(code, std::move(g)).first->second;
}

CFontCache& CFontCache::Get() {
    // Never destroyed: fonts may be deleted during static destruction.
    static CFontCache* cache = new CFontCache;
    return *cache;
}

CFontCache::CFontCache() {
    FT_Library library = nullptr;
    // On failure m_Library stays null and every later _Load returns null.
    if (!FT_Init_FreeType(&library)) m_Library = library;
}

CFontCache::~CFontCache() {
    // Instances go first because each frees its FT_Size, which belongs to a face that must still
    // exist.
    m_Instances.clear();
    for (auto& entry : m_Faces) FT_Done_Face(entry.second);
    if (m_Library) FT_Done_FreeType(Library(m_Library));
}

std::string CFontCache::MapFaceName(const std::string& sjisFace) {
    std::string utf8 = SjisToUtf8(sjisFace);
    for (const FaceAlias& alias : kFaceAliases) {
        if (utf8 == alias.name) return std::string(alias.family);
    }
    return utf8;
}

bool CFontCache::_Find(const std::string& sjisFace, FaceFile& out) {
    auto it = m_FaceFiles.find(sjisFace);
    if (it != m_FaceFiles.end()) {
        out = it->second;
        return true;
    }
    FcConfig* config = Config();
    if (!config) return false;
    std::string family = MapFaceName(sjisFace);
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    // An empty name adds no family, so the match rests on the language and scalability alone.
    if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Unknown names fall back to a face that covers Japanese.
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Configuration and default substitutions fill in the pattern as fontconfig requires before
    // FcFontMatch.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* file = nullptr;
    int index = 0;
    bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
    if (found) {
        out.path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        out.index = index;
    }
    FcPatternDestroy(match);
    if (!found) return false;
    // Only successful lookups are remembered; past the limit the whole name map starts afresh.
    if (m_FaceFiles.size() >= kMaxFaceNames) m_FaceFiles.clear();
    m_FaceFiles.emplace(sjisFace, out);
    return true;
}

FT_FaceRec_* CFontCache::_Load(const FaceFile& file) {
    // The face index is part of the key so that faces within one collection file stay apart.
    std::string key = file.path + "#" + std::to_string(file.index);
    auto it = m_Faces.find(key);
    if (it != m_Faces.end()) return it->second;
    FT_Face face = nullptr;
    if (!m_Library || FT_New_Face(Library(m_Library), file.path.c_str(), file.index, &face)) return nullptr;
    // Bitmap-only faces and a zero em size are refused because Open scales every metric by
    // units_per_EM.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    m_Faces.emplace(key, face);
    return face;
}

std::shared_ptr<CFontInstance> CFontCache::Open(const FontRequest& request) {
    // Sizes are checked before taking the lock so that absurd requests fail cheaply.
    if (request.height < -kMaxPixels || request.height > kMaxPixels) return nullptr;
    if (request.width < -kMaxPixels || request.width > kMaxPixels) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    FaceFile file;
    if (!_Find(request.face, file)) return nullptr;
    FT_Face face = _Load(file);
    if (!face) return nullptr;

    // Cell metrics as Windows measures them: the OS/2 "win" ascent and descent.
    const long long upem = face->units_per_EM;
    long long ascentUnits = face->ascender;
    long long descentUnits = -static_cast<long long>(face->descender);
    long long averageUnits = upem / 2;
    bool panoseMono = false;
    // FreeType marks a face without an OS/2 table by version 0xFFFF; the hhea ascender and
    // descender and half an em then stand.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            ascentUnits = os2->usWinAscent;
            descentUnits = os2->usWinDescent;
        }
        if (os2->xAvgCharWidth > 0) averageUnits = os2->xAvgCharWidth;
        panoseMono = os2->panose[0] == 2 && os2->panose[3] == 9;  // Latin text, monospaced
    }
    const long long cellUnits = ascentUnits + descentUnits;
    if (cellUnits <= 0 || averageUnits <= 0) return nullptr;

    // A positive height is the cell (ascent + descent), a negative one the em.
    int cell = request.height == 0 ? 16 : request.height;
    int em = 0;
    if (cell > 0) {
        // With 1000 units per em, win ascent 880 and descent 120, height 16 gives em 16 and ascent
        // RoundDiv(14080, 1000) = 14; height -16 with descent 220 gives cell RoundDiv(17600, 1100)
        // = 16.
        em = RoundDiv(cell * upem, cellUnits);
    } else {
        em = -cell;
        cell = RoundDiv(em * cellUnits, upem);
    }
    if (em < 1) em = 1;
    if (cell < 1) cell = 1;
    int ascent = RoundDiv(ascentUnits * cell, cellUnits);
    int width = request.width < 0 ? -request.width : request.width;
    // A requested width scales the horizontal pixel size: width 8 with average 500 of 1000 units
    // gives 16, and m_AverageWidth comes back to 8.
    int xPixels = width > 0 ? RoundDiv(width * upem, averageUnits) : em;
    if (xPixels < 1) xPixels = 1;
    if (xPixels > 4 * kMaxPixels) return nullptr;
    bool bold = request.weight >= 600;

    // The key holds the sizes after rounding, so requests that round alike share one instance and
    // its glyphs.
    std::string key = file.path + "#" + std::to_string(file.index) + ":" + std::to_string(xPixels) + "x" +
                      std::to_string(em) + ":" + std::to_string(ascent) + "/" + std::to_string(cell) +
                      (bold ? "b" : "") + (request.italic ? "i" : "");
    if (auto it = m_Instances.find(key); it != m_Instances.end()) return it->second;

    auto instance = std::make_shared<CFontInstance>();
    if (FT_New_Size(face, &instance->m_Size)) return nullptr;
    if (FT_Activate_Size(instance->m_Size) || FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(xPixels),
                                                                 static_cast<FT_UInt>(em))) {
        return nullptr;
    }
    instance->m_Face = face;
    instance->m_File = file.path;
    instance->m_XPixels = xPixels;
    instance->m_YPixels = em;
    instance->m_Ascent = ascent;
    instance->m_Descent = cell - ascent;
    instance->m_AverageWidth = RoundDiv(averageUnits * xPixels, upem);
    instance->m_HalfUnits = static_cast<int>(averageUnits);
    instance->m_FixedPitch = FT_IS_FIXED_WIDTH(face) || panoseMono;
    instance->m_Bold = bold;
    instance->m_Italic = request.italic;

    // Forget sized faces nobody uses once there are too many.
    if (m_Instances.size() >= kMaxIdleInstances) {
        for (auto it = m_Instances.begin(); it != m_Instances.end();) {
            // Only entries whose last owner is this map are dropped; instances that fonts still
            // hold stay, and the new one is added afterwards.
            it = it->second.use_count() == 1 ? m_Instances.erase(it) : std::next(it);
        }
    }
    m_Instances.emplace(key, instance);
    return instance;
}
