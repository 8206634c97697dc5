// The replay pages' files: titles, a thumbnail per entry naming its route and
// scene, the two sets of definition files, and a short script (a message
// naming the script) with the choice pictures for every scene the lists
// replay that the story's files do not hold already.
#include "tools/datagen/demo/replays.h"

#include <cstdio>
#include <set>
#include <vector>

#include "engine/adv_script.h"
#include "engine/game_state.h"
#include "platform/encoding.h"
#include "story/flow_names.h"
#include "story/replay_steps.h"
#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/demo/menu_drawing.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/demo/story_scenes.h"
#include "tools/datagen/script_writer.h"
#include "tools/datagen/text_writer.h"

namespace demo {

namespace {

// Thumbnails fill the window of the grid's entry frame.
constexpr int kThumbW = 156, kThumbH = 104;

struct Writer {
    const std::string& folder;
    bool ok = true;
    void Put(const std::string& name, const CPicture& p) { ok = WriteCheckedPicture(folder, name, p) && ok; }
    void Text(const std::string& name, const std::string& text) {
        ok = WriteDataFile(folder, name, BuildDefinitionText(text)) && ok;
    }
};

CPicture Box(int w, int h, std::uint32_t colour, const std::string& label, std::uint32_t ink, int scale) {
    CPicture p = CPicture::Make(w, h, 24);
    FillBox(p, 0, 0, w, h, colour);
    DrawLabelIn(p, {0, 0, w, h}, label, ink, scale);
    return p;
}

// The part of the story a replay's route and scene belong to.
std::string SceneKind(int route, int scene) {
    switch (route) {
        case 0: return "TRAINING";
        case 1: return scene < 9 ? "PROLOGUE" : "HEROINE";
        case 3: return "ENDING";
        default: return "SCENE";
    }
}

CPicture Thumbnail(const std::string& top, const std::string& bottom, std::uint32_t colour) {
    CPicture p = CPicture::Make(kThumbW, kThumbH, 24);
    FillGradient(p, colour, 0x101020);
    DrawLabelIn(p, {4, 16, kThumbW - 4, 40}, top, 0xFFFFFF, 2);
    DrawLabelIn(p, {4, 56, kThumbW - 4, 80}, bottom, 0xFFFF80, 2);
    return p;
}

// A script of one message naming itself, over the sample room, shown with a
// short cross-fade.
std::string Script(const std::string& name) {
    RawScriptFile file;
    RawScriptRecord bg;
    bg.code = 4;
    bg.SetString(0, "adv_room");
    bg.link[0] = 2;
    RawScriptRecord show;
    show.code = 11;
    show.param[0] = 2;
    show.param[1] = 300;
    show.link[0] = 3;
    RawScriptRecord message;
    message.code = 3;
    message.param[2] = 1;
    message.SetString(0, Utf8ToSjis("回想 REPLAY: ") + name);
    message.link[0] = 4;
    RawScriptRecord end;
    end.code = 33;
    file.records = {bg, show, message, end};
    return file.ToBytes();
}

CPicture ChoicePicture(const std::string& name) {
    const int w = story::kChoiceWidth, h = story::kChoiceHeight;
    CPicture p = CPicture::Make(w, h * 3, 24);
    for (int cell = 0; cell < 3; ++cell) {
        FillBox(p, 0, cell * h, w, cell * h + h, 0x101010);
        FillBox(p, 2, cell * h + 2, w - 2, cell * h + h - 2, cell == 0 ? 0x306090 : cell == 1 ? 0x4080C0 : 0x80A0E0);
        DrawLabel(p, 8, cell * h + 9, ShortName(name), 0xFFFFFF, 2);
    }
    SetLabelCells(p, 1, 3);
    return p;
}

// The scripts and pictures of a heroine or training event, from its programme.
void CollectProgramme(const CReplayProgramme& programme, std::set<std::string>& scripts,
                      std::set<std::string>& pictures) {
    for (const SReplayInstruction& in : programme) {
        if (in.kind == SReplayInstruction::kQueue) scripts.insert(in.script);
        for (const auto& picture : in.pictures) pictures.insert(picture);
    }
}

void CollectScene(int route, int scene, std::set<std::string>& scripts, std::set<std::string>& pictures) {
    CGameState state;
    if (route == 0 && scene >= 0 && scene <= 59) {
        const int t = scene / 15, r = scene % 15;
        state.SetValue(157, t);
        state.SetValue(140 + t, r < 12 ? r / 2 : r - 6);
        state.SetValue(144 + t, r < 12 ? r % 2 : (r == 13 ? 1 : 0));
        CollectProgramme(BuildTrainingProgramme(state), scripts, pictures);
    } else if (route == 1 && scene >= 9) {
        // Every branch of the heroine's stages, and the sister event.
        for (int c = 0; c < 5; ++c)
            for (int stage = 0; stage <= 7; ++stage)
                for (int branch = 0; branch < 3; ++branch) {
                    state.Reset();
                    state.SetValue(115, c);
                    state.SetValue(226 + c, stage);
                    state.SetValue(205 + c, branch == 0 ? 200 : 0);
                    state.SetValue(210 + c, branch == 1 ? 200 : 0);
                    state.SetValue(220, 29);
                    CollectProgramme(BuildHeroineProgramme(state), scripts, pictures);
                }
        state.Reset();
        state.SetValue(115, 2);
        state.SetValue(226 + 2, 99);
        CollectProgramme(BuildHeroineProgramme(state), scripts, pictures);
    } else if (route == 3 && scene >= 0 && scene <= 15) {
        char name[40];
        std::snprintf(name, sizeof name, "scr\\end\\day_032_%03d.txt", scene);
        scripts.insert(name);
    }
}

void PrologueFiles(std::set<std::string>& scripts, std::set<std::string>& pictures) {
    char name[40];
    for (int n = 3; n <= 42; ++n) {
        std::snprintf(name, sizeof name, "scr\\day_000\\day_000_%03d.txt", n);
        scripts.insert(name);
    }
    scripts.insert("scr\\day_020\\day_020_001.txt");
    scripts.insert("scr\\day_020\\day_020_003.txt");
    scripts.insert("scr\\day_004\\day_004_002.txt");
    for (int n = 0; n < 16; ++n) {
        std::snprintf(name, sizeof name, "obj\\x_001_%03d.bmp", n);
        pictures.insert(name);
    }
}

std::string SceneThumbnail(int list, int entry) {
    char name[32];
    std::snprintf(name, sizeof name, "sc\\pv%d_%03d.bmp", list + 1, entry);
    return name;
}

std::string AnimeThumbnail(int list, int entry) {
    char name[32];
    std::snprintf(name, sizeof name, "sc\\apv%d_%03d.bmp", list + 1, entry);
    return name;
}

}  // namespace

bool WriteReplayFiles(const std::string& hostFolder) {
    using namespace replays;
    ForgetLabels();
    Writer w{hostFolder};
    // The menu's background, the list tabs and the thumbnail grid's frames and
    // digits are the galleries' and the save page's pictures of those names.
    w.Put("obj\\e_000_016.bmp", Box(200, 28, 0x804040, "SCENE REPLAY", 0xFFFFFF, 2));
    w.Put("obj\\e_001_000.bmp", Box(200, 28, 0x406080, "ANIME REPLAY", 0xFFFFFF, 2));
    char name[40];

    std::set<std::string> scripts, pictures;
    // Scene-replay lists.
    static constexpr std::uint32_t kListColours[4] = {0x806030, 0x305080, 0x404040, 0x803050};
    for (int l = 0; l < 4; ++l) {
        std::string text = "/ scene replays: thumbnail, unlock variable, script\n";
        for (int e = 0; e < kSceneListSizes[l]; ++e) {
            const std::string thumb = SceneThumbnail(l, e);
            w.Put(thumb, Thumbnail(SceneKind(l, e), "SCENE " + std::to_string(e), kListColours[l]));
            text += thumb + "," + std::to_string(UnlockVariable(l, e)) + ",scr\\replay_" + std::to_string(l) + "_" +
                    std::to_string(e) + ".txt\n";
            CollectScene(l, e, scripts, pictures);
        }
        std::snprintf(name, sizeof name, "cfg\\playview%d.txt", l + 1);
        w.Text(name, text);
    }
    // Animation replay lists.
    struct List {
        const SAnimeEntry* entries;
        std::size_t count;
    };
    const List anime[4] = {{kAnimeList0, std::size(kAnimeList0)}, {kAnimeList1, std::size(kAnimeList1)},
                           {nullptr, 0}, {kAnimeList3, std::size(kAnimeList3)}};
    for (int l = 0; l < 4; ++l) {
        std::string text = "/ animation replays: thumbnail, route, scene\n";
        for (std::size_t e = 0; e < anime[l].count; ++e) {
            const SAnimeEntry& entry = anime[l].entries[e];
            const std::string thumb = AnimeThumbnail(l, static_cast<int>(e));
            w.Put(thumb, Thumbnail(SceneKind(entry.route, entry.scene), "SCENE " + std::to_string(entry.scene),
                                   kListColours[l] ^ 0x204020));
            text += thumb + "," + std::to_string(entry.route) + "," + std::to_string(entry.scene) + "\n";
            CollectScene(entry.route, entry.scene, scripts, pictures);
        }
        std::snprintf(name, sizeof name, "pt\\playview%d.txt", l + 1);
        w.Text(name, text);
    }
    PrologueFiles(scripts, pictures);
    // The story's writer writes every script and choice picture that the day
    // schedule names; the replays add only those it does not reach.
    for (const std::string& script : GetFlowScriptNames()) scripts.erase(script);
    for (const std::string& picture : GetFlowChoicePictureNames()) pictures.erase(picture);
    for (const auto& script : scripts) w.ok = WriteDataFile(hostFolder, script, Script(script)) && w.ok;
    for (const auto& picture : pictures) w.Put(picture, ChoicePicture(picture));
    return w.ok;
}

}  // namespace demo
