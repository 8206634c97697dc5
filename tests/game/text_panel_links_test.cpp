// The text panel's glossary marking: which characters turn red and which link
// rectangles it records, on one line, across a line break and across the wrap.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/parts/text_panel.h"
#include "graphics/text_layer.h"
#include "platform/encoding.h"
#include "tests/support/game_runner.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/text_writer.h"

namespace {

// Words "用語" and "辞書", rows 1 and 2 of the word list (row 0 is the
// heading); the system-voice data present only when asked (the sample game
// brings it along, so it is taken out otherwise).
void WriteGlossary(CGameRunner& r, bool voice) {
    demo::WriteDataFile(r.Folder().GetPath(), "cfg\\dic_word.txt",
                        BuildDefinitionText("#content_title あ\n#content 1\nx\n用語\n#content 2\nx\n辞書\n"));
    const std::filesystem::path voiceFolder = std::filesystem::path(r.Folder().GetPath()) / "data" / "システムボイス";
    std::filesystem::remove_all(voiceFolder);
    if (voice) r.Folder().WriteFile("data/システムボイス/sys_i/sys_i_003.wav", "RIFF");
    ASSERT_EQ(std::filesystem::exists(voiceFolder), voice);
}

struct Cell {
    int w = 0, h = 0;
};

Cell MeasureCell(CTextPanel& panel) {
    Cell c;
    panel.GetCurrentWindow().GetTextExtent(Utf8ToSjis("　").c_str(), c.w, c.h);
    return c;
}

COLORREF ColourAt(CTextPanel& panel, int layer) {
    CTextLayer* l = panel.GetCurrentWindow().GetLayer(layer);
    return l ? l->GetTextColor() : 0x123456;
}

}  // namespace

TEST(TextPanelLinks, GlossaryWordsAreMarkedOnALineAcrossABreakAndAcrossTheWrap) {
    CGameRunner runner;
    WriteGlossary(runner, true);
    runner.Run([](CGameRunner& r) {
        r.Frame(1);
        CTextPanel panel;
        panel.SetWordLinks(true);
        const Cell cell = MeasureCell(panel);
        ASSERT_GT(cell.w, 0);
        const int step = cell.h + 4;  // the window's line step at line spacing 4
        struct Case {
            const char* what;
            std::string text;
            std::vector<CTextPanel::WordLink> links;
            std::vector<int> red;  // layers coloured
        };
        const int w = cell.w, top = 368, bottom = 368 + cell.h + 2;
        const std::string wide25 = Utf8ToSjis("あいうえおかきくけこさしすせそたちつてとなにぬねの");
        const std::vector<Case> cases = {
            {"mid-line", Utf8ToSjis("あいう用語えお"), {{6 + 3 * w, top, 6 + 5 * w, bottom, 1}}, {3, 4}},
            {"across /n",
             Utf8ToSjis("あいう用/n語えお"),
             {{6 + 3 * w, top, 6 + 4 * w, bottom, 1}, {6, top + step, 6 + w, bottom + step, 1}},
             {3, 4}},
            {"across the wrap",
             wide25 + Utf8ToSjis("用語"),
             {{6 + 25 * w, top, 6 + 26 * w, bottom, 1}, {6, top + step, 6 + w, bottom + step, 1}},
             {25, 26}},
            {"twice, two words",
             Utf8ToSjis("辞書と用語と用語"),
             // The glossary is walked from its last word to its first.
             {{6, top, 6 + 2 * w, bottom, 2}, {6 + 3 * w, top, 6 + 5 * w, bottom, 1}, {6 + 6 * w, top, 6 + 8 * w, bottom, 1}},
             {0, 1, 3, 4, 6, 7}},
            {"no word", Utf8ToSjis("用と語"), {}, {}},
        };
        for (const Case& c : cases) {
            panel.SetText(c.text.c_str());
            const auto& links = panel.GetLinks();
            ASSERT_EQ(links.size(), c.links.size()) << c.what;
            for (std::size_t i = 0; i < links.size(); ++i) {
                const auto& a = links[i];
                const auto& b = c.links[i];
                EXPECT_EQ((std::array{a.left, a.top, a.right, a.bottom, a.word}),
                          (std::array{b.left, b.top, b.right, b.bottom, b.word}))
                    << c.what << " link " << i;
            }
            const int count = panel.GetCurrentWindow().GetLayerCount();
            for (int layer = 0; layer < count; ++layer) {
                const bool red = std::find(c.red.begin(), c.red.end(), layer) != c.red.end();
                EXPECT_EQ(ColourAt(panel, layer), red ? CTextPanel::kLinkColor : 0xFFFFFFu) << c.what << " " << layer;
            }
        }
        panel.Clear();
        EXPECT_TRUE(panel.GetLinks().empty());
        panel.SetWordLinks(false);
        panel.SetText(Utf8ToSjis("用語").c_str());
        EXPECT_TRUE(panel.GetLinks().empty());
        EXPECT_EQ(ColourAt(panel, 0), 0xFFFFFFu);
    });
}

TEST(TextPanelLinks, WithoutTheSystemVoiceDataNothingIsMarked) {
    CGameRunner runner;
    WriteGlossary(runner, false);
    runner.Run([](CGameRunner& r) {
        r.Frame(1);
        CTextPanel panel;
        panel.SetWordLinks(true);
        panel.SetText(Utf8ToSjis("用語").c_str());
        EXPECT_TRUE(panel.GetLinks().empty());
        EXPECT_EQ(ColourAt(panel, 0), 0xFFFFFFu);
    });
}

TEST(TextPanelLinks, TheWrapNeverSplitsADoubleByteCharacter) {
    // One single-byte character first: the 26th full-width one no longer fits.
    const std::string text = "a" + Utf8ToSjis("あいうえおかきくけこさしすせそたちつてとなにぬねのは") + "/n" + "b";
    const std::vector<PanelChar> chars = LayOutPanelText(text.c_str(), 26);
    ASSERT_EQ(chars.size(), 28u);
    for (const PanelChar& c : chars) EXPECT_LE(c.column + c.length, 52) << c.offset;
    EXPECT_EQ(chars[25].line, 0);
    EXPECT_EQ(chars[26].line, 1);  // the 26th full-width character
    EXPECT_EQ(chars[26].column, 0);
    EXPECT_EQ(chars[27].line, 2);  // after the "/n"
    // Exactly 26 full-width characters, then "/n": one new line, not two.
    const std::string full = Utf8ToSjis("あいうえおかきくけこさしすせそたちつてとなにぬねのは") + "/nb";
    const std::vector<PanelChar> exact = LayOutPanelText(full.c_str(), 26);
    EXPECT_EQ(exact.back().line, 1);
    // A lead byte at the end is dropped.
    const std::string cut = std::string("x") + '\x82';
    EXPECT_EQ(LayOutPanelText(cut.c_str(), 26).size(), 1u);
}
