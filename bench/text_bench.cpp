// Text: laying out a message of 104 full-width characters (4 lines of 26) in a
// text window and drawing all of it, against FreeType loading and rendering the
// same glyphs at the size the layers render them (twice the cell); and one
// frame of a typing window (update and dirty redraw) against the same reference.
#include <benchmark/benchmark.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <functional>
#include <string>

#include "bench/bench_kit.h"
#include "engine/app_base.h"
#include "engine/change_display.h"
#include "graphics/blend_tables.h"
#include "graphics/surface.h"
#include "graphics/text_window.h"
#include "graphics/widget.h"
#include "platform/encoding.h"
#include "platform/window_system.h"

namespace {

// 26 full-width characters, four times over, slightly varied.
const std::string& Message() {
    static const std::string text = Utf8ToSjis(
        "吾輩は猫である。名前はまだ無い。どこで生れたかとんと"
        "見当がつかぬ。何でも薄暗いじめじめした所でニャーニャ"
        "ー泣いていた事だけは記憶している。吾輩はここで始めて"
        "人間というものを見た。しかもあとで聞くとそれは書生だ");
    return text;
}

// Runs body inside an application with a headless 32-bit display.
void InApp(const std::function<void()>& body) {
    CBlendTables::BuildAll();
    ResetWindowSystem();
    benchkit::CBodyApp app([&] {
        CChangeDisplayDDraw changer;
        body();
    });
    app.Run();
}

void SetupWindow(CTextWindow& window) {
    window.SetPosition(20, 300);
    window.SetLineWidth(26);
    window.SetEffectKind(CTextWindow::kEffectFade);
}

void SetText(benchmark::State& state) {
    InApp([&] {
        CTextWindow window;
        SetupWindow(window);
        for (auto _ : state) {
            window.SetText(Message().c_str());
            benchmark::DoNotOptimize(window.GetLayerCount());
        }
        if (window.GetLayerCount() != 104) state.SkipWithError("the message is not 104 characters");
    });
}

void DrawAll(benchmark::State& state) {
    InApp([&] {
        CSurface screen;
        screen.Create(nullptr, 640, 480, false, true, 0);
        CTextWindow window;
        SetupWindow(window);
        window.SetText(Message().c_str());
        window.ShowAllNow();
        for (auto _ : state) {
            window.DrawAll(&screen);
            benchmark::DoNotOptimize(screen.GetPixels());
        }
    });
}

// One frame of a window revealing its message: update, then redraw what changed.
void TypingFrame(benchmark::State& state) {
    InApp([&] {
        CSurface screen;
        screen.Create(nullptr, 640, 480, false, true, 0);
        CTextWindow window;
        SetupWindow(window);
        window.SetTypingInterval(1);
        window.SetText(Message().c_str());
        CWidget root;
        root.AddChild(&window);
        window.StartTyping();
        for (auto _ : state) {
            if (!window.IsBusy()) {
                state.PauseTiming();
                window.HideAll();
                root.DrawDirty(&screen);
                window.StartTyping();
                state.ResumeTiming();
            }
            window.Update();
            root.DrawDirty(&screen);
            benchmark::DoNotOptimize(screen.GetPixels());
        }
    });
}

// FreeType alone: the 104 glyphs loaded and rendered in monochrome at twice the cell.
void FreeTypeReference(benchmark::State& state) {
    FcInit();
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("IPAGothic"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) {
        state.SkipWithError("no IPAGothic");
        return;
    }
    FT_Library library;
    FT_Face face;
    FT_Init_FreeType(&library);
    FT_New_Face(library, reinterpret_cast<const char*>(file), 0, &face);
    FT_Set_Pixel_Sizes(face, 0, 52);  // the em of a 56-pixel cell
    const std::u32string codes = SjisToCodePoints(Message());
    for (auto _ : state) {
        for (char32_t c : codes) {
            FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
            benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    FcPatternDestroy(match);
    FcPatternDestroy(pattern);
}

}  // namespace

BENCHMARK(SetText)->Name("text.window/SetText 104 full-width")->Unit(benchmark::kMillisecond);
BENCHMARK(DrawAll)->Name("text.window/DrawAll 104 full-width")->Unit(benchmark::kMillisecond);
BENCHMARK(TypingFrame)->Name("text.window/typing frame")->Unit(benchmark::kMillisecond);
BENCHMARK(FreeTypeReference)->Name("text.window/=FreeType load+render 104")->Unit(benchmark::kMillisecond);
