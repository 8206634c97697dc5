/*
 * Lays out and shows the scene's message text through two text windows held in one widget.
 * LayOutPanelText repeats the window's line breaking byte by byte, so MarkWords can tell where
 * each glossary word sits on screen. The setters pass each setting to both windows; line width and
 * spacing are also kept for that layout. SetText fades the current window, flips m_Current to the
 * other window and types the new text there, after MarkWords has coloured the words and rebuilt
 * m_Links when word links apply.
 */
#include "game/parts/text_panel.h"

#include <algorithm>

#include "game/game_app_main.h"
#include "platform/encoding.h"

std::vector<PanelChar> LayOutPanelText(const char* text, int lineWidth) {
    std::vector<PanelChar> out;
    if (!text || lineWidth <= 0) return out;
    const long long columns = 2LL * lineWidth;
    int column = 0, index = 0, line = 0;
    for (const char* p = text; *p != '\0';) {
        // The two bytes "/n" start a new line and get no entry, so the entries on either side of a
        // break are adjacent in out.
        if (p[0] == '/' && p[1] == 'n') {
            column = index = 0;
            ++line;
            p += 2;
            continue;
        }
        // Characters are placed only while column + 1 is below 2 x lineWidth. With lineWidth 26
        // (52 columns), twenty-six full-width characters fill columns 0 to 51, and a single-byte
        // character placed at column 50 ends the line at 51.
        if (column + 1 >= columns) {
            column = index = 0;
            ++line;
            // p is not advanced, so the same character is tried again at column 0 of the next
            // line; this is how a double-byte character is never split.
            continue;
        }
        const bool lead = IsShiftJisLeadByte(static_cast<unsigned char>(*p));
        if (lead && p[1] == '\0') break;
        const int length = lead ? 2 : 1;
        // offset is the character's byte position in text; MarkWords compares the text's bytes
        // through it.
        out.push_back(PanelChar{static_cast<int>(p - text), length, line, index, column});
        column += length;
        ++index;
        p += length;
    }
    return out;
}

CTextPanel::CTextPanel() {
    // Static, so the face name is converted once for every panel.
    static const std::string face = Utf8ToSjis("ＭＳ ゴシック");
    // The widget only points at the member windows. SetLineWidth and SetLineSpacing below also
    // store the values that MarkWords lays text out with.
    for (CTextWindow& window : m_Windows) m_Widget.AddChild(&window);
    SetPosition(6, 368);
    SetFont(face.c_str(), 24, 0, 0, true);
    SetLineSpacing(4);
    SetColor(0xFFFFFF);
    SetLineWidth(26);
    SetWidth2(3);
    SetEffectKind(1);
}

// m_Widget is declared before m_Windows, so the windows are destroyed first; taking them out here
// keeps the widget from pointing at destroyed windows.
CTextPanel::~CTextPanel() { m_Widget.RemoveAllChildren(); }

void CTextPanel::SetClipRect(int left, int top, int right, int bottom) {
    for (CTextWindow& window : m_Windows) window.SetClipRect(left, top, right, bottom);
}

void CTextPanel::SetPosition(int x, int y) {
    for (CTextWindow& window : m_Windows) window.SetPosition(x, y);
}

void CTextPanel::SetFont(const char* face, int height, int width, int weight, bool shadow) {
    for (CTextWindow& window : m_Windows) window.SetFont(face, height, width, weight, shadow);
}

void CTextPanel::SetLineSpacing(int pixels) {
    m_LineSpacing = pixels;
    for (CTextWindow& window : m_Windows) window.SetLineSpacing(pixels);
}

void CTextPanel::SetColor(COLORREF color) {
    for (CTextWindow& window : m_Windows) window.SetColor(color);
}

void CTextPanel::SetLineWidth(int characters) {
    m_LineWidth = characters;
    for (CTextWindow& window : m_Windows) window.SetLineWidth(characters);
}

void CTextPanel::SetWidth2(int n) {
    for (CTextWindow& window : m_Windows) window.SetWidth2(n);
}

void CTextPanel::SetEffectKind(int kind) {
    for (CTextWindow& window : m_Windows) window.SetEffectKind(kind);
}

void CTextPanel::SetTypingInterval(int updates) {
    for (CTextWindow& window : m_Windows) window.SetTypingInterval(updates);
}

void CTextPanel::SetEffectDuration(int updates) {
    for (CTextWindow& window : m_Windows) window.SetEffectDuration(updates);
}

void CTextPanel::SetAlpha(int alpha) {
    for (CTextWindow& window : m_Windows) window.SetAlpha(alpha);
}

void CTextPanel::Clear() {
    for (CTextWindow& window : m_Windows) window.HideAll();
    // With window 0 current, the next SetText types into window 1.
    m_Current = 0;
    m_Links.clear();
}

void CTextPanel::SetText(const char* text) {
    m_Windows[m_Current].FadeOutAll(10);
    // m_Current alternates between 0 and 1, so the old text fades in its own window while the new
    // text types into the other.
    m_Current = 1 - m_Current;
    m_Links.clear();
    // The links are emptied even when word links are off. Marking needs links on, a non-null text
    // and the system voice installed.
    if (m_WordLinks && text && IsSystemVoiceInstalled()) MarkWords(text);
    m_Windows[m_Current].SetText(text ? text : "");
    m_Windows[m_Current].StartTyping();
}

void CTextPanel::ShowAllNow() {
    // Hides whatever the previous window still shows, then reveals the current text at once.
    m_Windows[1 - m_Current].HideAll();
    m_Windows[m_Current].ShowAllNow();
}

void CTextPanel::Show() {
    m_Windows[1 - m_Current].HideAll();
    m_Windows[m_Current].StartTyping();
}

bool CTextPanel::IsTyping() { return m_Windows[m_Current].IsTyping(); }

bool CTextPanel::IsBusy() { return m_Windows[m_Current].IsBusy(); }

void CTextPanel::MarkWords(const char* text) {
    m_Links.clear();
    // Without a glossary from SetGlossary, the panel builds and loads its own on first need and
    // keeps it for later calls.
    const CGlossary* glossary = m_Glossary;
    if (!glossary) {
        if (!m_OwnGlossary) {
            m_OwnGlossary = std::make_unique<CGlossary>();
            m_OwnGlossary->Load();
        }
        glossary = m_OwnGlossary.get();
    }
    const auto& words = glossary->GetEntries();
    // An empty glossary or a null text leaves m_Links empty.
    if (words.empty() || !text) return;
    const std::vector<PanelChar> chars = LayOutPanelText(text, m_LineWidth);
    if (chars.empty()) return;

    // The character cell: one full-width character; lines step as the window
    // places them.
    CTextWindow& window = m_Windows[m_Current];
    static const std::string wide = Utf8ToSjis("　");
    int charW = 0, charH = 0;
    // If the extent cannot be measured, no links are made. For example, charH 24 with spacing 4
    // gives a 26-pixel cell height and a 28-pixel line step.
    if (!window.GetTextExtent(wide.c_str(), charW, charH)) return;
    const int cellH = charH + 2;
    const int lineStep = charH + m_LineSpacing;
    int originX = 0, originY = 0;
    window.GetPosition(originX, originY);

    // Where each character occurs, by its code, so that each word is tried
    // only where its first character stands.
    const std::size_t count = chars.size();
    // A double-byte character becomes lead << 8 | trail and a single byte becomes itself, matching
    // how the word's first code is built below.
    auto codeAt = [&](std::size_t i) {
        const PanelChar& c = chars[i];
        const auto* b = reinterpret_cast<const unsigned char*>(text + c.offset);
        return c.length == 2 ? (b[0] << 8) | b[1] : b[0];
    };
    std::vector<std::pair<int, std::uint32_t>> starts(count);
    for (std::size_t i = 0; i < count; ++i) starts[i] = {codeAt(i), static_cast<std::uint32_t>(i)};
    // The list is sorted by code, then by position. So lower_bound with position 0 finds a code's
    // first occurrence, and the loop visits occurrences left to right, which the next check relies
    // on.
    std::sort(starts.begin(), starts.end());
    // Words are tried from the last glossary entry to the first, so m_Links lists later entries
    // first. Occurrences of different words may overlap.
    for (std::size_t w = words.size(); w-- > 0;) {
        const std::string& word = words[w].text;
        if (word.empty()) continue;
        const auto* wb = reinterpret_cast<const unsigned char*>(word.data());
        const int first = IsShiftJisLeadByte(wb[0]) && word.size() >= 2 ? (wb[0] << 8) | wb[1] : wb[0];
        auto it = std::lower_bound(starts.begin(), starts.end(), std::pair<int, std::uint32_t>{first, 0});
        std::size_t next = 0;  // occurrences do not overlap
        for (; it != starts.end() && it->first == first; ++it) {
            const std::size_t start = it->second;
            // Skips an occurrence that starts inside this word's previous match.
            if (start < next) continue;
            // Match whole characters; a line break between them does not stop it.
            std::size_t matched = 0, end = start;
            while (end < count && matched < word.size()) {
                const PanelChar& c = chars[end];
                if (matched + static_cast<std::size_t>(c.length) > word.size() ||
                    word.compare(matched, static_cast<std::size_t>(c.length), text + c.offset,
                                 static_cast<std::size_t>(c.length)) != 0)
                    break;
                matched += static_cast<std::size_t>(c.length);
                ++end;
            }
            // Only an occurrence that covers the word byte for byte becomes a link; a partial
            // character at the word's end stops the match.
            if (matched != word.size()) continue;
            // One rectangle and one coloured run per line the occurrence covers.
            for (std::size_t run = start; run < end;) {
                std::size_t stop = run;
                int bytes = 0;
                // Colours each character by its line and index in the window, stopping where the
                // occurrence moves to the next line.
                while (stop < end && chars[stop].line == chars[run].line) {
                    window.SetCharColor(chars[stop].line, chars[stop].index, kLinkColor);
                    bytes += chars[stop].length;
                    ++stop;
                }
                WordLink link{};
                link.left = originX + chars[run].column / 2 * charW;
                link.top = originY + chars[run].line * lineStep;
                link.right = link.left + (bytes + 1) / 2 * charW;
                link.bottom = link.top + cellH;
                // The word's own row in the word dictionary, which the link
                // hands to it (the glossary's group number names no row).
                link.word = static_cast<std::int32_t>(words[w].entry);
                m_Links.push_back(link);
                run = stop;
            }
            next = end;
        }
    }
}
