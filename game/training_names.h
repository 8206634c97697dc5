// The pictures, animations and sounds of the training scenes, in one place so
// that the game and the data builder name the same files.
#pragma once

namespace training {

// Trainees: 0 f, 1 n, 2 i, 3 c (and a fifth, the summary's extra button).
inline constexpr int kTrainees = 4;
inline constexpr int kKinds = 9;

// Selection scene.
inline constexpr const char* kSelectBackground = "bg\\bg_009_000.bmp";
inline constexpr const char* kSelectHeader = "obj\\t_010_033.bmp";  // 1 x 2 cells
// Trainee buttons, strips of 1 x 4 (the fifth is the summary's only).
inline constexpr const char* kTraineeButtons[] = {"obj\\t_010_000.bmp", "obj\\t_010_001.bmp", "obj\\t_010_002.bmp",
                                                  "obj\\t_010_003.bmp", "obj\\t_010_004.bmp"};
// Kind buttons 0..8, strips of 1 x 4.
inline constexpr const char* kKindButtons[kKinds] = {"obj\\t_010_034.bmp", "obj\\t_010_035.bmp", "obj\\t_010_036.bmp",
                                                     "obj\\t_010_037.bmp", "obj\\t_010_038.bmp", "obj\\t_010_039.bmp",
                                                     "obj\\t_010_040.bmp", "obj\\t_010_041.bmp", "obj\\t_010_044.bmp"};
// Kind icons 0..8 (1 x 2 cells) and the two variant icons (variant 0, variant 1).
inline constexpr const char* kKindIcons[kKinds] = {"obj\\t_010_005.bmp", "obj\\t_010_006.bmp", "obj\\t_010_007.bmp",
                                                   "obj\\t_010_008.bmp", "obj\\t_010_009.bmp", "obj\\t_010_010.bmp",
                                                   "obj\\t_010_011.bmp", "obj\\t_010_012.bmp", "obj\\t_010_015.bmp"};
inline constexpr const char* kVariantIcons[2] = {"obj\\t_012_001.bmp", "obj\\t_012_000.bmp"};
inline constexpr const char* kConfirmPanel = "obj\\t_000_019.bmp";
inline constexpr const char* kConfirmYes = "obj\\t_000_020.bmp";  // 1 x 3
inline constexpr const char* kConfirmNo = "obj\\t_000_021.bmp";   // 1 x 3
inline constexpr const char* kFocusMarker = "obj\\t_012_005.bmp";
inline constexpr const char* kQuestionPanel = "obj\\t_012_002.bmp";
inline constexpr const char* kQuestionFirst = "obj\\t_012_003.bmp";   // 1 x 3
inline constexpr const char* kQuestionSecond = "obj\\t_012_004.bmp";  // 1 x 3

// Card table.
inline constexpr const char* kCards[6] = {"obj\\t_010_057.bmp", "obj\\t_010_058.bmp", "obj\\t_010_059.bmp",
                                          "obj\\t_010_060.bmp", "obj\\t_010_061.bmp", "obj\\t_010_062.bmp"};
inline constexpr const char* kRowLabels[4] = {"obj\\t_010_063.bmp", "obj\\t_010_064.bmp", "obj\\t_010_065.bmp",
                                              "obj\\t_010_066.bmp"};
// Digits 0..9: strips whose top third is the digit.
inline constexpr const char* kDigits[10] = {
    "obj\\t_011_000.bmp", "obj\\t_011_001.bmp", "obj\\t_011_002.bmp", "obj\\t_011_003.bmp", "obj\\t_011_004.bmp",
    "obj\\t_011_005.bmp", "obj\\t_011_006.bmp", "obj\\t_011_007.bmp", "obj\\t_011_008.bmp", "obj\\t_011_009.bmp"};
inline constexpr const char* kMarkSet = "obj\\t_011_010.bmp";
inline constexpr const char* kMarkClear = "obj\\t_011_011.bmp";

// Trainee windows of the training scenes.
struct TraineeWindow {
    const char* frame;
    int x, y;
    const char* background;
    int backgroundRestX, backgroundY;
    const char* animation;  // printf pattern with the animation number 1..4
    int animationRestX, animationY;
    const char* secondFrame;  // the visit scene's highlighted window
    int secondAnimX, secondAnimY;
    int statusX, statusY;
};
inline constexpr TraineeWindow kWindows[kTrainees] = {
    {"obj\\u_010_024.bmp", 312, 8, "obj\\u_010_028.bmp", -358, 2, "obj\\f_%02d\\f_%02d.txt", 169, 2,
     "obj\\u_010_032.bmp", 481, 10, 328, 12},
    {"obj\\u_010_025.bmp", 288, 232, "obj\\u_010_029.bmp", -391, 3, "obj\\n_%02d\\n_%02d.txt", 170, 3,
     "obj\\u_010_033.bmp", 458, 235, 296, 238},
    {"obj\\u_010_026.bmp", 8, 8, "obj\\u_010_030.bmp", -485, 2, "obj\\i_%02d\\i_%02d.txt", 162, 2, "obj\\u_010_034.bmp",
     170, 10, 16, 12},
    {"obj\\u_010_027.bmp", 8, 232, "obj\\u_010_031.bmp", -294, 3, "obj\\c_%02d\\c_%02d.txt", 8, 3, "obj\\u_010_035.bmp",
     16, 235, 16, 238},
};
inline constexpr const char* kAnimationLetters = "fnic";
inline constexpr const char* kStartBanner = "obj\\u_000_001.bmp";
inline constexpr const char* kEndBanner = "obj\\u_000_002.bmp";
inline constexpr const char* kMorningLabel = "obj\\i_001_011.bmp";
inline constexpr const char* kAfternoonLabel = "obj\\i_001_012.bmp";
inline constexpr const char* kStatusHop = "obj\\u_000_008.bmp";
inline constexpr const char* kStatusBreathe = "obj\\u_000_009.bmp";
// Visit scene: the kind images 0..8 and the visited mark.
inline constexpr const char* kKindImages[kKinds] = {"obj\\u_010_000.bmp", "obj\\u_010_001.bmp", "obj\\u_010_002.bmp",
                                                    "obj\\u_010_003.bmp", "obj\\u_010_004.bmp", "obj\\u_010_005.bmp",
                                                    "obj\\u_010_006.bmp", "obj\\u_010_007.bmp", "obj\\u_010_010.bmp"};
inline constexpr const char* kVisitedMark = "obj\\u_011_000.bmp";
inline constexpr const char* kNoneButton = "obj\\u_010_023.bmp";  // 1 x 3
inline constexpr const char* kSweepSound = "se\\se_235.ogg";

// Summary scene.
inline constexpr const char* kSummaryBackground = "bg\\bg_000_002.bmp";
inline constexpr const char* kNameImages[5] = {"obj\\t_010_028.bmp", "obj\\t_010_029.bmp", "obj\\t_010_030.bmp",
                                               "obj\\t_010_031.bmp", "obj\\t_010_032.bmp"};
inline constexpr int kComments = 12;
inline constexpr const char* kCommentImages[kComments] = {
    "obj\\t_010_069.bmp", "obj\\t_010_070.bmp", "obj\\t_010_071.bmp", "obj\\t_010_072.bmp",
    "obj\\t_010_073.bmp", "obj\\t_010_074.bmp", "obj\\t_010_075.bmp", "obj\\t_010_076.bmp",
    "obj\\t_010_077.bmp", "obj\\t_010_078.bmp", "obj\\t_010_079.bmp", "obj\\t_010_080.bmp"};

}  // namespace training
