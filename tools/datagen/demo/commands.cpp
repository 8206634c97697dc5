// The command-coverage scenario "scr\cmd_demo" and its files.
#include "tools/datagen/demo/commands.h"

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "tools/datagen/demo/label.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/demo/tunes.h"
#include "tools/datagen/movie_writer.h"
#include "tools/datagen/script_writer.h"
#include "tools/datagen/sound_writer.h"

namespace demo {

namespace {

// A full-screen picture: a gradient with its own name in block letters.
CPicture Named(const char* name, std::uint32_t top, std::uint32_t bottom) {
    CPicture p = CPicture::Make(640, 480, 24);
    FillGradient(p, top, bottom);
    // A dark band from (40, 40) to (600, 100) sits behind the label, whose box is inset 8 columns
    // and 4 rows inside it, so the white block letters stay readable on any gradient.
    FillBox(p, 40, 40, 600, 100, 0x202020);
    DrawLabelIn(p, {48, 44, 592, 96}, name, 0xFFFFFF, 4, ELabelFont::kBlock);
    return p;
}

std::string Tone(double hz, DWORD ms) {
    // Stereo 22050 Hz samples, converted from milliseconds to frames, at amplitude 5000, then
    // packed as an Ogg Vorbis file.
    return OggVorbisFile(2, 22050, ToneSamples(2, 22050, FramesForMs(22050, ms), hz, 5000), 0.1f);
}

// Commands in order, each linked to the next.
class CScenario {
public:
    // Parameters fill param[0], param[1], and so on in order. Each string keeps its slot even when
    // null or empty, so {text, nullptr, voice} puts the voice in slot 2. The returned reference
    // points into the record vector, so it must be used before the next Add, which can reallocate.
    RawScriptRecord& Add(int code, std::initializer_list<std::int32_t> params = {},
                         std::initializer_list<const char*> strings = {}) {
        RawScriptRecord r;
        r.code = code;
        int i = 0;
        for (std::int32_t p : params) r.param[static_cast<std::size_t>(i++)] = p;
        i = 0;
        for (const char* s : strings) {
            if (s && *s) r.SetString(i, s);
            ++i;
        }
        m_File.records.push_back(r);
        return m_File.records.back();
    }
    // A message is code 3 with the speaker in param[2], the text in string 0 and an optional voice
    // in string 2.
    void Message(const char* text, int speaker = 0, const char* voice = nullptr) {
        Add(3, {0, 0, speaker}, {text, nullptr, voice});
    }
    // Must run after the last Add. Each record's link[0] gets the 1-based number of the next
    // record, and the last gets -1; three records get 2, 3 and -1.
    std::string Bytes() {
        for (std::size_t i = 0; i < m_File.records.size(); ++i)
            m_File.records[i].link[0] = i + 1 < m_File.records.size() ? static_cast<std::int32_t>(i + 2) : -1;
        return m_File.ToBytes();
    }

private:
    RawScriptFile m_File;
};

std::string Scenario() {
    CScenario s;
    s.Add(12, {0, 80}, {"cmd_theme"});
    s.Add(4, {}, {"cmd_sky"});
    s.Add(32);
    s.Add(41);
    s.Add(6, {}, {"adv_girl_a"});
    s.Add(11, {2, 300});
    s.Message(kCmdMessages[0], 1, "cmd_v01");
    s.Add(15, {0, 100, 0, 0, 0}, {"cmd_bell"});
    s.Add(17, {0, 50, 200});
    s.Add(28, {0, 1, 200});
    s.Add(14, {0, 60, 500});
    s.Add(27, {0, 2, 500});
    s.Add(8, {2, 20, 0}, {"sc\\adv_girl_b.bmp"});
    s.Add(11, {2, 300});
    s.Message(kCmdMessages[1], 2);
    s.Add(9, {10});
    s.Add(7);
    s.Add(34, {1, 0, 0}, {"t1_000_000_a1d"});
    s.Add(11, {2, 300});
    s.Add(36, {2});
    s.Message(kCmdMessages[2], 3);
    s.Add(35);
    s.Add(29);
    s.Add(7);
    s.Add(45, {}, {"cmd_event"});
    s.Message(kCmdMessages[3]);
    s.Add(43, {1}, {"cmd_clip", "cmd_event"});
    s.Add(11, {0, 0});
    s.Message(kCmdMessages[4]);
    s.Add(44);
    s.Add(5);
    s.Add(4, {}, {"adv_room"});
    s.Add(11, {2, 300});
    s.Add(30, {20});
    s.Add(20, {500});
    s.Message(kCmdMessages[5]);
    s.Add(31);
    s.Add(21);
    s.Add(22, {1, 0});
    s.Message(kCmdMessages[6]);
    s.Add(37, {}, {"cmd_touch", "cmd_touch"});
    s.Add(38);
    s.Add(42);
    s.Add(16, {6, 0});
    s.Add(13, {6, 500});
    // The remaining codes, each added bare with no parameters or strings.
    for (int code : {2, 10, 18, 19, 23, 24, 25, 26, 39, 40}) s.Add(code);
    // String slot 14 of codes 1 and 0 names cmd_end, the name that code 10 carries in string 15
    // below; the kCmdSkipped message lies between them.
    s.Add(1).SetString(14, "ismov-cmd_end");
    s.Add(0).SetString(14, "goto-cmd_end");
    s.Message(kCmdSkipped);
    s.Add(10).SetString(15, "cmd_end");
    s.Message(kCmdMessages[7]);
    s.Add(33);
    return s.Bytes();
}

}  // namespace

// Every write still runs after a failure, because ok stands right of each &&; any failure makes
// the result false.
bool WriteCommandFiles(const std::string& host) {
    // The background list of the story scenes' files names cmd_sky.
    bool ok = WriteCheckedPicture(host, kCmdSky, Named("CMD SKY", 0x4070D0, 0xD0E0F0));
    ok = WriteCheckedPicture(host, kCmdEvent, Named("CMD EVENT", 0x803050, 0xF0B040)) && ok;
    ok = WriteDataFile(host, kCmdMusic, TuneFile(ETune::Commands)) && ok;
    ok = WriteDataFile(host, kCmdEffect, Tone(880, 300)) && ok;
    ok = WriteDataFile(host, kCmdVoice, Tone(550, 500)) && ok;
    CMovieSpec movie;
    movie.container = EMovieContainer::Asf;
    movie.width = 160;
    movie.height = 120;
    movie.frames = 30;
    std::string folder = host + "/mov";
    // The movie writer takes a host path directly, so its folder is created here; if ClaimDataFile
    // fails, the movie is not written.
    std::filesystem::create_directories(folder);
    ok = ClaimDataFile("mov\\cmd_clip.wmv") && CMovieWriter::Write(folder + "/cmd_clip.wmv", movie) && ok;
    ok = WriteDataFile(host, kCmdScript, Scenario()) && ok;
    return ok;
}

}  // namespace demo
