/*
 * Reads the two dictionary definition files into entry lists, line by line through CTextReader.
 * Each reader walks keyword lines. A tab anchor keyword only sets a pending tab number, which the
 * next title, spacer, heading or word takes and then clears. So an anchor with no entry after it
 * is lost, and a second anchor overrides the first. Text fields are cut to whole characters by
 * Cut, and page fields go through ParseDicPage. The Load wrappers open the reader, make one Read
 * call and free it.
 */
#include "screens/dic_entries.h"

#include <cstring>

#include "engine/text_reader.h"
#include "platform/encoding.h"

namespace {

// The kana rows of the word tabs: a, ka, sa, ta, na, ha, ma, ya, ra, wa.
constexpr char kKanaRows[] = "akstnhmyrw";

// Keeps the prefix whose length SjisPrefixLength gives for the byte limit.
std::string Cut(const std::string& text, std::size_t bytes) {
    return text.substr(0, SjisPrefixLength(text, bytes));
}

}  // namespace

std::int32_t ParseDicPage(const std::string& field) {
    // Nine digits at most keeps the value below 2^31, since "999999999" fits. Example: "007" gives
    // 7, while "7a" or an empty field gives -1.
    if (field.empty() || field.size() > 9) return -1;
    std::int32_t value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::vector<CDicContentsEntry> ReadDicContents(CTextReader& reader) {
    std::vector<CDicContentsEntry> entries;
    int pendingTab = -1;
    std::string keyword, text, page;
    // Scan3 returning true ends the read.
    while (!reader.Scan3(keyword, text, page)) {
        if (keyword == "#space") {
            CDicContentsEntry entry;
            entry.m_Kind = CDicContentsEntry::kSpacer;
            entry.m_Tab = pendingTab;
            entries.push_back(entry);
            pendingTab = -1;
        } else if (keyword == "#title") {
            CDicContentsEntry entry;
            entry.m_Tab = pendingTab;
            entry.m_Text = Cut(text, kDicMaxTitle);
            entry.m_Page = ParseDicPage(page);
            entries.push_back(std::move(entry));
            pendingTab = -1;
        } else if (keyword.size() >= 2 && keyword[0] == '#' && keyword[1] >= '0' && keyword[1] <= '9') {
            pendingTab = keyword[1] - '0';
        }
    }
    return entries;
}

std::vector<CDicContentsEntry> LoadDicContents(const std::string& path) {
    CTextReader reader;
    if (!reader.Load(path)) return {};
    std::vector<CDicContentsEntry> entries = ReadDicContents(reader);
    reader.Free();
    return entries;
}

std::vector<CDicWordEntry> ReadDicWords(CTextReader& reader) {
    std::vector<CDicWordEntry> entries;
    int pendingTab = -1;
    std::string keyword, second;
    while (!reader.Scan2(keyword, second)) {
        if (keyword == "#content_title") {
            CDicWordEntry entry;
            entry.m_Kind = CDicWordEntry::kHeading;
            entry.m_Tab = pendingTab;
            entry.m_Title = Cut(second, kDicMaxTitle);
            entries.push_back(std::move(entry));
            pendingTab = -1;
        } else if (keyword == "#content") {
            CDicWordEntry entry;
            entry.m_Tab = pendingTab;
            entry.m_Picture = second == "none" ? -1 : ParseDicPage(second);
            std::string line;
            reader.Scan1(entry.m_Key);
            reader.Scan1(line);
            entry.m_Title = Cut(line, kDicMaxTitle);
            // Body lines up to "##" (or the end of the file).
            // A body over the limit is cut once, on a whole character, and
            // the rest of its lines are skipped.
            bool full = false;
            // The body ends at a "##" line, or when Scan1 fails at the end of the file.
            while (!reader.Scan1(line) && line != "##") {
                if (full) continue;
                entry.m_Body += line;
                entry.m_Body += "/n";
                // Example: a 1000-byte body plus a 40-byte line and "/n" reaches 1042 bytes. It is
                // cut back to at most 1023, and full makes the loop skip the remaining lines up to
                // "##", so the next keyword is still found.
                if (entry.m_Body.size() > CDicWordEntry::kMaxBody) {
                    entry.m_Body = Cut(entry.m_Body, CDicWordEntry::kMaxBody);
                    full = true;
                }
            }
            entries.push_back(std::move(entry));
            pendingTab = -1;
        } else if (keyword.size() >= 2 && keyword[0] == '#') {
            // strchr also matches a NUL second character at the terminator, which the *row test
            // rejects. A letter outside kKanaRows leaves the pending tab unchanged. Example: "#k"
            // gives tab 1.
            const char* row = std::strchr(kKanaRows, keyword[1]);
            if (row && *row) pendingTab = static_cast<int>(row - kKanaRows);
        }
    }
    return entries;
}

std::vector<CDicWordEntry> LoadDicWords(const std::string& path) {
    CTextReader reader;
    if (!reader.Load(path)) return {};
    std::vector<CDicWordEntry> entries = ReadDicWords(reader);
    reader.Free();
    return entries;
}
