// The dictionary screens' files: the two definition files and every picture
// of the contents screen, the word screen and their system bar. Each picture
// is a panel with its own name (and, for buttons, a label and a shade per
// cell) in a small block font, so a screenshot tells which screen, page and
// button state is shown.
#include <algorithm>
#include <cstdio>
#include <string>

#include "screens/dic_contents_scene.h"
#include "screens/dic_names.h"
#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/demo/label.h"
#include "tools/datagen/demo/menu_drawing.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/demo/small_font.h"
#include "tools/datagen/text_writer.h"

namespace demo {

namespace {

constexpr unsigned kKey = 0x00FF00;

// rows cells stacked, each a framed panel of the colour (brighter when
// hovered, darker when pressed), with a label centred inside the frame (the
// picture's name when there is none): a word in capitals, or arrows in the
// small font.
CPicture Panel(const std::string& name, int w, int h, int rows, unsigned colour, const std::string& label = "",
               int maxScale = 3, ELabelFont font = ELabelFont::kCaps) {
    CPicture p = CPicture::Make(w, h * rows, 24);
    const std::string text = label.empty() ? ShortName(name) : label;
    constexpr int kPercents[4] = {100, 150, 60, 40};
    for (int r = 0; r < rows; ++r) {
        const unsigned fill = rows > 1 ? Shade(colour, kPercents[r % 4]) : colour;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool border = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
                p.Set(x, r * h + y, border ? 0xE0E0E0 : fill);
            }
        DrawLabelIn(p, {3, r * h + 3, w - 3, (r + 1) * h - 3}, text, 0xFFFFFF, maxScale, font);
    }
    return p;
}

// A full-screen gradient with the name and a caption.
CPicture Backdrop(const std::string& name, unsigned top, unsigned bottom, const std::string& caption) {
    CPicture p = CPicture::Make(640, 480, 24);
    for (int y = 0; y < 480; ++y) {
        auto mix = [&](int shift) {
            const int a = (top >> shift) & 0xFF, b = (bottom >> shift) & 0xFF;
            return static_cast<unsigned>(a + (b - a) * y / 479) << shift;
        };
        const unsigned c = mix(16) | mix(8) | mix(0);
        for (int x = 0; x < 640; ++x) p.Set(x, y, ((x / 32 + y / 32) % 2) ? c : Shade(c, 85));
    }
    // Above the tabs and the list (both screens start them at y 64).
    DrawSmallText(p, 140, 20, caption, 0xFFFFFF, 4);
    DrawSmallText(p, 8, 48, ShortName(name), 0xFFFFFF, 2);
    return p;
}

// A counter digit or the separator on the key colour.
CPicture Digit(const std::string& text) {
    CPicture p = CPicture::Make(16, 18, 24);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 16; ++x) p.Set(x, y, kKey);
    DrawSmallText(p, 3, 2, text, 0xFFFF40, 3);
    return p;
}

// A picture page: a big page number and the page's name.
CPicture Page(int page) {
    const std::string name = CDicContentsScene::PagePicture(page);
    CPicture p = CPicture::Make(608, 264, 24);
    constexpr unsigned kColours[5] = {0x3060A0, 0x308060, 0x806030, 0x703070, 0x507080};
    const unsigned colour = kColours[page % 5];
    for (int y = 0; y < 264; ++y)
        for (int x = 0; x < 608; ++x) {
            const bool border = x < 4 || y < 4 || x >= 604 || y >= 260;
            p.Set(x, y, border ? 0xF0F0F0 : ((x - y / 2) % 48 < 24 ? colour : Shade(colour, 80)));
        }
    DrawSmallText(p, 24, 24, "page " + std::to_string(page), 0xFFFFFF, 10);
    DrawSmallText(p, 24, 200, ShortName(name), 0xFFFF80, 4);
    return p;
}

constexpr const char* kContentsText =
    "/ contents of the mechanism dictionary: #0..#6 anchor the tabs\n"
    "#0\n"
    "#title 基本操作 1\n"
    "#title 画面の見方 2\n"
    "#space\n"
    "#1\n"
    "#title 研修の流れ 3\n"
    "#title 研修の種類 4\n"
    "#title 目次だけの項目 none\n"
    "#2\n"
    "#title 一日の流れ 5\n"
    "#title 休日の過ごし方 6\n"
    "#space\n"
    "#3\n"
    "#title 好感度 7\n"
    "#title 能力値 8\n"
    "#4\n"
    "#title セーブとロード 9\n"
    "#title おまけ 10\n"
    "#5\n"
    "#title 用語辞典の使い方 11\n"
    "#title 音声の設定 12\n"
    "#6\n"
    "#title 最後のページ 37\n"
    "#title ページ番号なし\n";

// One kana row: an anchor, a heading, then its words.
struct Word {
    const char* key;
    const char* title;
    const char* picture;
    const char* body;  // lines separated by '\n'
};
struct Row {
    char anchor;
    const char* heading;
    Word words[2];
};
constexpr Row kRows[] = {
    {'a', "あ行", {{"あいさつ", "挨拶", "none", "朝に交わす言葉。\n一日の始まりに欠かせない。"},
                   {"いいん", "委員", "3", "研修を見守る役目。\n絵の付いた言葉の例。"}}},
    {'k', "か行", {{"けんしゅう", "研修", "4", "一日に二度行う訓練。\n種類は九つある。"},
                   {"こうかんど", "好感度", "7", "ヒロインの気持ち。\n二百を超えない。"}}},
    {'s', "さ行", {{"せーぶ", "セーブ", "9", "進み具合を残すこと。"}, {"しゅうちゅう", "集中指導", "none", "一人を選んで指導する。"}}},
    {'t', "た行", {{"ちょうれい", "朝礼", "none", "毎朝の集まり。"}, {"てすと", "テスト", "none", "研修の成果を見る。"}}},
    {'n', "な行", {{"にってい", "日程", "5", "一日の流れ。"}, {"のうりょく", "能力値", "8", "三つの値で表す。"}}},
    {'h', "は行", {{"ひろいん", "ヒロイン", "none", "物語の主役たち。"}, {"ほうか", "放課後", "none", "研修の後の時間。"}}},
    {'m', "ま行", {{"まいにち", "毎日", "none", "繰り返される日々。"}, {"もくじ", "目次", "11", "辞典の入り口。"}}},
    {'y', "や行", {{"やすみ", "休み", "6", "研修のない日。"}, {"よてい", "予定", "none", "先の計画。"}}},
    {'r', "ら行", {{"りょう", "寮", "none", "皆が暮らす建物。"}, {"ろうか", "廊下", "none", "教室をつなぐ道。"}}},
    {'w', "わ行", {{"わだい", "話題", "none", "会話の種。"}, {"わすれもの", "忘れ物", "37", "最後のページの例。"}}},
};

std::string WordText() {
    std::string text = "/ words of the dictionary: #a..#w anchor the kana-row tabs\n";
    for (const Row& row : kRows) {
        text += std::string("#") + row.anchor + "\n#content_title " + row.heading + "\n";
        for (const Word& w : row.words) {
            text += std::string("#content ") + w.picture + "\n" + w.key + "\n" + w.title + "\n" + w.body + "\n##\n";
        }
    }
    return text;
}

}  // namespace

bool WriteDictionaryFiles(const std::string& hostFolder) {
    using namespace dic;
    ForgetLabels();
    struct CheckedWriter {
        const std::string& folder;
        bool ok = true;
        void Put(const std::string& name, const CPicture& picture) {
            ok = WriteCheckedPicture(folder, name, picture) && ok;
        }
        void Text(const std::string& name, const std::string& utf8) {
            ok = WriteDataFile(folder, name, BuildDefinitionText(utf8)) && ok;
        }
    } w{hostFolder};
    w.Text(kContentsFile, kContentsText);
    w.Text(kWordFile, WordText());

    // Contents screen.
    w.Put(kContentsBackground, Backdrop(kContentsBackground, 0x204868, 0x0C1C30, "contents"));
    // Bottom buttons: the word dictionary, back to the word last shown (or
    // out), out of the dictionary.
    constexpr const char* kBottomLabels[3] = {"WORDS", "BACK", "CLOSE"};
    w.Put(kContentsBottom[0], Panel(kContentsBottom[0], 112, 28, 3, 0x3070B0, kBottomLabels[0]));
    w.Put(kContentsBottom[1], Panel(kContentsBottom[1], 112, 28, 3, 0x3090A0, kBottomLabels[1]));
    w.Put(kContentsBottom[2], Panel(kContentsBottom[2], 112, 28, 3, 0x906040, kBottomLabels[2]));
    w.Put(kPagePlate, Panel(kPagePlate, 128, 24, 1, 0x303030, " "));
    w.Put(kPagePrevious, Panel(kPagePrevious, 20, 18, 3, 0x5080C0, "<", 2, ELabelFont::kLowerCase));
    w.Put(kPageNext, Panel(kPageNext, 20, 18, 3, 0x5080C0, ">", 2, ELabelFont::kLowerCase));
    w.Put(kPageBack, Panel(kPageBack, 112, 28, 3, 0x7050A0, "LIST"));
    w.Put(kContentsTrack, Panel(kContentsTrack, 16, 216, 1, 0x404040, " "));
    w.Put(kContentsScrollUp, Panel(kContentsScrollUp, 16, 16, 3, 0x6080A0, "^", 2, ELabelFont::kLowerCase));
    w.Put(kContentsScrollDown, Panel(kContentsScrollDown, 16, 16, 3, 0x6080A0, "v", 2, ELabelFont::kLowerCase));
    w.Put(kContentsKnob, Panel(kContentsKnob, 16, 40, 1, 0xD0A040, " "));
    // The tabs name the groups of the contents they scroll to.
    constexpr const char* kTabLabels[kContentsTabs] = {"BASICS", "TRAINING", "DAYS", "STATUS", "SAVING", "HELP", "LAST"};
    for (int t = 0; t < kContentsTabs; ++t)
        w.Put(kContentsTabPictures[t], Panel(kContentsTabPictures[t], 96, 28, 3, 0x407050 + 0x080400 * t, kTabLabels[t], 2));
    for (int d = 0; d < 10; ++d) w.Put(kCounterDigits[d], Digit(std::to_string(d)));
    w.Put(kCounterSeparator, Digit("/"));
    for (int page = 1; page <= kPageCount; ++page) w.Put(CDicContentsScene::PagePicture(page), Page(page));

    // Word screen.
    w.Put(kWordBackground, Backdrop(kWordBackground, 0x603048, 0x1C0C18, "words"));
    constexpr const char* kKana[kWordTabs] = {"A", "KA", "SA", "TA", "NA", "HA", "MA", "YA", "RA", "WA"};
    for (int t = 0; t < kWordTabs; ++t)
        w.Put(kWordTabPictures[t], Panel(kWordTabPictures[t], 56, 32, 3, 0x905070, kKana[t]));
    constexpr const char* kWordLabels[1] = {"CONTENTS"};
    w.Put(kWordBottom[0], Panel(kWordBottom[0], 112, 28, 3, 0x3070B0, kWordLabels[0]));
    w.Put(kWordTrack, Panel(kWordTrack, 16, 216, 1, 0x404040, " "));
    w.Put(kWordScrollUp, Panel(kWordScrollUp, 16, 16, 3, 0xA06080, "^", 2, ELabelFont::kLowerCase));
    w.Put(kWordScrollDown, Panel(kWordScrollDown, 16, 16, 3, 0xA06080, "v", 2, ELabelFont::kLowerCase));
    w.Put(kWordKnob, Panel(kWordKnob, 16, 40, 1, 0x40C0D0, " "));
    w.Put(kPictureButton, Panel(kPictureButton, 30, 24, 3, 0xC08030, "PIC", 2));

    // The system bar's frames and buttons are the adventure scene's own
    // pictures, written with it (adventure.cpp).
    return w.ok;
}

}  // namespace demo
