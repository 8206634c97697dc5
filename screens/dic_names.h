// The files of the two dictionary screens, in one place so that the game and
// the data builder name the same ones.
#pragma once

namespace dic {

// Read by LoadDicContents into titles, spacers and tab anchors.
inline constexpr const char* kContentsFile = "cfg\\dic_mokuzi.txt";
// Read by LoadDicWords into headings and words with their explanations.
inline constexpr const char* kWordFile = "cfg\\dic_word.txt";

// The picture pages of the contents: "obj\z_010_001.bmp" .. "obj\z_010_037.bmp".
inline constexpr int kPageCount = 37;
// Formatted with one page number, from 1 to kPageCount.
inline constexpr const char* kPageFormat = "obj\\z_010_%3d.bmp";

// Contents screen.
inline constexpr const char* kContentsBackground = "obj\\z_000_019.bmp";
// The contents bottom buttons; the second and third pictures are the same files as those in
// kWordBottom.
inline constexpr const char* kContentsBottom[3] = {"obj\\z_000_026.bmp", "obj\\z_000_017.bmp", "obj\\z_000_018.bmp"};
inline constexpr const char* kPagePlate = "obj\\z_000_033.bmp";
inline constexpr const char* kPagePrevious = "obj\\z_000_034.bmp";
inline constexpr const char* kPageNext = "obj\\z_000_035.bmp";
inline constexpr const char* kPageBack = "obj\\z_000_032.bmp";
inline constexpr const char* kContentsTrack = "obj\\z_000_029.bmp";
inline constexpr const char* kContentsScrollUp = "obj\\z_000_027.bmp";
inline constexpr const char* kContentsScrollDown = "obj\\z_000_028.bmp";
inline constexpr const char* kContentsKnob = "obj\\z_000_030.bmp";
// One picture per tab; CDicContentsScene keeps seven tab buttons to match this count.
inline constexpr int kContentsTabs = 7;
inline constexpr const char* kContentsTabPictures[kContentsTabs] = {
    "obj\\z_000_020.bmp", "obj\\z_000_021.bmp", "obj\\z_002_000.bmp", "obj\\z_000_022.bmp",
    "obj\\z_000_023.bmp", "obj\\z_000_024.bmp", "obj\\z_000_025.bmp"};
// Counter digits 0..9 and the separator.
inline constexpr const char* kCounterDigits[10] = {
    "obj\\z_001_000.bmp", "obj\\z_001_001.bmp", "obj\\z_001_002.bmp", "obj\\z_001_003.bmp", "obj\\z_001_004.bmp",
    "obj\\z_001_005.bmp", "obj\\z_001_006.bmp", "obj\\z_001_007.bmp", "obj\\z_001_008.bmp", "obj\\z_001_009.bmp"};
// The separator picture, listed after the ten digit pictures.
inline constexpr const char* kCounterSeparator = "obj\\z_001_010.bmp";

// Word screen.
inline constexpr const char* kWordBackground = "obj\\z_000_000.bmp";
// Ten tabs, as many as the kana rows that ReadDicWords anchors word entries to.
inline constexpr int kWordTabs = 10;
inline constexpr const char* kWordTabPictures[kWordTabs] = {
    "obj\\z_000_001.bmp", "obj\\z_000_002.bmp", "obj\\z_000_003.bmp", "obj\\z_000_004.bmp", "obj\\z_000_005.bmp",
    "obj\\z_000_006.bmp", "obj\\z_000_007.bmp", "obj\\z_000_008.bmp", "obj\\z_000_009.bmp", "obj\\z_000_010.bmp"};
inline constexpr const char* kWordBottom[3] = {"obj\\z_000_016.bmp", "obj\\z_000_017.bmp", "obj\\z_000_018.bmp"};
inline constexpr const char* kWordTrack = "obj\\z_000_014.bmp";
inline constexpr const char* kWordScrollUp = "obj\\z_000_012.bmp";
inline constexpr const char* kWordScrollDown = "obj\\z_000_013.bmp";
inline constexpr const char* kWordKnob = "obj\\z_000_015.bmp";
inline constexpr const char* kPictureButton = "obj\\z_000_011.bmp";

// The system bar of both screens.
inline constexpr const char* kBarFrames[2] = {"obj\\k_000_000.bmp", "obj\\k_000_001.bmp"};
// Strips of four cells; CDicSystemBar shows cell 0 of each.
inline constexpr const char* kBarSprites[4] = {"obj\\k_000_004.bmp", "obj\\k_000_005.bmp", "obj\\k_000_006.bmp",
                                               "obj\\k_000_007.bmp"};
// Strips of four cells, which the bar maps to normal, hover, pressed and disabled rows.
inline constexpr const char* kBarButtons[3] = {"obj\\k_000_011.bmp", "obj\\k_000_012.bmp", "obj\\k_000_013.bmp"};
// Where they stand: the sprites show their first cell only.
struct BarPlace {
    int x, y;
};
// In the same order as kBarSprites; x steps by 72 from one sprite to the next.
inline constexpr BarPlace kBarSpritePlaces[4] = {{148, 461}, {220, 462}, {292, 463}, {364, 462}};
// In the same order as kBarButtons; x steps by 72 and y drops by one pixel per button.
inline constexpr BarPlace kBarButtonPlaces[3] = {{436, 461}, {508, 460}, {580, 459}};

}  // namespace dic
