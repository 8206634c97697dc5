// The save slots of the save and load page: 24 files "save\save01.sav" ..
// "save\save24.sav", each a whole save state, with the picture
// "save\saveNN.bmp" that the page shows for it, and the picture part that
// shows it.
#pragma once

#include <memory>
#include <string>

#include "engine/game_state.h"
#include "graphics/frame_widget.h"

inline constexpr int kSaveSlotCount = 24;
inline constexpr int kSaveSlotsPerPage = 3;
inline constexpr int kSaveSlotPages = 8;

// Values and texts a slot's state carries besides the copied live state.
enum ESaveSlotField : int {
    kSlotUsed = 130,
    kSlotYear = 131,
    kSlotMonth = 132,
    kSlotDay = 133,
    kSlotHour = 134,
    kSlotMinute = 135,
    kSlotDayOfStory = 220,
    kSlotThumbnailText = 5,
    kSlotCommentText = 6,
};

// "save%2d.sav" and "save\save%2d.bmp" of number 1..24 with spaces as '0'.
std::string SaveSlotFileName(int number);
std::string SaveSlotPicturePath(int number);

enum class ESlotLoad { kMissing, kLoaded, kDamaged };

// One slot: its state and what became of its file.
struct SaveSlot {
    CGameState state;
    ESlotLoad load = ESlotLoad::kMissing;
    bool saved = false;  // something was saved into it on this page
    bool IsUsed() const { return state.GetValue(kSlotUsed) != 0; }
    // A file that exists but did not load is kept as it is, unless the
    // player saves over it.
    bool ShouldWrite() const { return load != ESlotLoad::kDamaged || saved; }
};

// Reads "save\<name>" into state (reset first). A file too short to hold the
// block and the names tag, or with another tag, is damaged: the state stays
// empty.
ESlotLoad LoadSaveSlot(const std::string& name, CGameState& state);
// Writes "save\<name>" through a temporary file, creating "save"; false when
// the file could not be written (the old file is then unchanged).
bool WriteSaveSlot(const std::string& name, const CGameState& state);

// The thumbnail part of the page: the picture a slot names, or nothing.
class CSaveSlotPart : public CFrameWidget {
public:
    static constexpr int kX = 400;
    static constexpr int kY = 356;
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    // Shows the picture, stretched to the part (nothing when it does not load).
    void Load(const std::string& path);
    // Hides the picture and forgets its path, so that the next Load reads it.
    void Hide();
    const std::string& GetShownPath() const { return m_Path; }

private:
    std::string m_Path;
};
