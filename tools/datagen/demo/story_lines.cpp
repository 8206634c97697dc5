/*
 * Builds the one-line message of each story script. PlaceOf picks a narration table from the
 * script's folder, its heroine and whether a day's evening table plays it. LineOf takes the day
 * and script number from the file stem to index a table, fills in a name, converts the text to
 * Shift-JIS and appends the bracketed stem as a tag.
 */
#include "tools/datagen/demo/story_lines.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/encoding.h"
#include "story/day_flow_tables.h"
#include "story/flow_program.h"
#include "tools/datagen/demo/story_sounds.h"

namespace demo::story_lines {

namespace {

using Table = const char* const[kTableSize];

// Each sentence leaves room on its line for the tag: at most 18 full-width
// characters, the heroines' words at most 13 after a name and its brackets.
constexpr Table kPrologueLines = {
    "春の風が、新しい季節を運んでくる。",   "見知らぬ町での暮らしが始まる。",
    "荷ほどきの手を止めて、窓の外を見た。", "坂の上に、これから通う学園が見える。",
    "桜並木の下を、ゆっくりと歩いていく。", "胸の奥が、少しだけ高鳴っていた。",
    "初めての教室は、思ったより広かった。", "廊下の向こうから笑い声が響く。",
};
constexpr Table kDaytimeLines = {
    "朝の光が、教室を白く照らしている。", "チャイムが鳴り、一日が動き出した。",
    "昼休みの中庭は、今日もにぎやかだ。", "窓の外で、鳥が二羽さえずっている。",
    "午後の授業は、眠気との戦いだった。", "購買のパンは、今日も売り切れ寸前だ。",
    "黒板の文字を、ノートに写していく。", "掲示板に新しい知らせが貼られていた。",
};
constexpr Table kEveningLines = {
    "夕焼けが、校舎を茜色に染めていく。", "帰り道の影が、長く伸びていた。",
    "部室の窓から、夕方の風が吹き込む。", "一番星が、西の空に光り始めた。",
    "街灯がひとつずつ灯っていく。",       "今日の出来事を、ひとつずつ思い返す。",
    "夕飯の匂いが、どこからか漂ってくる。", "静かな夜が、ゆっくりと降りてきた。",
};
constexpr Table kTrainingLines = {
    "グラウンドに、号令の声が響き渡る。", "息を整えて、もう一度走り出す。",
    "汗が額を伝い、地面に落ちた。",       "タイムが、昨日より少し縮んだ。",
    "練習メニューが、黒板に並んでいる。", "仲間の声援が、背中を押してくれる。",
    "最後の一本まで、全力を出し切った。", "ストレッチで、固くなった体をほぐす。",
};
// "%s" stands for the heroine's name.
constexpr Table kHeroineEventLines = {
    "%sが、こちらに手を振った。",       "廊下の先で、%sが待っていた。",
    "%sの姿を、人混みの中に見つけた。", "屋上に、%sがひとり立っている。",
    "%sが、小さく息をのんだ。",         "振り向くと、%sがすぐ後ろにいた。",
    "%sと並んで、校門をくぐる。",       "%sの横顔が、大人びて見えた。",
};
constexpr Table kEndingLines = {
    "長かった一か月が、静かに幕を下ろす。", "約束の場所に、春の光が満ちていた。",
    "あの日々は、きっと忘れない。",         "手を振って、新しい道を歩き出す。",
    "卒業式の鐘が、遠くで鳴っている。",     "積み重ねた時間が、確かにここにある。",
    "空はどこまでも、青く澄んでいた。",     "物語は、次の季節へと続いていく。",
};
// Indexed by EPlace, so these tables must stay in the enum's order.
constexpr const char* const* kNarration[kPlaceCount] = {kPrologueLines, kDaytimeLines,      kEveningLines,
                                                        kTrainingLines, kHeroineEventLines, kEndingLines};
// What the heroines say.
constexpr Table kWords = {
    "今日もよろしくね！",   "ねえ、少し話せるかな？",   "一緒に帰ってもいい？", "次はうまくやるからね。",
    "ありがとう、助かったよ。", "明日も、ここで会えるよね？", "もっと強くなりたいんだ。", "今日は楽しかったね。",
};

// The folder ("day_003") and the stem ("day_003_012") of a script path.
void SplitPath(const std::string& path, std::string& folder, std::string& stem) {
    const std::size_t slash = path.rfind('\\');
    const std::size_t from = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    // Only backslashes separate folders. "scr\\day_003\\day_003_012.txt" gives stem "day_003_012"
    // and folder "day_003". A dot before the last slash is ignored, so nothing is cut from a
    // folder name.
    stem = path.substr(from, dot == std::string::npos || dot < from ? std::string::npos : dot - from);
    folder.clear();
    if (slash != std::string::npos && slash > 0) {
        const std::size_t before = path.rfind('\\', slash - 1);
        const std::size_t start = before == std::string::npos ? 0 : before + 1;
        folder = path.substr(start, slash - start);
    }
}

// The day a stem names and its script number: "day_003_012" is day 3,
// script 12; "fuk_d05_000" day 5; "pr1_013_002" episode 13 and "fuk_lv2_001"
// level 2 stand in for the day.
void DayAndNumber(const std::string& stem, int& day, int& number) {
    day = 0;
    number = 0;
    const std::size_t first = stem.find('_');
    const std::size_t last = stem.rfind('_');
    if (first == std::string::npos) return;
    // Only digits between the first and last underscore build the day, so "fuk_lv2_001" gives day
    // 2 and number 1. A stem with a single underscore, such as "day_003", gives day 0 and number
    // 0.
    for (std::size_t i = first + 1; i < stem.size() && i < last; ++i)
        if (std::isdigit(static_cast<unsigned char>(stem[i]))) day = day * 10 + (stem[i] - '0');
    if (last != first) number = std::atoi(stem.c_str() + last + 1);
}

// Every script the days' evening tables can play.
const std::set<std::string>& EveningScripts() {
    static const std::set<std::string> scripts = [] {
        std::set<std::string> found;
        for (int day = 1; day <= 30; ++day) {
            char folder[16];
            std::snprintf(folder, sizeof folder, "day_%03d", day);
            const SFlowContext context = MakeFlowContext(folder, folder);
            for (const SFlowOp& op : DayProgram(EDayTable::kEvening, day)) {
                // A script op names one script, a selection up to four and a branch up to five.
                // Negative entries are empty slots.
                const std::size_t choices = op.op == EFlowOp::kScript   ? 1
                                            : op.op == EFlowOp::kSelect ? 4
                                            : op.op == EFlowOp::kBranch ? 5
                                                                        : 0;
                for (std::size_t i = 0; i < choices; ++i)
                    if (op.arg[i] >= 0) found.insert(FlowScriptPath(context, op.arg[i]));
            }
        }
        return found;
    }();
    return scripts;
}

std::string Fill(const char* text, const char* name) {
    std::string out = text;
    // Only the first "%s" is replaced. A text without one comes back unchanged.
    const std::size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, name);
    return out;
}

}  // namespace

EPlace PlaceOf(const std::string& path) {
    std::string folder, stem;
    SplitPath(path, folder, stem);
    if (folder == "day_000") return kPrologue;
    if (folder == "end") return kEnding;
    // The prologue and ending folders are tested first, so they keep their own tables whatever
    // HeroineOf returns. A heroine's script then outranks training and the day tables.
    if (story_sounds::HeroineOf(path) != 0) return kHeroineEvent;
    if (folder.size() == 3 && folder.rfind("pr", 0) == 0) return kTraining;
    return EveningScripts().count(path) ? kEvening : kDaytime;
}

std::string TagOf(const std::string& path) {
    std::string folder, stem;
    SplitPath(path, folder, stem);
    return "[" + stem + "]";
}

std::string LineOf(const std::string& path, const story_plan::SStoryCue& cue) {
    std::string folder, stem;
    SplitPath(path, folder, stem);
    int day = 0, number = 0;
    DayAndNumber(stem, day, number);
    // The next script of a day and the same script of the next day each take
    // another sentence.
    const int heroine = story_sounds::HeroineOf(path);
    // For "day_003_012" with no heroine, pick is (15 + 12) % 8 = 3. The next script moves one
    // sentence on and the next day five.
    const int pick = (day * 5 + number + 3 * heroine) % kTableSize;
    std::string text;
    // A voice outside 1 to 5 falls through to narration, where the heroine taken from the path, if
    // any, fills the %s.
    if (cue.voice >= 1 && cue.voice <= 5) {
        text = std::string(kHeroineNames[cue.voice - 1]) + "「" + kWords[pick] + "」";
    } else {
        const EPlace place = PlaceOf(path);
        const char* name = heroine != 0 ? kHeroineNames[heroine - 1] : "";
        text = Fill(kNarration[place][pick], name);
    }
    const std::string line = Utf8ToSjis(text);
    const std::string tag = TagOf(path);
    const std::string space = Utf8ToSjis("　");
    // Lengths are in Shift-JIS bytes, two per full-width character. An 18-character sentence (36
    // bytes) plus the space (2) plus "[day_000_010]" (13) comes to 51 bytes, which fits on one
    // line.
    if (line.size() + space.size() + tag.size() <= static_cast<std::size_t>(kLineColumns))
        return line + space + tag;
    return line + "/n" + tag;
}

}  // namespace demo::story_lines
