// The boot screens' display parts: one drawn frame of the finished title
// (background, four strips, figure, logo, prompt, footer) at 16 and 32 bits
// against a memcpy of the frame; one draw of a playing animation object against
// the same; and the glossary marking of a 1,000-byte text against 500 words,
// against looking each word up in the text with std::string::find.
#include <benchmark/benchmark.h>

#include <sys/types.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_kit.h"
#include "engine/app_base.h"
#include "engine/glossary.h"
#include "game/game_app.h"
#include "game/parts/anime_object.h"
#include "game/parts/text_panel.h"
#include "graphics/blend_tables.h"
#include "graphics/scene_switcher.h"
#include "graphics/screen.h"
#include "platform/direct_draw.h"
#include "platform/encoding.h"
#include "platform/window.h"
#include "platform/window_system.h"
#include "screens/title_scene.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/text_writer.h"

namespace {

namespace fs = std::filesystem;

// The sample game is written only on the first call, because the static is initialised once per
// process. Every benchmark in this file then shares that folder, and Words() also writes its word
// file inside it.
const std::string& Folder() {
    static const std::string folder = benchkit::WriteSampleGameFolder("quorvan_bench_title_");
    return folder;
}

// Runs body with the game object up over the sample game, no scene current.
void InGame(const std::function<void(CGameApp&)>& body) {
    benchkit::RunInFolder(Folder(), [&] {
        CGameApp game;
        game.BeginLoop();
        // Scene 0 is requested and one Step is taken so the switcher acts on the request before
        // body runs. EndLoop comes only after body returns, so body must finish its use of the
        // game first.
        game.GetSceneSwitcher()->RequestScene(0);
        game.Step();
        body(game);
        game.EndLoop();
    });
}

// This is the reference cost for a whole frame. A bytesPerPixel of 2 copies 640*480*2 = 614,400
// bytes, and 4 copies 1,228,800. DoNotOptimize and ClobberMemory keep the compiler from dropping
// the copy.
void FrameCopy(benchmark::State& state, int bytesPerPixel) {
    std::vector<unsigned char> from(640u * 480u * static_cast<unsigned>(bytesPerPixel), 1), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void TitleFrame(benchmark::State& state, int depth) {
    InGame([&](CGameApp& game) {
        // SetMode reports the depth it actually set. When that differs from the depth asked for,
        // the case is skipped rather than timed at the wrong depth.
        if (game.GetScreen()->SetMode(depth) != depth) {
            state.SkipWithError("display depth not offered");
            return;
        }
        CTitleScene title;
        title.SetGame(&game);
        CSurfaceBase* target = game.GetScreen()->GetBackBuffer();
        title.Start(target);
        title.Step(true);  // the finished layout, strips scrolling
        for (auto _ : state) {
            // Each timed iteration advances the title one frame and then draws all of it into the
            // back buffer. The timing therefore includes both the layout update and the full draw.
            title.Step(false);
            title.Draw(target);
            benchmark::DoNotOptimize(target->GetPixels());
        }
        game.GetScreen()->SetMode(0);
    });
}

void AnimeDraw(benchmark::State& state) {
    InGame([&](CGameApp& game) {
        CAnimeObject anime;
        // Each iteration both advances the playing animation and draws it with the whole 640x480
        // area as the clip. The time covers the update as well as the drawing.
        anime.LoadDefinition(demo::kDemoAnime);
        anime.SetPosition(200, 120);
        anime.SetSpeed(1);
        anime.Play(2);
        CSurfaceBase* target = game.GetScreen()->GetBackBuffer();
        for (auto _ : state) {
            anime.Update();
            anime.Draw(target, 0, 0, 640, 480);
            benchmark::DoNotOptimize(target->GetPixels());
        }
    });
}

// 500 two- to four-character words, three of which occur in the text.
std::string WordFile() {
    // The twenty entries are indexed two ways below, by i % 20 and by (i / 20) % 20. Every word
    // past the third therefore starts with ん, which no piece of MarkedText contains.
    static const char* const kKana[] = {"あ", "い", "う", "え", "お", "か", "き", "く", "け", "こ",
                                        "さ", "し", "す", "せ", "そ", "た", "ち", "つ", "て", "と"};
    std::string text = "#content_title あ\n";
    for (int i = 0; i < 500; ++i) {
        // The first three words are 用語あ, 用語い and 用語う, which are exactly the terms in MarkedText.
        // For the rest, i = 45 gives ん + kKana[5] + kKana[2] = んかう. From i = 400 on, (i / 20) % 20
        // wraps to 0 again, so some words repeat earlier ones; for example, i = 403 gives the same
        // word as i = 3.
        std::string word = i < 3 ? std::string("用語") + kKana[i] : std::string("ん") + kKana[i % 20] + kKana[(i / 20) % 20];
        text += "#content 1\nx\n" + word + "\n";
    }
    return text;
}

std::string MarkedText() {
    std::string text;
    static const char* const kPieces[] = {"今日は", "用語あ", "について", "/n", "話す。", "用語い", "と", "用語う"};
    // In Shift-JIS each full-width character is 2 bytes, so one cycle of the eight pieces is 42
    // bytes. Twenty-three cycles make 966 bytes, and six more pieces bring the text to exactly
    // 1000, where the loop stops.
    for (int i = 0; text.size() < 1000; ++i) text += Utf8ToSjis(kPieces[i % 8]);
    return text.substr(0, SjisPrefixLength(text, 1000));
}

// The glossary is a static shared by FindWords and MarkWords. It is built only while it is empty,
// so if a load yields no entries, the next call writes and loads the file again.
CGlossary& Words() {
    static CGlossary glossary;
    if (glossary.GetCount() == 0) {
        const std::string path = Folder() + "/cfg/bench_words.txt";
        fs::create_directories(Folder() + "/cfg");
        const Bytes bytes = BuildDefinitionText(WordFile());
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        const fs::path previous = fs::current_path();
        // LoadFrom is given a relative path with a backslash. The working directory is therefore
        // moved into the game folder for the load and then put back.
        fs::current_path(Folder());
        glossary.LoadFrom("cfg\\bench_words.txt");
        fs::current_path(previous);
    }
    return glossary;
}

// This reference needs no game. For each entry it counts every occurrence by restarting the search
// one byte past the last hit, so overlapping hits are counted too.
void FindWords(benchmark::State& state) {
    const std::string text = MarkedText();
    const CGlossary& glossary = Words();
    for (auto _ : state) {
        std::size_t found = 0;
        for (const CGlossaryEntry& e : glossary.GetEntries())
            for (std::size_t at = text.find(e.text); at != std::string::npos; at = text.find(e.text, at + 1)) ++found;
        benchmark::DoNotOptimize(found);
    }
}

void MarkWords(benchmark::State& state) {
    // The text and glossary are built before InGame, so their setup stays outside the timing.
    const std::string text = MarkedText();
    const CGlossary& glossary = Words();
    InGame([&](CGameApp&) {
        CTextPanel panel;
        panel.SetGlossary(&glossary);
        std::size_t links = 0;
        for (auto _ : state) {
            panel.MarkWords(text.c_str());
            links = panel.GetLinks().size();
            // Emptying the window is paused out of the timing. Each timed MarkWords call therefore
            // starts on a window whose text was just reset.
            state.PauseTiming();
            panel.GetCurrentWindow().SetText("");  // drops the colour marks
            state.ResumeTiming();
        }
        // The counter holds the link count of the last iteration only.
        state.counters["links"] = static_cast<double>(links);
    });
}

}  // namespace

// Each drawing case sits in the same group as its memcpy reference of matching bytes per pixel: 2
// for 16 bits and 4 for 32. The animation is measured against the 4-byte copy.
BENCHMARK_CAPTURE(FrameCopy, "title.frame16/=memcpy", 2)->Name("title.frame16/=memcpy 640x480x2");
BENCHMARK_CAPTURE(TitleFrame, "title.frame16/draw", 16)->Name("title.frame16/draw");
BENCHMARK_CAPTURE(FrameCopy, "title.frame32/=memcpy", 4)->Name("title.frame32/=memcpy 640x480x4");
BENCHMARK_CAPTURE(TitleFrame, "title.frame32/draw", 32)->Name("title.frame32/draw");
BENCHMARK_CAPTURE(FrameCopy, "anime.draw/=memcpy", 4)->Name("anime.draw/=memcpy 640x480x4");
BENCHMARK(AnimeDraw)->Name("anime.draw/playing object");
BENCHMARK(FindWords)->Name("glossary.mark/=std::string::find x500");
BENCHMARK(MarkWords)->Name("glossary.mark/1000 bytes x 500 words");
