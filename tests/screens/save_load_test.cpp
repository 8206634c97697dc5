/*
 * Drives the save and load page of the extras menu in a headless game through clicks, keys, the
 * input method and the files in the test folder, and checks the slots, their digits, the written
 * files and the state a load gives back. Menu and Page find the page inside the current CModeMenu,
 * and Open calls a screen and waits until it takes input. SlotBytes and SolidBmp build slot files
 * and pictures byte by byte, so a test can put them in the folder before Run starts the game. Le32
 * reads header fields back out of the files the page writes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/game_state.h"
#include "engine/global_variables.h"
#include "engine/sound_manager.h"
#include "game/screen_ids.h"
#include "game/text_history.h"
#include "graphics/scene_switcher.h"
#include "graphics/screen.h"
#include "platform/encoding.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/headless_input_method.h"
#include "platform/headless/headless_window_system.h"
#include "screens/mode_menu.h"
#include "screens/save_load_scene.h"
#include "tests/support/game_runner.h"
#include "tests/support/surface_pictures.h"
#include "tests/support/test_app.h"
#include "tools/datagen/archive_writer.h"
#include "tools/datagen/store_writer.h"

namespace {

// Yields null when the current scene is not a CModeMenu, and Page then yields null as well; every
// test checks for null with ASSERT_NE before it uses the page.
CModeMenu* Menu(CGameRunner& r) { return dynamic_cast<CModeMenu*>(r.Switcher().GetCurrentScene()); }

CSaveLoadScene* Page(CGameRunner& r) {
    CModeMenu* menu = Menu(r);
    return menu ? dynamic_cast<CSaveLoadScene*>(menu->GetPage()) : nullptr;
}

// Opens an extras-menu screen and waits until its input blocks have passed.
void Open(CGameRunner& r, int id, bool keeping) {
    // With keeping, the caller's scene stays under the menu, so a right click later returns to it.
    // The tests pass true only when they open the page from the game screen.
    if (keeping)
        r.Switcher().CallSceneKeeping(id);
    else
        r.Switcher().CallScene(id);
    // An ASSERT inside a void helper leaves only Open and not the test, so a failed wait still
    // lets the caller run on.
    ASSERT_TRUE(r.WaitForScreen(id, 10));
    r.Frame(35);
}

void RightClick(CGameRunner& r) {
    // The pointer rests at the centre before the button-3 click, which closes the menu page.
    r.MoveMouse(320, 240);
    Headless().Click(3);
}

// A slot file assembled byte by byte: the block with the given values, the
// names tag and an empty list.
std::string SlotBytes(std::initializer_list<std::pair<int, std::int32_t>> values) {
    // The block starts as kBlockSize zero bytes, and each value is written as four little-endian
    // bytes at 4 * index. For example {220, 7} puts 7 at byte 880 and zeros at 881..883, and -5
    // gives the bytes FB FF FF FF. Every index must stay below kBlockSize / 4.
    std::string bytes(CGameState::kBlockSize, '\0');
    for (auto [index, value] : values)
        for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(4 * index + i)] = static_cast<char>(value >> (8 * i));
    // The tag has 16 characters, and a length of 17 writes its terminating NUL as well.
    bytes.append("FILENAME_STRINGS", 17);
    bytes.append("\xFF\xFF\xFF\xFF", 4);
    return bytes;
}

std::uint32_t Le32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    // The cast to unsigned char keeps a byte of 0x80 or more from sign-extending into the upper
    // bits. Callers must have at + 4 bytes; the picture check makes sure of at least 54 first.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

}  // namespace

TEST(SaveLoadPage, SlotNamesAndPicturesAreNumberedWithZeros) {
    // Slot numbers are padded to two digits, and both parts of the page picture are padded to
    // three, as 3 and 14 become 003 and 014.
    EXPECT_EQ(SaveSlotFileName(1), "save01.sav");
    EXPECT_EQ(SaveSlotFileName(24), "save24.sav");
    EXPECT_EQ(SaveSlotPicturePath(9), "save\\save09.bmp");
    EXPECT_EQ(SaveLoadPicture(3, 14), "obj\\d_003_014.bmp");
}

TEST(SaveLoadPage, SaveWithACommentThenLoadResumesTheSlot) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        r.Switcher().RequestScene(kScreenGame);
        ASSERT_TRUE(r.WaitForScreen(kScreenGame, 10));
        r.Frame(25);
        // This reference to the live state is held across the menu and the load, so the test can
        // later compare it with the file it wrote.
        CGameState& live = *r.Game().GetGameState();
        live.SetValue(200, 123);
        live.SetValue(201, 7);
        live.SetValue(215, 1);
        live.SetValue(220, 5);
        live.SetText(0, "scr\\demo.txt");
        live.AddName("bgm\\demo.ogg");

        // Screen 10 is called keeping from the game, so the page opens in save mode on page 0 with
        // the game under it.
        Open(r, 10, true);
        CSaveLoadScene* page = Page(r);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->IsLoadMode());
        EXPECT_FALSE(page->IsLoadOnly());
        EXPECT_EQ(page->GetPage(), 0);
        // A click on the first row saves into slot 0 at once and starts the comment editing.
        r.ClickAt(300, 110);
        r.Frame(3);
        ASSERT_TRUE(page->IsEditing());
        const SaveSlot& slot = page->GetSlot(0);
        EXPECT_TRUE(slot.IsUsed());
        // The slot records the clock's year, so the test only demands a value of at least 2020.
        EXPECT_GE(slot.state.GetValue(kSlotYear), 2020);
        EXPECT_EQ(slot.state.GetText(kSlotThumbnailText), "save\\save01.bmp");
        EXPECT_TRUE(page->IsMarkShown(0));
        // Slot 1 shows as the two digits 0 and 1.
        EXPECT_EQ(page->GetNumberDigit(0, 0), 0);
        EXPECT_EQ(page->GetNumberDigit(0, 1), 1);
        EXPECT_EQ(page->GetDayDigit(0, 0), 2);  // 31 - 5 days left
        EXPECT_EQ(page->GetDayDigit(0, 1), 6);
        EXPECT_EQ(page->GetDayDigit(0, 2), 12);
        // The detail panel of the row: 123 in three digits, 7 in one, the flags.
        EXPECT_EQ(page->GetDetailCell(0, 0, 0), 1);
        EXPECT_EQ(page->GetDetailCell(0, 0, 1), 2);
        EXPECT_EQ(page->GetDetailCell(0, 0, 2), 3);
        // -1 marks a place with no digit: 7 fills only the last of the three places.
        EXPECT_EQ(page->GetDetailCell(1, 0, 0), -1);
        EXPECT_EQ(page->GetDetailCell(1, 0, 1), -1);
        EXPECT_EQ(page->GetDetailCell(1, 0, 2), 7);
        EXPECT_EQ(page->GetDetailCell(0, 3, 0), 13);
        EXPECT_EQ(page->GetDetailCell(1, 3, 0), 14);
        // The menu stays open on a right click while the comment is typed.
        EXPECT_TRUE(r.FrameUntil([] { return GetHeadlessInputMethod()->IsOpenFor(); }, 10));
        // The input method takes UTF-8, and the slot keeps the Shift-JIS form, which is why the
        // check below compares against Utf8ToSjis of the same text.
        GetHeadlessInputMethod()->Commit("メモ");
        EXPECT_TRUE(r.FrameUntil([&] { return !page->GetCommentBox(0).GetText().empty(); }, 30));
        r.SaveFrame("save_page_editing");
        // Return stays held over the frames until the editing ends, and it is released only after
        // that.
        Headless().KeyDown(VK_RETURN);
        EXPECT_TRUE(r.FrameUntil([&] { return !page->IsEditing(); }, 10));
        Headless().KeyUp(VK_RETURN);
        EXPECT_FALSE(page->IsEditing());
        EXPECT_EQ(page->GetSlot(0).state.GetText(kSlotCommentText), Utf8ToSjis("メモ"));
        r.Frame(2);
        r.SaveFrame("save_page_saved");
        // The menu was called keeping, so the right click takes the player back to the game
        // screen.
        RightClick(r);
        ASSERT_TRUE(r.WaitForScreen(kScreenGame, 10));

        // Every slot file is written when the page closes, with the picture
        // of the game under the menu beside slot 1.
        for (int n = 1; n <= kSaveSlotCount; ++n) EXPECT_TRUE(r.Folder().Exists("save/" + SaveSlotFileName(n))) << n;
        const std::string picture = r.Folder().ReadFile("save/save01.bmp");
        // In a BMP header the width sits at offset 18 and the height at offset 22, so the picture
        // is 160 by 120.
        ASSERT_GE(picture.size(), 54u);
        EXPECT_EQ(picture.substr(0, 2), "BM");
        EXPECT_EQ(Le32(picture, 18), 160u);
        EXPECT_EQ(Le32(picture, 22), 120u);
        // No temporary file may remain beside the written slot.
        EXPECT_FALSE(r.Folder().Exists("save/save01.sav.tmp"));

        // Play goes on and changes; then the slot is loaded from screen 8.
        live.SetValue(220, 9);
        // A sound left playing on channel 5 before the load lets the test check that the load
        // stops it.
        CSoundManager& sound = *r.Game().GetSoundManager();
        ASSERT_TRUE(sound.PlayFile(5, "se\\se_233.ogg"));
        sound.PlayLevels(5, true);
        // The load-only screen is opened without keeping, so its save-mode button is disabled and
        // drawn at alpha 100.
        Open(r, kScreenLoadOnly, false);
        page = Page(r);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->IsLoadOnly());
        EXPECT_EQ(page->GetControl(CSaveLoadScene::kSaveModeButton).GetState(), CButton::kDisabled);
        EXPECT_EQ(page->GetControl(CSaveLoadScene::kSaveModeButton).GetAlpha(), 100);
        // Button index 1 is slot 2, which has no file, so it cannot be pressed.
        EXPECT_EQ(page->GetSlotButton(1).GetState(), CButton::kDisabled);  // slot 2 is empty
        EXPECT_EQ(page->GetCommentBox(0).GetText(), Utf8ToSjis("メモ"));
        r.SaveFrame("load_page");
        r.ClickAt(300, 110);
        // A click on a used row loads it and passes through the relay screen before the game comes
        // back.
        ASSERT_TRUE(r.WaitForScreen(kScreenRelayGame, 10));
        // The expected state is read from the very file that was written. The live block differs
        // from it only at index 127, which reads 1 after the load.
        CGameState expected;
        ASSERT_EQ(LoadSaveSlot("save01.sav", expected), ESlotLoad::kLoaded);
        expected.SetValue(127, 1);
        EXPECT_EQ(live.GetBlock(), expected.GetBlock());
        EXPECT_EQ(live.GetNames(), expected.GetNames());
        // Index 220 is back to the saved 5, after being set to 9 before the load.
        EXPECT_EQ(live.GetValue(220), 5);
        // The load leaves nothing on the return stack, so no right click returns to the scene that
        // was kept.
        EXPECT_EQ(r.Switcher().GetReturnStackSize(), 0u);
        EXPECT_FALSE(sound.IsPlaying(5));
        EXPECT_EQ(r.Game().GetHeroineClicks(), 0);
        ASSERT_TRUE(r.WaitForScreen(kScreenGame, 60));
    });
}

TEST(SaveLoadPage, ADamagedSlotIsLeftAsItIsAndItsNeighboursLoad) {
    CGameRunner runner;
    // These 100 bytes do not form a slot file, and the page must mark the slot damaged without
    // rewriting it.
    const std::string damaged(100, 'x');
    // Index 220 holds 7, so slot 3 shows the days left as 31 - 7 = 24, the digits 2 and 4.
    const std::string good = SlotBytes({{130, 1}, {220, 7}});
    runner.Folder().WriteFile("save/save02.sav", damaged);
    runner.Folder().WriteFile("save/save03.sav", good);
    runner.Run([&](CGameRunner& r) {
        r.Frame(2);
        Open(r, kScreenLoadOnly, false);
        CSaveLoadScene* page = Page(r);
        ASSERT_NE(page, nullptr);
        // Slot 1 has no file and reads kMissing, which is a separate result from kDamaged.
        EXPECT_EQ(page->GetSlot(0).load, ESlotLoad::kMissing);
        EXPECT_EQ(page->GetSlot(1).load, ESlotLoad::kDamaged);
        EXPECT_FALSE(page->GetSlot(1).IsUsed());
        EXPECT_EQ(page->GetSlotButton(1).GetState(), CButton::kDisabled);
        EXPECT_TRUE(page->GetSlot(2).IsUsed());
        EXPECT_EQ(page->GetDayDigit(2, 0), 2);
        EXPECT_EQ(page->GetDayDigit(2, 1), 4);
        RightClick(r);
        r.Frame(5);
        EXPECT_NE(r.GetScreenId(), kScreenLoadOnly);
    });
    // Closing the page leaves the damaged file and the good file byte for byte as they were, yet
    // it writes slot 1, which had no file before.
    EXPECT_EQ(runner.Folder().ReadFile("save/save02.sav"), damaged);
    EXPECT_EQ(runner.Folder().ReadFile("save/save03.sav"), good);
    EXPECT_TRUE(runner.Folder().Exists("save/save01.sav"));
}

TEST(SaveLoadPage, AFailedWriteIsReportedAndTheOthersAreWritten) {
    CGameRunner runner;
    // A directory holds the temporary name of slot 5, so that file cannot be created.
    std::filesystem::create_directories(std::filesystem::path(runner.Folder().GetPath()) / "save" / "save05.sav.tmp");
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        Open(r, kScreenLoadOnly, false);
        GetHeadlessBackend()->ClearMessageBoxes();
        // Earlier boxes are cleared, and the single expected error box is answered with OK.
        GetHeadlessBackend()->ScriptMessageBox(IDOK);
        RightClick(r);
        r.Frame(5);
        const auto boxes = GetHeadlessBackend()->GetMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, Utf8ToSjis("error：ファイルの作成に失敗しました。<save\\save05.sav>"));
    });
    // The failure stops only slot 5: slot 6 is still written after it.
    EXPECT_FALSE(runner.Folder().Exists("save/save05.sav"));
    EXPECT_TRUE(runner.Folder().Exists("save/save06.sav"));
}

TEST(SaveLoadPage, RowsShowSlotNumbersDaysAndValuesWithinTheirPlaces) {
    CGameRunner runner;
    // Global 21 holds the stored page (99, out of range) and global 22 holds 22, the slot saved
    // last.
    const Bytes globals = BuildGlobalVariablesFile({{21, 99}, {22, 22}});
    runner.Folder().WriteFile("save/gdata.sav", std::string(globals.begin(), globals.end()));
    // Each page shows three slots, slot 3p+1 to 3p+3, so slots 22..24 fill page 7. Slot 22 has
    // 5000 and -5 in two detail values and -2026 at index 131; slots 23 and 24 have 31 and 0 at
    // index 220.
    runner.Folder().WriteFile("save/save22.sav", SlotBytes({{130, 1}, {220, 30}, {200, 5000}, {201, -5}, {131, -2026}}));
    runner.Folder().WriteFile("save/save23.sav", SlotBytes({{130, 1}, {220, 31}}));
    runner.Folder().WriteFile("save/save24.sav", SlotBytes({{130, 1}, {220, 0}}));
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        Open(r, kScreenLoadOnly, false);
        CSaveLoadScene* page = Page(r);
        ASSERT_NE(page, nullptr);
        // A stored page outside 0..7 opens the last page.
        EXPECT_EQ(page->GetPage(), 7);
        // Opening on the last page also writes 7 back into global 21.
        EXPECT_EQ(r.Game().GetGlobalVariables()->Get(21), 7);
        const int numbers[3][2] = {{2, 2}, {2, 3}, {2, 4}};
        for (int row = 0; row < 3; ++row)
            for (int place = 0; place < 2; ++place) EXPECT_EQ(page->GetNumberDigit(row, place), numbers[row][place]);
        // Index 220 holds 30, so 31 - 30 = 1 day is left, shown as 0 and 1. The values 31 and 0
        // show no day digits.
        EXPECT_EQ(page->GetDayDigit(0, 0), 0);  // day 30: one day left
        EXPECT_EQ(page->GetDayDigit(0, 1), 1);
        for (int row : {1, 2})
            for (int place = 0; place < 3; ++place) EXPECT_EQ(page->GetDayDigit(row, place), -1) << row;
        EXPECT_TRUE(page->IsMarkShown(1));  // slot index 22 was saved last
        EXPECT_FALSE(page->IsMarkShown(0));
        EXPECT_EQ(page->GetDateDigit(0, 0), 2);  // a negative year still shows digits
        EXPECT_EQ(page->GetDateDigit(0, 1), 6);
        // Opening the detail panel of row 0 shows 5000 capped to 999, and -5 shows 0 in the last
        // place with the place before it empty.
        page->ShowDetail(0);
        EXPECT_EQ(page->GetDetailCell(0, 0, 0), 9);
        EXPECT_EQ(page->GetDetailCell(0, 0, 1), 9);
        EXPECT_EQ(page->GetDetailCell(0, 0, 2), 9);
        EXPECT_EQ(page->GetDetailCell(1, 0, 1), -1);
        EXPECT_EQ(page->GetDetailCell(1, 0, 2), 0);
        // The thumbnail names a picture that is not there: the part stays empty.
        EXPECT_EQ(page->GetThumbnail().GetImage(), nullptr);
        // Page button 3 shows slots 7..9.
        r.ClickAt(316 + 10, 40);
        r.Frame(3);
        // Page 2 holds slots 7..9, so row 2 reads 09, and global 21 follows the page to 2.
        EXPECT_EQ(page->GetPage(), 2);
        EXPECT_EQ(page->GetNumberDigit(2, 0), 0);
        EXPECT_EQ(page->GetNumberDigit(2, 1), 9);
        EXPECT_EQ(r.Game().GetGlobalVariables()->Get(21), 2);
    });
}

TEST(SaveLoadPage, ATabClickWhileEditingKeepsTheComment) {
    CGameRunner runner;
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        r.Switcher().RequestScene(kScreenGame);
        ASSERT_TRUE(r.WaitForScreen(kScreenGame, 10));
        r.Frame(5);
        Open(r, 10, true);
        CSaveLoadScene* page = Page(r);
        ASSERT_NE(page, nullptr);
        r.ClickAt(300, 110);
        r.Frame(3);
        ASSERT_TRUE(page->IsEditing());
        // Right click does not close the menu while a comment is typed; after the tab switch it
        // closes it again.
        EXPECT_FALSE(Menu(r)->GetRightClickCloses());
        EXPECT_TRUE(r.FrameUntil([] { return GetHeadlessInputMethod()->IsOpenFor(); }, 10));
        GetHeadlessInputMethod()->Commit("AB");
        EXPECT_TRUE(r.FrameUntil([&] { return !page->GetCommentBox(0).GetText().empty(); }, 30));
        // Clicking another tab ends the editing, and the typed comment is then in save01.sav on
        // disk.
        r.ClickAt(330 + 20, 14);  // the event-picture tab
        r.Frame(3);
        ASSERT_NE(Menu(r), nullptr);
        ASSERT_NE(Menu(r)->GetPage(), nullptr);
        // The menu now holds the page of type 3, the one the clicked tab opens.
        EXPECT_EQ(Menu(r)->GetPage()->GetType(), 3);
        EXPECT_TRUE(Menu(r)->GetRightClickCloses());
        CGameState slot;
        ASSERT_EQ(LoadSaveSlot("save01.sav", slot), ESlotLoad::kLoaded);
        EXPECT_EQ(slot.GetText(kSlotCommentText), "AB");
        r.SaveFrame("extras_event_page");
        // The save tab opens the page again in the mode the menu came with.
        r.ClickAt(282 + 20, 14);
        r.Frame(3);
        page = Page(r);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->IsLoadMode());
        // The page made anew reads its comment back from the slot, so AB still shows.
        EXPECT_EQ(page->GetCommentBox(0).GetText(), "AB");

        // While the comment is typed the page's own buttons wait: a click on
        // back only ends the typing, the next one leaves.
        r.Frame(6);
        r.ClickAt(528 + 10, 130 + 8);
        // This click puts the page back into editing, so the back click after it only ends the
        // typing.
        ASSERT_TRUE(r.FrameUntil([&] { return page->IsEditing(); }, 5));
        r.Frame(6);
        r.ClickAt(565 + 20, 54 + 8);
        ASSERT_TRUE(r.FrameUntil([&] { return !page->IsEditing(); }, 5));
        r.Frame(6);
        // The first back click leaves the screen on 10, and only the second one returns to the
        // game.
        EXPECT_EQ(r.GetScreenId(), 10);
        EXPECT_EQ(page->GetSlot(0).state.GetText(kSlotCommentText), "AB");
        r.ClickAt(565 + 20, 54 + 8);
        EXPECT_TRUE(r.WaitForScreen(kScreenGame, 30));
    });
}

namespace {

// A 24-bit BMP of one colour (B, G, R bytes), built byte by byte.
std::string SolidBmp(int width, int height, unsigned char b, unsigned char g, unsigned char r) {
    // Each row is padded to a multiple of 4 bytes: width 160 gives 480 bytes as it is, and width 1
    // gives (3 + 3) & ~3 = 4. For 160 by 120 the file is 54 + 480 * 120 = 57654 bytes.
    const int row = (width * 3 + 3) & ~3;
    const std::uint32_t size = 54 + static_cast<std::uint32_t>(row * height);
    std::string bytes(size, '\0');
    auto put = [&](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, size, 4);
    // The standard BMP header: data offset 54, info header size 40, one plane, 24 bits per pixel.
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t at = 54 + static_cast<std::size_t>(y * row + 3 * x);
            bytes[at] = static_cast<char>(b);
            bytes[at + 1] = static_cast<char>(g);
            bytes[at + 2] = static_cast<char>(r);
        }
    return bytes;
}

std::uint32_t ThumbnailPixel(CGameRunner& r) {
    // The sample point is 80, 60 from the slot picture's corner, the middle of a 160 by 120
    // picture.
    return pictures::GetRgb(*r.Game().GetScreen()->GetBackBuffer(), CSaveSlotPart::kX + 80, CSaveSlotPart::kY + 60);
}

}  // namespace

TEST(SaveLoadPage, SavingOverAUsedSlotShowsTheNewPictureAtOnce) {
    CGameRunner runner;
    // The picture file is set up red, with bytes B = 0, G = 0, R = 255, before the game starts.
    runner.Folder().WriteFile("save/save01.bmp", SolidBmp(160, 120, 0, 0, 255));
    runner.Run([](CGameRunner& r) {
        CGameState old;
        old.SetValue(kSlotUsed, 1);
        old.SetValue(220, 3);
        old.SetText(kSlotThumbnailText, SaveSlotPicturePath(1));
        // The used slot is written through the game's own writer before the game screen is
        // entered, and it points at the red picture.
        ASSERT_TRUE(WriteSaveSlot(SaveSlotFileName(1), old));
        r.Frame(2);
        r.Switcher().RequestScene(kScreenGame);
        ASSERT_TRUE(r.WaitForScreen(kScreenGame, 10));
        r.Frame(25);
        Open(r, kScreenSave, true);
        ASSERT_NE(Page(r), nullptr);
        // Hovering over the used row shows its stored picture before any save.
        r.MoveMouse(300, 110);
        r.Frame(3);
        EXPECT_EQ(ThumbnailPixel(r), 0xFF0000u);  // the old picture, red
        r.ClickAt(300, 110);
        r.Frame(5);
        ASSERT_TRUE(Page(r)->IsEditing());
        r.SaveFrame("save_over_used_slot");
        // The page must show the picture it has just written and not the one it showed before.
        EXPECT_NE(ThumbnailPixel(r), 0xFF0000u);  // the picture just written
        const std::string written = r.Folder().ReadFile("save/save01.bmp");
        EXPECT_NE(written, SolidBmp(160, 120, 0, 0, 255));
    });
}

TEST(SaveLoadPage, ALoadEmptiesTheTextHistory) {
    CGameRunner runner;
    runner.Folder().WriteFile("save/save01.sav", SlotBytes({{130, 1}, {220, 4}}));
    runner.Run([](CGameRunner& r) {
        r.Frame(2);
        Open(r, kScreenLoadOnly, false);
        ASSERT_NE(Page(r), nullptr);
        // An entry is added while the load page is open, so the count is known to be above zero
        // before the load.
        CTextHistory::Global().Add(1, "before the load");
        ASSERT_GT(CTextHistory::Global().GetCount(), 0);
        r.ClickAt(300, 110);
        ASSERT_TRUE(r.WaitForScreen(kScreenRelayGame, 10));
        EXPECT_EQ(CTextHistory::Global().GetCount(), 0);
    });
}
