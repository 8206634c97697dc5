// The sample game's music as a player hears it: every file it plays as music
// (everything under "bgm") lasts at least 20 s and loops without a click, each
// is a melody of its own rather than one held chord, and each story theme
// holds a drone that no other theme sounds, by which recordings tell them apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/sample_game_cache.h"
#include "tests/support/sound_kit.h"
#include "tools/datagen/demo/story_sounds.h"
#include "tools/datagen/demo/tunes.h"

namespace {

struct SDecoded {
    long rate = 0;
    std::vector<double> mono;  // the channels' mean
    std::vector<double> first;  // the first channel
};

// What libvorbisfile decodes from a file.
SDecoded Decode(const std::string& path) {
    SDecoded d;
    int channels = 0;
    const std::vector<std::int16_t> pcm = Samples(DecodeOggWithLibrary(path, &channels, &d.rate));
    for (std::size_t i = 0; channels > 0 && i + static_cast<std::size_t>(channels) <= pcm.size(); i += channels) {
        double sum = 0;
        for (int c = 0; c < channels; ++c) sum += pcm[i + static_cast<std::size_t>(c)];
        d.mono.push_back(sum / channels);
        d.first.push_back(pcm[i]);
    }
    return d;
}

// The sample's music files, by engine name ("bgm\story_day.ogg").
std::map<std::string, std::string> MusicFiles() {
    std::map<std::string, std::string> files;
    const std::filesystem::path root = GetCachedSampleGame();
    for (const auto& entry : std::filesystem::directory_iterator(root / "bgm"))
        if (entry.is_regular_file()) files["bgm\\" + entry.path().filename().string()] = entry.path().string();
    return files;
}

double MidiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// The strongest note (MIDI 43 to 88) in each tenth of a second of the first 20 s.
std::vector<int> LoudestNotes(const SDecoded& d) {
    const std::size_t span = static_cast<std::size_t>(d.rate / 10);
    const std::vector<double> window = HannWindow(span);
    std::vector<int> notes;
    for (std::size_t begin = 0; begin + span <= d.mono.size() && notes.size() < 200; begin += span) {
        int loudest = 0;
        double top = 0;
        for (int note = 43; note <= 88; ++note) {
            const double level = ToneLevel(d.mono, static_cast<double>(d.rate), begin, window, MidiHz(note));
            if (level > top) top = level, loudest = note;
        }
        notes.push_back(top > 200 ? loudest : 0);
    }
    return notes;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Db(double v, double reference) { return 20 * std::log10(std::max(v, 1e-9) / std::max(reference, 1e-9)); }

}  // namespace

TEST(SampleMusic, EveryMusicFileLastsTwentySecondsAndLoopsWithoutAClick) {
    const auto files = MusicFiles();
    ASSERT_GE(files.size(), 14u);
    for (const auto& [name, path] : files) {
        const SDecoded d = Decode(path);
        ASSERT_GT(d.rate, 0) << name;
        const double seconds = static_cast<double>(d.first.size()) / static_cast<double>(d.rate);
        EXPECT_GE(seconds, 20) << name;
        // The step from the last sample to the first is no larger than the
        // steps the waveform takes within 50 ms of the seam.
        const std::size_t near = static_cast<std::size_t>(d.rate / 20), n = d.first.size();
        ASSERT_GT(n, 2 * near) << name;
        double largest = 0;
        for (std::size_t i = 1; i < near; ++i)
            largest = std::max({largest, std::abs(d.first[i] - d.first[i - 1]),
                                std::abs(d.first[n - i] - d.first[n - i - 1])});
        EXPECT_LE(std::abs(d.first[0] - d.first[n - 1]), 1.5 * largest + 8)
            << name << ": the seam jumps from " << d.first[n - 1] << " to " << d.first[0];
    }
}

// A melody: over the first 20 s the loudest note changes more than once a
// second and visits many notes; two tunes agree on the loudest note in at most
// a third of their tenths of a second.
TEST(SampleMusic, EachMusicFileIsAMelodyOfItsOwn) {
    std::map<std::string, std::vector<int>> melodies;
    for (const auto& [name, path] : MusicFiles()) {
        const std::vector<int> notes = LoudestNotes(Decode(path));
        std::set<int> distinct(notes.begin(), notes.end());
        distinct.erase(0);
        int changes = 0;
        for (std::size_t i = 1; i < notes.size(); ++i) changes += notes[i] != notes[i - 1];
        EXPECT_GE(distinct.size(), 8u) << name << " plays too few notes";
        EXPECT_GE(changes, 25) << name << " hardly changes";
        melodies[name] = notes;
    }
    for (auto a = melodies.begin(); a != melodies.end(); ++a)
        for (auto b = std::next(a); b != melodies.end(); ++b) {
            const std::size_t n = std::min(a->second.size(), b->second.size());
            std::size_t same = 0;
            for (std::size_t i = 0; i < n; ++i) same += a->second[i] != 0 && a->second[i] == b->second[i];
            EXPECT_LT(static_cast<double>(same), n / 3.0) << a->first << " sounds like " << b->first;
        }
}

// Measured as the cross-fade tests measure: every 50 ms over 100 ms, a theme's
// level is the weaker of its two drone tones. In its own file it stays within
// 3 dB of its median; in every other theme's file it stays 26 dB below that.
TEST(SampleMusic, EachStoryThemeHoldsADroneThatNoOtherThemeSounds) {
    using demo::story_sounds::kMoodCount;
    std::vector<SDecoded> themes;
    double drone[kMoodCount][2] = {};
    for (int mood = 0; mood < kMoodCount; ++mood) {
        themes.push_back(Decode(GetCachedSampleGame() + "/bgm/" + demo::story_sounds::kThemes[mood] + ".ogg"));
        ASSERT_GT(themes.back().rate, 0) << mood;
        ASSERT_TRUE(demo::TuneDrone(demo::StoryTune(mood), drone[mood])) << mood;
    }
    auto levels = [&](const SDecoded& d, const double (&hz)[2]) {
        const std::size_t span = static_cast<std::size_t>(d.rate / 10), hop = span / 2;
        const std::vector<double> window = HannWindow(span);
        std::vector<double> out;
        for (std::size_t begin = 0; begin + span <= d.mono.size(); begin += hop)
            out.push_back(std::min(ToneLevel(d.mono, static_cast<double>(d.rate), begin, window, hz[0]),
                                   ToneLevel(d.mono, static_cast<double>(d.rate), begin, window, hz[1])));
        return out;
    };
    double steady[kMoodCount];
    for (int mood = 0; mood < kMoodCount; ++mood) {
        const std::vector<double> own = levels(themes[mood], drone[mood]);
        steady[mood] = Median(own);
        EXPECT_GT(steady[mood], 500) << demo::story_sounds::kThemes[mood];
        const auto [low, high] = std::minmax_element(own.begin(), own.end());
        EXPECT_GE(Db(*low, steady[mood]), -3) << demo::story_sounds::kThemes[mood];
        EXPECT_LE(Db(*high, steady[mood]), 3) << demo::story_sounds::kThemes[mood];
    }
    for (int mood = 0; mood < kMoodCount; ++mood)
        for (int other = 0; other < kMoodCount; ++other) {
            if (other == mood) continue;
            const std::vector<double> heard = levels(themes[mood], drone[other]);
            EXPECT_LE(Db(*std::max_element(heard.begin(), heard.end()), steady[other]), -26)
                << demo::story_sounds::kThemes[mood] << " sounds the drone of " << demo::story_sounds::kThemes[other];
        }
}
