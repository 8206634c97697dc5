/*
 * Builds slot file names and picture paths, reads and writes one slot's state under "save\", and
 * shows a slot's thumbnail. LoadSaveSlot checks the file's length and the names tag that follows
 * the fixed block before reading anything. CSaveSlotPart keeps the path it shows, so a repeated
 * Load of a shown picture only makes it visible again.
 */
#include "screens/save_load_slots.h"

#include <cstdio>
#include <cstring>

#include "engine/file.h"
#include "engine/utility.h"

namespace {

// The number is formatted into at most 31 characters, then every space becomes '0': "save%2d.sav"
// of 7 gives "save 7.sav", then "save07.sav".
std::string Numbered(const char* format, int number) {
    char text[32];
    std::snprintf(text, sizeof text, format, number);
    std::string out(text);
    for (char& c : out)
        if (c == ' ') c = '0';
    return out;
}

}  // namespace

std::string SaveSlotFileName(int number) { return Numbered("save%2d.sav", number); }

std::string SaveSlotPicturePath(int number) { return Numbered("save\\save%2d.bmp", number); }

ESlotLoad LoadSaveSlot(const std::string& name, CGameState& state) {
    // The reset comes first, so every return other than kLoaded leaves the state empty.
    state.Reset();
    CCDFallbackOff noCdRom;
    CFile file;
    if (!file.Load("save\\" + name)) return ESlotLoad::kMissing;
    constexpr std::size_t kTagSize = sizeof(CGameState::kNamesTag);
    const long size = file.GetSize();
    // The file must hold the whole block plus the tag; a negative size also counts as damaged.
    if (size < 0 || static_cast<std::size_t>(size) < CGameState::kBlockSize + kTagSize) return ESlotLoad::kDamaged;
    char tag[kTagSize] = {};
    if (!file.Seek(static_cast<long>(CGameState::kBlockSize), SEEK_SET) || file.Read(tag, 1, kTagSize) != kTagSize ||
        std::memcmp(tag, CGameState::kNamesTag, kTagSize) != 0)
        return ESlotLoad::kDamaged;
    // The tag check moved the read position, so it goes back to the start for ReadFrom to read the
    // block.
    file.Rewind();
    state.ReadFrom(file);
    return ESlotLoad::kLoaded;
}

bool WriteSaveSlot(const std::string& name, const CGameState& state) {
    CreateDirectoryTree("save");
    CFile file;
    if (!file.Create("save\\" + name)) return false;
    const bool written = state.WriteTo(file);
    // Close runs even when WriteTo failed, and a close error makes the result false although the
    // state was written.
    return file.Close() == 0 && written;
}

void CSaveSlotPart::Load(const std::string& path) {
    // Same path and an image already held: the picture is only made visible again, with no new
    // read.
    if (path == m_Path && GetImage()) {
        SetAlpha(256);
        return;
    }
    m_Path = path;
    // An empty path or a failed load goes through Hide, which clears m_Path, so the next Load of
    // that path tries the file again.
    if (path.empty() || !LoadImage(path, false)) {
        Hide();
        return;
    }
    SetPosition(kX, kY);
    SetDestRect(kX, kY, kX + kWidth, kY + kHeight);
    SetAlpha(256);
}

void CSaveSlotPart::Hide() {
    SetAlpha(0);
    // A slot saved over writes a new picture under the same path: the next
    // Load must read the file again.
    m_Path.clear();
}
