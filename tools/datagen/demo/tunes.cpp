// The sample game's music: scores as data and the small synthesiser that
// plays them into a seamless loop.
#include "tools/datagen/demo/tunes.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "tools/datagen/sound_writer.h"

namespace demo {

namespace {

// An instrument: the strengths of the first six partials, an envelope (times
// in seconds: a raised-cosine attack, an exponential decay towards the
// sustain level, a raised-cosine release after the note's gate), the share of
// a note's length that it holds, and its colour: vibrato depth in semitones,
// tremolo depth, and the detune in Hz of a second copy at half strength.
struct SInstrument {
    double partial[6];
    double attack, decay, sustain, release;
    double gate;
    double vibrato = 0, tremolo = 0, chorus = 0;
};

// Leads.
constexpr SInstrument kFlute{{1, .25, .08, 0, 0, 0}, .06, .4, .8, .12, .95, .12};
constexpr SInstrument kClarinet{{1, 0, .35, 0, .15, 0}, .04, .5, .75, .1, .95, .05};
constexpr SInstrument kSquare{{1, 0, .33, 0, .2, 0}, .005, .15, .5, .04, .6};
constexpr SInstrument kMusicBox{{1, .4, 0, .25, 0, .1}, .003, .35, 0, .2, 1};
constexpr SInstrument kOrgan{{1, .6, .4, .25, .15, .1}, .03, 1, 1, .08, .97, 0, .04};
constexpr SInstrument kElectricPiano{{1, .35, 0, .15, 0, 0}, .004, .6, .25, .15, .9, 0, 0, .9};
constexpr SInstrument kBrass{{1, .5, .33, .25, .2, .16}, .08, .6, .7, .12, .95, .06};
constexpr SInstrument kReed{{1, .7, .5, .35, .25, .15}, .03, .5, .85, .06, .9, 0, 0, 1.5};
constexpr SInstrument kPiano{{1, .5, .25, .15, .08, .04}, .003, .5, .15, .25, .95};
constexpr SInstrument kPizzicato{{1, .3, .15, 0, 0, 0}, .003, .12, 0, .08, 1};
constexpr SInstrument kVibes{{1, 0, 0, .3, 0, 0}, .004, .8, .1, .3, 1, 0, .3};
constexpr SInstrument kOboe{{1, .9, .6, .5, .3, .2}, .05, .4, .8, .1, .92, .08};
// Accompaniment.
constexpr SInstrument kHarp{{1, .3, .1, .05, 0, 0}, .003, .5, .05, .3, 1};
constexpr SInstrument kStrings{{1, .5, .3, .2, .1, .05}, .25, 1, 1, .4, 1, 0, 0, 1.2};
constexpr SInstrument kSoftPluck{{1, .2, .05, 0, 0, 0}, .005, .3, .1, .15, 1};
// Basses.
constexpr SInstrument kSoftBass{{1, .3, .1, 0, 0, 0}, .01, .6, .6, .1, .9};
constexpr SInstrument kPluckBass{{1, .5, .25, .1, 0, 0}, .005, .25, .3, .06, .8};

enum class EScale { Major, Minor };
// Where the accompaniment plays its chord in a bar.
enum class EPattern {
    Arpeggio,  // eighths: root, third, fifth, third
    Alberti,   // eighths: root, fifth, third, fifth
    Block,     // the chord on every beat
    Offbeat,   // the chord on every second eighth
    Pad,       // the chord held through the bar
    Waltz,     // the chord on every beat but the first
    Pulse,     // the chord on every eighth, short
};
enum class EBass {
    Whole,      // the root through the bar
    RootFifth,  // the root, then the fifth for the bar's last half (last beat in three)
    Octaves,    // eighths of the root and its octave
    Walk,       // quarters: root, fifth, octave, fifth
};

// A score. The melody is written in scale degrees of the key whose degree 1 is
// the MIDI note tonic: "5:2" is the fifth for two eighths, "#7" and "b3" raise
// and lower a degree, "'" and "," move it an octave up or down, "r" rests,
// and "|" ends a bar (each bar must fill its eighths). The chords are one a
// bar, by root degree: a diatonic triad, or with "M", "m", "d" a major, minor
// or diminished one, "7" adding the diatonic seventh. The score plays twice;
// the second time under a harmony a third below the melody, with the second
// accompaniment pattern.
struct STuneScore {
    ETune tune;
    const char* name;
    int tonic;
    EScale scale;
    int beats;  // a bar's beats (quarters)
    double bpm;
    const char* chords;
    const char* melody;
    const SInstrument& lead;
    const SInstrument& accompaniment;
    const SInstrument& bass;
    EPattern pattern, secondPattern;
    EBass bassLine;
    bool kick;
    double echo;       // feedback of an echo three eighths late
    int drone[2];      // MIDI notes of a story theme's drone, 0 for none
};

constexpr STuneScore kScores[kTuneCount] = {
    {ETune::StoryDay, "day", 60, EScale::Major, 4, 120, "1 5 6 3 4 1 2 5",
     "5:2 3:1 5:1 1':3 7:1 | 2':3 1':1 7:2 5:2 | 6:3 7:1 1':2 6:2 | 5:4 3:2 5:2 |"
     "4:2 6:2 1':3 6:1 | 5:2 3:2 1:2 3:2 | 2:2 4:2 6:2 2':2 | 7:4 5:2 r:2",
     kFlute, kSoftPluck, kSoftBass, EPattern::Arpeggio, EPattern::Alberti, EBass::RootFifth, false, .2, {79, 88}},
    {ETune::StoryEvening, "evening", 57, EScale::Minor, 3, 100, "1 6 3 7 4 1 5M 1",
     "5:2 1':2 7:1 6:1 | 6:3 1':1 3':2 | 3':3 2':1 1':2 | 7:4 5:2 |"
     "4:2 6:2 1':2 | 1':3 7:1 6:1 5:1 | 5:2 #7:2 2':2 | 1':4 r:2",
     kClarinet, kHarp, kSoftBass, EPattern::Waltz, EPattern::Arpeggio, EBass::Whole, false, .25, {81, 84}},
    {ETune::StoryTraining, "training", 62, EScale::Major, 4, 132, "1 1 4 5 6 4 5 5",
     "1:1 1:1 3:1 5:1 1':2 5:2 | 6:2 5:2 3:2 1:2 | 4:2 6:2 1':3 6:1 | 5:3 4:1 3:2 2:2 |"
     "3:2 6:2 1':2 6:2 | 1':2 7:2 6:2 4:2 | 5:2 6:1 7:1 1':2 7:2 | 5:4 r:4",
     kSquare, kSoftPluck, kPluckBass, EPattern::Pulse, EPattern::Offbeat, EBass::Octaves, true, 0, {78, 86}},
    {ETune::StoryHeroine, "heroine", 65, EScale::Major, 4, 112, "1 6 4 5 1 3 4 5",
     "3:4 2:2 1:2 | 6,:4 1:2 2:2 | 4:4 3:2 2:2 | 2:6 5,:2 |"
     "3:4 5:2 6:2 | 5:4 3:4 | 4:3 3:1 2:2 4:2 | 2:4 r:4",
     kMusicBox, kStrings, kSoftBass, EPattern::Pad, EPattern::Arpeggio, EBass::Whole, false, .3, {82, 89}},
    {ETune::StoryEnding, "ending", 55, EScale::Major, 4, 116, "1 4 1 5 6 2 5 1",
     "3':4 2':2 1':2 | 2':2 3':2 4':4 | 5':4 3':4 | 2':6 r:2 |"
     "3':4 2':2 1':2 | 1':2 7:2 6:4 | 5:2 6:2 7:2 2':2 | 1':6 r:2",
     kOrgan, kStrings, kSoftBass, EPattern::Block, EPattern::Arpeggio, EBass::Whole, false, .15, {83, 91}},
    {ETune::StoryInterlude, "interlude", 61, EScale::Major, 4, 126, "17 47 37 67 27 57 17 57",
     "5:3 3:1 1:2 3:2 | 4:2 6:2 1':4 | 7:3 6:1 5:2 3:2 | 6:4 r:2 4:2 |"
     "2:2 4:2 6:2 1':2 | 7:3 6:1 5:4 | 3:2 5:2 1':2 5:2 | 6:2 5:2 r:4",
     kElectricPiano, kSoftPluck, kPluckBass, EPattern::Offbeat, EPattern::Pad, EBass::Walk, false, .25, {80, 85}},
    {ETune::Title, "title", 63, EScale::Major, 4, 108, "1 5 6 3 4 1 4 5",
     "1:2 5:2 1':4 | 2':3 1':1 7:4 | 1':2 6:2 3':4 | 2':4 7:4 |"
     "1':3 7:1 6:2 4:2 | 5:3 6:1 5:2 3:2 | 4:2 6:2 1':2 3':2 | 2':6 r:2",
     kBrass, kStrings, kSoftBass, EPattern::Pad, EPattern::Arpeggio, EBass::RootFifth, false, .2, {0, 0}},
    {ETune::Room1, "room 1", 64, EScale::Minor, 4, 144, "1 6 3 7 1 6 4 5M",
     "1:1 2:1 3:2 5:2 3:2 | 6:2 5:2 3:2 1:2 | 3:1 5:1 1':2 7:2 5:2 | 2:2 4:2 7:4 |"
     "5:2 3:2 5:2 1':2 | 1':3 7:1 6:2 5:2 | 6:2 4:2 1:2 4:2 | 5:4 #7:2 r:2",
     kSquare, kSoftPluck, kPluckBass, EPattern::Alberti, EPattern::Pulse, EBass::Octaves, true, .15, {0, 0}},
    {ETune::Room2, "room 2", 70, EScale::Major, 3, 120, "1 3 4 1 6 2 5 1",
     "1:4 3:2 | 5:4 4:2 | 6:4 4:2 | 3:6 | 5:4 3:2 | 4:2 2:2 6,:2 | 7,:2 2:2 4:2 | 1:4 r:2",
     kReed, kSoftPluck, kSoftBass, EPattern::Waltz, EPattern::Waltz, EBass::Whole, false, .1, {0, 0}},
    {ETune::Room3, "room 3", 69, EScale::Major, 4, 112, "1 3 6 4 1 4 2 5",
     "3:3 2:1 1:2 3:2 | 5:2 7:2 5:4 | 6:3 5:1 3:2 1:2 | 4:4 6:4 |"
     "5:2 1':2 7:2 6:2 | 6:3 5:1 4:4 | 4:2 3:2 2:2 4:2 | 2:4 r:4",
     kFlute, kHarp, kSoftBass, EPattern::Arpeggio, EPattern::Alberti, EBass::RootFifth, false, .25, {0, 0}},
    {ETune::Room4, "room 4", 62, EScale::Minor, 4, 108, "1 7 6 5M 4 1 2 5M",
     "5:4 4:2 3:2 | 3:2 2:2 7,:4 | 1:4 2:2 3:2 | 2:4 #7,:4 |"
     "4:3 3:1 2:2 4:2 | 5:4 1':4 | 6:2 4:2 2:4 | 5:4 r:4",
     kPiano, kHarp, kSoftBass, EPattern::Arpeggio, EPattern::Block, EBass::Whole, false, .3, {0, 0}},
    {ETune::CharacterRoom, "character room", 67, EScale::Minor, 3, 126, "1 4 7 3 6 4 5M 1",
     "1:1 2:1 3:2 5:2 | 6:2 4:2 3:2 | 2:2 4:2 7:2 | 3:4 5:2 | 6:2 5:2 3:2 | 4:3 3:1 1:2 | #7,:2 2:2 5,:2 | 1:4 r:2",
     kPizzicato, kPizzicato, kPluckBass, EPattern::Waltz, EPattern::Arpeggio, EBass::Whole, false, .1, {0, 0}},
    {ETune::VolumeTest, "volume test", 68, EScale::Major, 4, 124, "1 4 5 1 6 2 57 1",
     "1:2 3:2 5:4 | 6:2 4:2 1':4 | 7:2 5:2 2:4 | 1:6 r:2 |"
     "3:2 1:2 6,:4 | 2:2 4:2 6:4 | 5:3 4:1 2:2 7,:2 | 1:4 r:4",
     kVibes, kSoftPluck, kSoftBass, EPattern::Block, EPattern::Offbeat, EBass::RootFifth, false, .2, {0, 0}},
    {ETune::Commands, "commands", 71, EScale::Minor, 4, 116, "1 1 6 6 4 5M 1 5M",
     "5:4 3:2 1:2 | 2:2 3:2 4:4 | 3:2 5:2 6:4 | 5:6 r:2 |"
     "4:2 6:2 5:4 | #7,:4 2:4 | 1:4 3:2 5:2 | 2:4 r:4",
     kOboe, kHarp, kPluckBass, EPattern::Alberti, EPattern::Block, EBass::Walk, false, .2, {0, 0}},
};

constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }

// Semitones above the tonic of a scale degree (1-based, any octave).
int DegreeSemis(EScale scale, int degree) {
    const int* steps = scale == EScale::Major ? kMajor : kMinor;
    const int d = degree - 1;
    const int octave = d >= 0 ? d / 7 : -((-d + 6) / 7);
    return steps[d - octave * 7] + 12 * octave;
}

struct SNote {
    int degree = 0;  // 0 for a rest
    int shift = 0;   // semitones of accidentals
    int octave = 0;  // semitones of octave marks
    int eighths = 0;
};

// Parses a melody into notes; false when a bar does not fill its eighths or
// the bar count differs from bars.
bool ParseMelody(const char* text, int barEighths, int bars, std::vector<SNote>& notes) {
    int inBar = 0, barCount = 0;
    for (const char* p = text; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        if (*p == '|') {
            if (inBar != barEighths) return false;
            inBar = 0;
            ++barCount;
            ++p;
            continue;
        }
        SNote note;
        if (*p == 'r') {
            ++p;
        } else {
            for (; *p == '#' || *p == 'b'; ++p) note.shift += *p == '#' ? 1 : -1;
            if (*p < '1' || *p > '7') return false;
            note.degree = *p++ - '0';
            for (; *p == '\'' || *p == ','; ++p) note.octave += *p == '\'' ? 12 : -12;
        }
        if (*p++ != ':') return false;
        char* end = nullptr;
        note.eighths = static_cast<int>(std::strtol(p, &end, 10));
        if (end == p || note.eighths <= 0) return false;
        p = end;
        inBar += note.eighths;
        if (inBar > barEighths) return false;
        notes.push_back(note);
    }
    return inBar == barEighths && barCount + 1 == bars;
}

// A chord's tones in semitones above the tonic, root first.
bool ParseChords(const char* text, EScale scale, std::vector<std::vector<int>>& chords) {
    for (const char* p = text; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        int shift = 0;
        for (; *p == '#' || *p == 'b'; ++p) shift += *p == '#' ? 1 : -1;
        if (*p < '1' || *p > '7') return false;
        const int degree = *p++ - '0';
        const int root = DegreeSemis(scale, degree) + shift;
        std::vector<int> tones = {root, DegreeSemis(scale, degree + 2) + shift, DegreeSemis(scale, degree + 4) + shift};
        for (; *p && *p != ' '; ++p) {
            switch (*p) {
            case 'M': tones[1] = root + 4, tones[2] = root + 7; break;
            case 'm': tones[1] = root + 3, tones[2] = root + 7; break;
            case 'd': tones[1] = root + 3, tones[2] = root + 6; break;
            case '7': tones.push_back(DegreeSemis(scale, degree + 6) + shift); break;
            default: return false;
            }
        }
        chords.push_back(tones);
    }
    return !chords.empty();
}

// The pitch class of semis placed in [low, low + 12).
int Place(int semis, int low) {
    int m = (semis - low) % 12;
    if (m < 0) m += 12;
    return low + m;
}

// A loop of length samples that notes are added into round its end.
class CLoop {
public:
    CLoop(std::size_t length, double ceiling) : m_Samples(length, 0.0), m_Ceiling(ceiling) {}

    // A note of the instrument from sample start for gate samples (its
    // release follows), at amplitude.
    void AddNote(const SInstrument& instrument, double midi, std::size_t start, std::size_t gate, double amplitude) {
        const double hz = MidiHz(midi);
        double strength = 0;
        int partials = 0;
        for (int k = 0; k < 6; ++k) {
            if (instrument.partial[k] <= 0) continue;
            strength += instrument.partial[k];
            const double highest = (k + 1) * (hz + instrument.chorus) * std::pow(2.0, instrument.vibrato / 12);
            if (highest < m_Ceiling) partials = k + 1;
        }
        if (partials == 0) return;
        const double rate = kTuneRate;
        const std::size_t release = static_cast<std::size_t>(instrument.release * rate);
        const std::size_t attack = static_cast<std::size_t>(instrument.attack * rate);
        const std::size_t length = m_Samples.size();
        const double vibratoSpan = std::pow(2.0, instrument.vibrato / 12) - 1;
        const double fallPerSample = std::exp(-1 / (instrument.decay * rate));
        // Phases start where a tone running since the loop's start would be, so
        // that equal tones of two voices add up rather than cancel.
        double phase = std::fmod(2 * M_PI * hz * static_cast<double>(start) / rate, 2 * M_PI);
        double chorusPhase = phase, fall = 1;
        for (std::size_t i = 0; i < gate + release; ++i) {
            const double t = static_cast<double>(i) / rate;
            double env;
            if (i < attack) {
                env = 0.5 - 0.5 * std::cos(M_PI * t / instrument.attack);
            } else {
                env = instrument.sustain + (1 - instrument.sustain) * fall;
                fall *= fallPerSample;
            }
            if (i >= gate)
                env *= 0.5 + 0.5 * std::cos(M_PI * static_cast<double>(i - gate) / static_cast<double>(release));
            if (instrument.tremolo > 0) env *= 1 - instrument.tremolo * (0.5 - 0.5 * std::cos(2 * M_PI * 6 * t));
            const double wobble =
                instrument.vibrato > 0 ? vibratoSpan * std::min(t / 0.2, 1.0) * std::sin(2 * M_PI * 5.5 * t) : 0;
            double value = Partials(instrument, partials, phase);
            if (instrument.chorus > 0) value += 0.5 * Partials(instrument, partials, chorusPhase);
            m_Samples[(start + i) % length] += amplitude * env * value / strength;
            phase = Wrap(phase + 2 * M_PI * hz * (1 + wobble) / rate);
            chorusPhase = Wrap(chorusPhase + 2 * M_PI * (hz + instrument.chorus) * (1 + wobble) / rate);
        }
    }

    // A soft kick: a sine falling from 120 to 45 Hz.
    void AddKick(std::size_t start, double amplitude) {
        const std::size_t n = static_cast<std::size_t>(0.15 * kTuneRate);
        double phase = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kTuneRate;
            const double hz = 45 + 75 * std::exp(-t / 0.03);
            const double env = std::min(t / 0.002, 1.0) * std::exp(-t / 0.05) * (1 - static_cast<double>(i) / n);
            m_Samples[(start + i) % m_Samples.size()] += amplitude * env * std::sin(phase);
            phase += 2 * M_PI * hz / kTuneRate;
        }
    }

    // An echo delay samples late with feedback, run round the loop until the
    // repeats that cross its end have settled.
    void Echo(std::size_t delay, double feedback) {
        if (feedback <= 0 || delay == 0 || delay >= m_Samples.size()) return;
        const std::vector<double> dry = m_Samples;
        const std::size_t n = m_Samples.size();
        for (int round = 0; round < 4; ++round)
            for (std::size_t i = 0; i < n; ++i) m_Samples[i] = dry[i] + feedback * m_Samples[(i + n - delay) % n];
    }

    // A pure tone held through the loop, at a whole number of cycles in it.
    void AddDrone(double midi, double amplitude) {
        const std::size_t n = m_Samples.size();
        const double cycles = std::round(MidiHz(midi) * static_cast<double>(n) / kTuneRate);
        for (std::size_t i = 0; i < n; ++i)
            m_Samples[i] += amplitude * std::sin(2 * M_PI * cycles * static_cast<double>(i) / static_cast<double>(n));
    }

    std::vector<std::int16_t> Pcm() const {
        double peak = 0;
        for (double v : m_Samples) peak = std::max(peak, std::abs(v));
        const double gain = 32767 * (peak > 0.85 ? 0.85 / peak : 1.0);
        std::vector<std::int16_t> pcm(m_Samples.size());
        for (std::size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(m_Samples[i] * gain, -32767.0, 32767.0)));
        return pcm;
    }

private:
    static double Wrap(double phase) { return phase >= 2 * M_PI ? phase - 2 * M_PI : phase; }

    // The sine of a phase in [0, 2 pi) from a table, linearly interpolated.
    static double Sine(double phase) {
        static constexpr int kSize = 4096;
        static const std::vector<double> table = [] {
            std::vector<double> t(kSize + 1);
            for (int i = 0; i <= kSize; ++i) t[static_cast<std::size_t>(i)] = std::sin(2 * M_PI * i / kSize);
            return t;
        }();
        const double x = phase * (kSize / (2 * M_PI));
        const auto i = std::min(static_cast<std::size_t>(x), static_cast<std::size_t>(kSize - 1));
        return table[i] + (table[i + 1] - table[i]) * (x - static_cast<double>(i));
    }

    // The partials at a phase: sin(k x) by the Chebyshev recurrence.
    static double Partials(const SInstrument& instrument, int count, double phase) {
        const double s1 = Sine(phase), c2 = 2 * Sine(Wrap(phase + M_PI / 2));
        double previous = 0, current = s1, sum = 0;
        for (int k = 0; k < count; ++k) {
            sum += instrument.partial[k] * current;
            const double next = c2 * current - previous;
            previous = current;
            current = next;
        }
        return sum;
    }

    std::vector<double> m_Samples;
    double m_Ceiling;
};

constexpr double kLeadLevel = .30, kHarmonyLevel = .14, kChordLevel = .10, kPadLevel = .07, kBassLevel = .24,
                 kKickLevel = .35, kDroneLevel = .07;

std::vector<std::int16_t> Render(const STuneScore& score) {
    std::vector<std::vector<int>> chords;
    std::vector<SNote> melody;
    const int barEighths = score.beats * 2;
    if (!ParseChords(score.chords, score.scale, chords) ||
        !ParseMelody(score.melody, barEighths, static_cast<int>(chords.size()), melody))
        return {};
    const double eighth = kTuneRate * 60.0 / score.bpm / 2;
    const int bars = static_cast<int>(chords.size());
    auto at = [&](double eighths) { return static_cast<std::size_t>(std::lround(eighths * eighth)); };
    const std::size_t length = at(2.0 * bars * barEighths);
    const bool story = static_cast<int>(score.tune) < kStoryTuneCount;
    CLoop loop(length, story ? kStoryCeilingHz : 0.45 * kTuneRate);
    auto note = [&](const SInstrument& instrument, double midi, double from, double eighths, double level) {
        loop.AddNote(instrument, midi, at(from), at(from + eighths * instrument.gate) - at(from), level);
    };
    const int accLow = score.tonic - 7, bassLow = score.tonic - 21;

    for (int pass = 0; pass < 2; ++pass) {
        const double passStart = static_cast<double>(pass * bars * barEighths);
        double t = passStart;
        for (const SNote& n : melody) {
            if (n.degree) {
                note(score.lead, score.tonic + DegreeSemis(score.scale, n.degree) + n.shift + n.octave, t, n.eighths,
                     kLeadLevel);
                if (pass == 1)
                    note(score.lead, score.tonic + DegreeSemis(score.scale, n.degree - 2) + n.octave, t, n.eighths,
                         kHarmonyLevel);
            }
            t += n.eighths;
        }
        const EPattern pattern = pass == 0 ? score.pattern : score.secondPattern;
        for (int bar = 0; bar < bars; ++bar) {
            const std::vector<int>& chord = chords[static_cast<std::size_t>(bar)];
            const double b = passStart + bar * barEighths;
            std::vector<int> tones;
            for (int semis : chord) tones.push_back(Place(score.tonic + semis, accLow));
            const int third = tones.size() > 1 ? tones[1] : tones[0], fifth = tones.size() > 2 ? tones[2] : tones[0];
            auto all = [&](double from, double eighths, double level) {
                for (int tone : tones) note(score.accompaniment, tone, from, eighths, level);
            };
            switch (pattern) {
            case EPattern::Arpeggio:
            case EPattern::Alberti: {
                const int arp[4] = {tones[0], third, fifth, third}, alb[4] = {tones[0], fifth, third, fifth};
                const int* tonesInTurn = pattern == EPattern::Arpeggio ? arp : alb;
                for (int e = 0; e < barEighths; ++e)
                    note(score.accompaniment, tonesInTurn[e % 4], b + e, 1.5, kChordLevel);
                break;
            }
            case EPattern::Block:
                for (int beat = 0; beat < score.beats; ++beat) all(b + 2 * beat, 2, kPadLevel);
                break;
            case EPattern::Offbeat:
                for (int beat = 0; beat < score.beats; ++beat) all(b + 2 * beat + 1, 1, kPadLevel);
                break;
            case EPattern::Pad: all(b, barEighths, kPadLevel); break;
            case EPattern::Waltz:
                for (int beat = 1; beat < score.beats; ++beat) all(b + 2 * beat, 2, kPadLevel);
                break;
            case EPattern::Pulse:
                for (int e = 0; e < barEighths; ++e) all(b + e, 0.5, kPadLevel);
                break;
            }
            const int root = Place(score.tonic + chord[0], bassLow);
            const int bassFifth = Place(score.tonic + chord[0] + 7, bassLow);
            switch (score.bassLine) {
            case EBass::Whole: note(score.bass, root, b, barEighths, kBassLevel); break;
            case EBass::RootFifth: {
                const int half = score.beats == 3 ? 4 : barEighths / 2;
                note(score.bass, root, b, half, kBassLevel);
                note(score.bass, bassFifth, b + half, barEighths - half, kBassLevel);
                break;
            }
            case EBass::Octaves:
                for (int e = 0; e < barEighths; ++e) note(score.bass, root + (e % 2) * 12, b + e, 1, kBassLevel);
                break;
            case EBass::Walk: {
                const int walk[4] = {root, bassFifth, root + 12, bassFifth};
                for (int beat = 0; beat < score.beats; ++beat)
                    note(score.bass, walk[beat % 4], b + 2 * beat, 2, kBassLevel);
                break;
            }
            }
            if (score.kick)
                for (int beat = 0; beat < score.beats; beat += 2) loop.AddKick(at(b + 2 * beat), kKickLevel);
        }
    }
    loop.Echo(at(3), score.echo);
    for (int d : score.drone)
        if (d) loop.AddDrone(d, kDroneLevel);
    return loop.Pcm();
}

const STuneScore* Score(ETune tune) {
    for (const STuneScore& s : kScores)
        if (s.tune == tune) return &s;
    return nullptr;
}

}  // namespace

const char* TuneName(ETune tune) {
    const STuneScore* s = Score(tune);
    return s ? s->name : "?";
}

bool TuneDrone(ETune tune, double (&hz)[2]) {
    const STuneScore* s = Score(tune);
    if (!s || !s->drone[0]) return false;
    for (int k = 0; k < 2; ++k) hz[k] = MidiHz(s->drone[k]);
    return true;
}

std::vector<std::int16_t> TuneSamples(ETune tune) {
    const STuneScore* s = Score(tune);
    return s ? Render(*s) : std::vector<std::int16_t>{};
}

const std::string& TuneFile(ETune tune) {
    // Coarser encodings let the loud notes' noise cover the quiet drones.
    constexpr float kQuality = 0.3f;
    static std::once_flag once;
    static std::string files[kTuneCount];
    std::call_once(once, [] {
        std::atomic<int> next{0};
        auto work = [&next] {
            for (int i = next++; i < kTuneCount; i = next++) {
                const std::vector<std::int16_t> pcm = TuneSamples(static_cast<ETune>(i));
                if (!pcm.empty()) files[i] = OggVorbisFile(1, kTuneRate, pcm, kQuality);
            }
        };
        const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
        std::vector<std::thread> threads;
        for (unsigned w = 1; w < workers; ++w) threads.emplace_back(work);
        work();
        for (std::thread& t : threads) t.join();
    });
    static const std::string none;
    const int i = static_cast<int>(tune);
    return i >= 0 && i < kTuneCount ? files[i] : none;
}

}  // namespace demo
