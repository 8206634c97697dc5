// Starting a dictionary screen with 300 entries: the word list (titles, picture
// buttons, knob, panel) and the contents list, each made from scratch as the
// screen factory makes them, against loading the screen's 640x480 background.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "bench/bench_kit.h"
#include "engine/app_base.h"
#include "game/game_app.h"
#include "graphics/blend_tables.h"
#include "graphics/frame_widget.h"
#include "platform/direct_draw.h"
#include "platform/window_system.h"
#include "screens/dic_contents_scene.h"
#include "screens/dic_names.h"
#include "screens/dic_word_scene.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/text_writer.h"

namespace {

namespace fs = std::filesystem;
// The number of dictionary entries in both generated files.
constexpr int kEntries = 300;

const std::string& DictionaryGame() {
    // The data is written once per process. Every tenth word entry opens a group headed by one of
    // ten letters and a title, and the other entries are words. Every third index gets content 5
    // and the rest none; for example, i = 3 gives "#content 5" and i = 1 gives "none". The
    // contents file gets a group line every ten entries and a title for each entry; i = 40 gives
    // group 4 and page 40 % 37 + 1 = 4.
    static const std::string folder = [] {
        std::string path = benchkit::WriteSampleGameFolder("quorvan_bench_dic_");
        std::string words, contents;
        for (int i = 0; i < kEntries; ++i) {
            if (i % 10 == 0) {
                words += "#" + std::string(1, "akstnhmyrw"[(i / 10) % 10]) + "\n#content_title 見出し" +
                         std::to_string(i) + "\n";
                contents += "#" + std::to_string((i / 10) % 7) + "\n";
            } else {
                words += "#content " + std::string(i % 3 == 0 ? "5" : "none") + "\nkey\n単語の見本" +
                         std::to_string(i) + "\n説明の一行目。\n説明の二行目。\n##\n";
            }
            contents += "#title 目次の項目" + std::to_string(i) + " " + std::to_string(i % 37 + 1) + "\n";
        }
        // Both texts pass through BuildDefinitionText before they are written under the
        // dictionary's file names.
        demo::WriteDataFile(path, dic::kWordFile, BuildDefinitionText(words));
        demo::WriteDataFile(path, dic::kContentsFile, BuildDefinitionText(contents));
        return path;
    }();
    return folder;
}

// Runs body inside a started game on the dictionary data.
void InGame(benchmark::State& state, const std::function<void(CGameApp&)>& body) {
    benchkit::RunInFolder(DictionaryGame(), [&] {
        CGameApp game;
        // Three frames run before the body, so the game is already started when the screens are
        // built.
        game.BeginLoop();
        for (int i = 0; i < 3; ++i) game.Step();
        body(game);
        game.EndLoop();
    });
    (void)state;
}

void DicBackgroundLoad(benchmark::State& state) {
    InGame(state, [&](CGameApp&) {
        for (auto _ : state) {
            CFrameWidget background;
            // DoNotOptimize on the result keeps the load from being dropped.
            benchmark::DoNotOptimize(background.LoadImage(dic::kWordBackground, false));
        }
    });
}

template <class Scene>
void DicStart(benchmark::State& state) {
    InGame(state, [&](CGameApp& game) {
        for (auto _ : state) {
            // Each iteration builds, starts and ends a fresh screen, so the timing includes End as
            // well as Start; a null surface is passed to both.
            Scene scene;
            scene.SetGame(&game);
            scene.Start(nullptr);
            // The root's child count is kept alive, so the built list is not optimised away.
            benchmark::DoNotOptimize(scene.GetRoot().GetChildCount());
            scene.End(nullptr);
        }
    });
}

}  // namespace

BENCHMARK(DicBackgroundLoad)->Name("dic.start/=load the 640x480 background")->Unit(benchmark::kMillisecond);
BENCHMARK(DicStart<CDicWordScene>)->Name("dic.start/word screen, 300 entries")->Unit(benchmark::kMillisecond);
BENCHMARK(DicStart<CDicContentsScene>)
    ->Name("dic.start/contents screen, 300 entries")
    ->Unit(benchmark::kMillisecond);
