// The sample story's music, voices and effects, and the heroines' system
// voices of the menus.
#include "tools/datagen/demo/story_sounds.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "screens/main_menu_scene.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/demo/tunes.h"
#include "tools/datagen/sound_writer.h"

namespace demo::story_sounds {

namespace {

constexpr DWORD kRate = 22050;

// The folder ("day_003") and the number after the last '_' of the file
// ("012") of a story script path.
void SplitPath(const std::string& path, std::string& folder, int& number) {
    folder.clear();
    const std::size_t slash = path.rfind('\\');
    if (slash != std::string::npos) {
        const std::size_t before = slash == 0 ? std::string::npos : path.rfind('\\', slash - 1);
        const std::size_t from = before == std::string::npos ? 0 : before + 1;
        folder = path.substr(from, slash - from);
    }
    const std::size_t under = path.rfind('_');
    number = under == std::string::npos ? -1 : std::atoi(path.c_str() + under + 1);
}

}  // namespace

int HeroineOf(const std::string& path) {
    std::string folder;
    int number = 0;
    SplitPath(path, folder, number);
    for (int h = 0; h < 5; ++h)
        if (folder == kHeroineFolders[h]) return h + 1;
    return 0;
}

}  // namespace demo::story_sounds

namespace demo {

namespace {

using namespace story_sounds;

RawScriptRecord Command(int code, std::initializer_list<std::int32_t> params, const char* s0 = nullptr) {
    RawScriptRecord r;
    r.code = code;
    int i = 0;
    for (std::int32_t p : params) r.param[static_cast<std::size_t>(i++)] = p;
    if (s0) r.SetString(0, s0);
    return r;
}

// Inserts records before the record at index (links are 1-based record
// numbers): a link to that record now reaches the inserted ones, which run
// into it; links to later records follow them.
void InsertBefore(RawScriptFile& file, std::size_t index, std::vector<RawScriptRecord> added) {
    if (added.empty() || index > file.records.size()) return;
    const auto shift = static_cast<std::int32_t>(added.size());
    const auto first = static_cast<std::int32_t>(index) + 1;
    for (RawScriptRecord& r : file.records)
        for (std::int32_t& link : r.link)
            if (link > first) link += shift;
    for (std::size_t k = 0; k < added.size(); ++k)
        added[k].link[0] = first + static_cast<std::int32_t>(k) + 1;
    file.records.insert(file.records.begin() + static_cast<std::ptrdiff_t>(index), added.begin(), added.end());
}

}  // namespace

void AddStorySounds(RawScriptFile& file, const story_plan::SStoryCue& cue) {
    if (file.records.empty()) return;
    std::size_t firstMessage = file.records.size();
    for (std::size_t i = 0; i < file.records.size(); ++i) {
        RawScriptRecord& r = file.records[i];
        if (r.code != 3) continue;
        if (firstMessage == file.records.size()) firstMessage = i;
        if (cue.voice < 1 || cue.voice > 5) continue;
        r.param[2] = cue.voice;
        r.SetString(2, kVoices[cue.voice - 1]);
    }
    if (cue.effect && firstMessage < file.records.size())
        InsertBefore(file, firstMessage, {Command(15, {0, 100, 0, 0, 0, 0, 0}, cue.effect)});
    if (!cue.startsTheme) return;
    // The theme fades in on its own channel while the others fade out.
    std::vector<RawScriptRecord> music;
    for (int other = 0; other < kMoodCount; ++other)
        if (other != cue.mood) music.push_back(Command(13, {other, kThemeFadeTime}));
    music.push_back(Command(12, {static_cast<std::int32_t>(cue.mood), kThemeVolume, kThemeFadeTime, 0}, kThemes[cue.mood]));
    InsertBefore(file, 0, std::move(music));
}

namespace {

// A chord of sine tones, each at amplitude, for ms.
std::string Chord(std::initializer_list<double> hz, DWORD ms, double amplitude = 4000) {
    const DWORD frames = FramesForMs(kRate, ms);
    std::vector<std::int32_t> mix(static_cast<std::size_t>(frames) * 2, 0);
    for (double f : hz) {
        const std::vector<std::int16_t> tone = ToneSamples(2, kRate, frames, f, amplitude);
        for (std::size_t i = 0; i < mix.size() && i < tone.size(); ++i) mix[i] += tone[i];
    }
    std::vector<std::int16_t> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i)
        samples[i] = static_cast<std::int16_t>(std::max(-32767, std::min(32767, mix[i])));
    return OggVorbisFile(2, kRate, samples, 0.1f);
}

std::string Ogg(const char* folder, const char* name) { return std::string(folder) + name + ".ogg"; }

}  // namespace

bool WriteStorySoundFiles(const std::string& host) {
    bool ok = true;
    // Each mood's tune, which loops as the theme plays.
    for (int mood = 0; mood < kMoodCount; ++mood)
        ok = WriteDataFile(host, Ogg("bgm\\", kThemes[mood]), TuneFile(StoryTune(mood))) && ok;
    // Each heroine's voice: a tone and its fifth, a step higher per heroine.
    static constexpr double kVoiceHz[5] = {600, 680, 760, 840, 920};
    for (int h = 0; h < 5; ++h)
        ok = WriteDataFile(host, Ogg("voice\\", kVoices[h]), Chord({kVoiceHz[h], kVoiceHz[h] * 1.5}, 700, 7000)) && ok;
    ok = WriteDataFile(host, Ogg("se\\", kEventChime), Chord({1319, 1568}, 300, 7000)) && ok;
    ok = WriteDataFile(host, Ogg("se\\", kEndingBell), Chord({988, 1480, 1976}, 600, 6000)) && ok;
    ok = WriteDataFile(host, Ogg("se\\", kTrainingWhistle), Chord({1760}, 250, 8000)) && ok;
    return ok;
}

bool WriteSystemVoiceFiles(const std::string& host) {
    // The main menu's buttons speak 010 to 018, the system bar's heroine
    // buttons 017 to 020 and clicks on the menu's heroine 030 to 035: one
    // file a number, a tone per heroine and number.
    bool ok = true;
    static constexpr char kLetters[5] = {'f', 'n', 'i', 'c', 'm'};
    for (int h = 0; h < 5; ++h) {
        std::vector<int> numbers;
        for (int n = 10; n <= 20; ++n) numbers.push_back(n);
        for (int n = 30; n <= 35; ++n) numbers.push_back(n);
        for (int n : numbers) {
            const double hz = 450 + 40 * h + 12 * n;
            ok = WriteDataFile(host, SystemVoiceName(kLetters[h], n), Chord({hz, hz * 1.25}, 400, 6000)) && ok;
        }
    }
    return ok;
}

}  // namespace demo
