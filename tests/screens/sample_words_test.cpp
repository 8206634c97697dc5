// The sample game's words on the options page, read as a player reads them:
// the word is found on the screen by its drawn letters, under the caption of
// its group, and a click on it must do what it says. And the sliders' knobs
// sit on their bars at every value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/screen_ids.h"
#include "game/system_config.h"
#include "graphics/scene_switcher.h"
#include "graphics/screen.h"
#include "screens/config_page.h"
#include "screens/mode_menu.h"
#include "screens/options_page.h"
#include "tests/support/game_runner.h"
#include "tests/support/rgb_bmp.h"
#include "tests/support/surface_pictures.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/demo/label_check.h"
#include "tools/datagen/demo/sample_game.h"

namespace {

// A picture of the data folder by its engine name.
SRgbPicture ReadPicture(const CTempFolder& folder, std::string engineName) {
    std::replace(engineName.begin(), engineName.end(), '\\', '/');
    return ReadRgbBmp(folder.ReadFile(engineName));
}

// The options page's pictures written afresh, with the words the builder drew
// on each and where their ink lies.
class CDrawnWords {
public:
    CDrawnWords() {
        demo::ClearLabelCounts();
        m_Written = demo::WriteGalleryFiles(m_Folder.GetPath());
        m_Pictures = demo::GetCheckedPictures();
        demo::ClearLabelCounts();
    }
    bool IsWritten() const { return m_Written && !m_Pictures.empty(); }
    const std::vector<demo::SCheckedPicture>& GetPictures() const { return m_Pictures; }
    const SRgbPicture& Picture(const std::string& name) {
        auto found = m_Read.find(name);
        if (found == m_Read.end()) found = m_Read.emplace(name, ReadPicture(m_Folder, name)).first;
        return found->second;
    }

private:
    CTempFolder m_Folder;
    bool m_Written = false;
    std::vector<demo::SCheckedPicture> m_Pictures;
    std::map<std::string, SRgbPicture> m_Read;
};

SRgbPicture Grab(CGameRunner& r) {
    CSurfaceBase& screen = *r.Game().GetScreen()->GetBackBuffer();
    SRgbPicture p;
    screen.GetSize(p.width, p.height);
    p.pixels.resize(static_cast<std::size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) p.pixels[static_cast<std::size_t>(y) * p.width + x] = pictures::GetRgb(screen, x, y);
    return p;
}

bool SameRegion(const SRgbPicture& screen, int sx, int sy, const SRgbPicture& picture, const demo::SLabelBox& box) {
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (screen.At(sx + x - box.left, sy + y - box.top) != picture.At(x, y)) return false;
    return true;
}

// A word as it shows on the screen: the box its ink covers there, and the
// screen place of the top-left corner of the picture that carries it.
struct SShownWord {
    demo::SLabelBox ink;
    int pictureX = 0, pictureY = 0;
    std::string picture;
};

// Every place where the screen shows the ink of a drawn label with this text.
constexpr int kGround = 3;
std::vector<SShownWord> FindWord(const SRgbPicture& screen, CDrawnWords& words, const std::string& text) {
    std::vector<SShownWord> found;
    for (const demo::SCheckedPicture& drawn : words.GetPictures())
        for (const auto& label : drawn.labels) {
            if (label.text != text) continue;
            const SRgbPicture& picture = words.Picture(drawn.name);
            // The ink with a few columns of its ground either side, so that
            // "SPEAKER 1" is not found at the start of "SPEAKER 16".
            const demo::SLabelBox box{std::max(0, label.ink.left - kGround), label.ink.top,
                                      std::min(picture.width, label.ink.right + kGround), label.ink.bottom};
            const int w = box.right - box.left, h = box.bottom - box.top;
            if (picture.width == 0 || w <= 0 || h <= 0 || box.right > picture.width || box.bottom > picture.height)
                continue;
            for (int sy = 0; sy + h <= screen.height; ++sy)
                for (int sx = 0; sx + w <= screen.width; ++sx) {
                    if (!SameRegion(screen, sx, sy, picture, box)) continue;
                    const demo::SLabelBox ink{sx + label.ink.left - box.left, sy, sx + label.ink.right - box.left, sy + h};
                    const bool seen = std::any_of(found.begin(), found.end(), [&](const SShownWord& s) {
                        return s.ink.left == ink.left && s.ink.top == ink.top;
                    });
                    if (!seen) found.push_back({ink, sx - box.left, sy - box.top, drawn.name});
                }
        }
    return found;
}

bool Inside(const demo::SLabelBox& inner, const demo::SLabelBox& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

CConfigScene* OpenOptions(CGameRunner& r) {
    r.Switcher().CallScene(kScreenOptions);
    if (!r.WaitForScreen(kScreenOptions, 10)) return nullptr;
    r.Frame(35);
    auto* menu = dynamic_cast<CModeMenu*>(r.Switcher().GetCurrentScene());
    return menu ? dynamic_cast<CConfigScene*>(menu->GetPage()) : nullptr;
}

}  // namespace

// A player looks for the caption of a group of options, then for the word on
// one of its buttons, clicks it, and the option takes the value the word says.
TEST(SampleWords, AClickOnAnOptionsWordDoesWhatTheWordSays) {
    CDrawnWords words;
    ASSERT_TRUE(words.IsWritten());
    const struct {
        int panel;
        const char* caption;
        const char* word;
        int option, before, after;
    } cases[] = {
        {0, "MOVIES", "OFF", CSystemConfig::kMovies, 1, 0},
        {0, "MOVIES", "ON", CSystemConfig::kMovies, 0, 1},
        {2, "VOICE BY SPEAKER", "SPEAKER 1", CSystemConfig::kVoiceFirst, 0, 1},
        {2, "VOICE BY SPEAKER", "SPEAKER 5", CSystemConfig::kVoiceFirst + 4, 0, 1},
        {2, "VOICE BY SPEAKER", "SPEAKER 16", CSystemConfig::kVoiceFirst + 5, 0, 1},
        {2, "VOICE BY SPEAKER", "SPEAKER 17", CSystemConfig::kVoiceFirst + 6, 0, 1},
    };
    CGameRunner runner;
    runner.Run([&](CGameRunner& r) {
        r.Frame(2);
        CSystemConfig& config = *r.Game().GetSystemConfig();
        CConfigScene* page = OpenOptions(r);
        ASSERT_NE(page, nullptr);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.caption) + " / " + c.word);
            config.SetWorking(c.option, c.before);
            page->SelectPanel(c.panel, false);
            r.MoveMouse(630, 470);
            r.Frame(3);
            const SRgbPicture screen = Grab(r);
            const std::vector<SShownWord> captions = FindWord(screen, words, c.caption);
            ASSERT_EQ(captions.size(), 1u) << "the caption is not shown once";
            const SRgbPicture& frame = words.Picture(captions[0].picture);
            const demo::SLabelBox group{captions[0].pictureX, captions[0].pictureY,
                                        captions[0].pictureX + frame.width, captions[0].pictureY + frame.height};
            std::vector<SShownWord> buttons;
            for (const SShownWord& shown : FindWord(screen, words, c.word))
                if (Inside(shown.ink, group)) buttons.push_back(shown);
            ASSERT_EQ(buttons.size(), 1u) << "the word is not shown once in its group";
            const demo::SLabelBox& ink = buttons[0].ink;
            r.ClickAt((ink.left + ink.right) / 2, (ink.top + ink.bottom) / 2);
            EXPECT_TRUE(r.FrameUntil([&] { return config.GetWorking(c.option) == c.after; }, 10))
                << "value " << c.option << " is " << config.GetWorking(c.option);
            r.Frame(8);
        }
        page->SelectPanel(0, false);
        r.Frame(3);
        r.SaveFrame("sample_words_options_display");
        page->SelectPanel(2, false);
        r.Frame(3);
        r.SaveFrame("sample_words_options_sound");
    });
}

// Each slider's knob, at each of the 21 values, shows wholly on its bar, where
// a click gives the value it shows, and the bar lies inside its section's
// frame on the screen.
TEST(SampleWords, EachKnobSitsOnItsBarAtEveryValue) {
    struct Slider {
        int panel, knob, option;
        int barX, barY, knobOffset, knobY;
        const char* frame;
        int frameX, frameY;
    };
    constexpr Slider kSliders[] = {
        {0, 0, CSystemConfig::kWindowTransparency, 32, 418, 28, 438, "obj\\g_000_019.bmp", 8, 384},
        {2, 0, CSystemConfig::kMusicVolume, 45, 130, 41, 150, "obj\\g_000_014.bmp", 8, 96},
        {2, 1, CSystemConfig::kSoundVolume, 45, 210, 41, 230, "obj\\g_000_015.bmp", 8, 176},
        {2, 2, CSystemConfig::kVoiceVolume, 45, 290, 41, 310, "obj\\g_000_016.bmp", 8, 256},
    };
    CGameRunner runner;
    runner.Run([&](CGameRunner& r) {
        r.Frame(2);
        CSystemConfig& config = *r.Game().GetSystemConfig();
        const SRgbPicture bar = ReadPicture(r.Folder(), kConfigSliderBar);
        ASSERT_GT(bar.width, 0);
        CConfigScene* page = OpenOptions(r);
        ASSERT_NE(page, nullptr);
        r.MoveMouse(630, 470);
        for (int panel : {0, 2}) {
            for (int value = 0; value <= 100; value += 5) {
                for (const Slider& s : kSliders)
                    if (s.panel == panel) config.SetWorking(s.option, value);
                page->SelectPanel(panel, false);
                CConfigPage& shown = *page->GetPanel();
                r.Frame(2);
                const SRgbPicture with = Grab(r);
                for (int k = 0; k < shown.GetSliderCount(); ++k) shown.GetKnob(k).SetAlpha(0);
                r.Frame(2);
                const SRgbPicture without = Grab(r);
                if (value == 0 || value == 100) r.SaveFrame("sample_words_knobs_" + std::to_string(panel) + "_" + std::to_string(value));
                for (const Slider& s : kSliders) {
                    if (s.panel != panel) continue;
                    SCOPED_TRACE("value " + std::to_string(s.option) + " = " + std::to_string(value));
                    int x = 0, y = 0, w = 0, h = 0;
                    CFrameWidget& knob = shown.GetKnob(s.knob);
                    knob.GetPosition(x, y);
                    knob.GetImageSize(w, h);
                    EXPECT_EQ(x, s.knobOffset + value * 16 / 5);
                    EXPECT_EQ(y, s.knobY);
                    // The knob's visible pixels: where hiding it changes the screen.
                    const demo::SLabelBox barBox{s.barX, s.barY, s.barX + bar.width, s.barY + bar.height};
                    int visible = 0, astray = 0;
                    for (int py = std::max(0, y); py < std::min(480, y + h); ++py)
                        for (int px = std::max(0, x); px < std::min(640, x + w); ++px) {
                            if (with.At(px, py) == without.At(px, py)) continue;
                            ++visible;
                            const bool onBar = px >= barBox.left && px < barBox.right && py > barBox.top &&
                                               py < barBox.bottom;
                            if (!onBar || ConfigSliderValue(px, s.barX, bar.width) != value) ++astray;
                        }
                    EXPECT_GT(visible, 0) << "the knob does not show";
                    EXPECT_EQ(astray, 0) << "knob pixels off its bar or off its value's place";
                    const SRgbPicture frame = ReadPicture(r.Folder(), s.frame);
                    const demo::SLabelBox frameBox{s.frameX, s.frameY, s.frameX + frame.width, s.frameY + frame.height};
                    EXPECT_TRUE(Inside(barBox, frameBox)) << "the bar leaves its frame";
                    EXPECT_TRUE(Inside(frameBox, {0, 0, 640, 480})) << "the frame leaves the screen";
                }
            }
        }
    });
}
