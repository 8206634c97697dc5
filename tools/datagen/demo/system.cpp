// The files the game object reads itself: the cursor and the system sounds.
#include <cmath>
#include <cstdlib>

#include "game/game_app.h"
#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/demo/sample_game.h"
#include "tools/datagen/demo/tunes.h"
#include "tools/datagen/sound_writer.h"

namespace demo {

namespace {

constexpr unsigned kKey = 0x00FF00;

// Two 24 x 32 cursor frames stacked: a white arrow with a dark rim, the second
// one gold (the frame scenes switch to over something clickable).
CPicture Cursor() {
    constexpr int w = 24, h = 32;
    CPicture p = CPicture::Make(w, h * kCursorFrames, 24);
    for (int frame = 0; frame < kCursorFrames; ++frame) {
        const unsigned fill = frame == 0 ? 0xFFFFFF : 0xFFD040;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // An arrow: the triangle x <= y/1.6 over the top 22 rows, a stem below.
                const bool inArrow = (y < 22 && x <= y * 10 / 16) || (y >= 22 && x >= 5 && x <= 9 && y < 30);
                const bool inside = (y < 21 && x >= 1 && x < y * 10 / 16) || (y >= 22 && x >= 6 && x <= 8 && y < 29);
                p.Set(x, frame * h + y, !inArrow ? kKey : inside ? fill : 0x202020);
            }
    }
    return p;
}

// A short two-tone chime for the effects; the music is a tune.
std::string Sound(double hz, DWORD ms) {
    const DWORD frames = FramesForMs(22050, ms);
    std::vector<std::int16_t> a = ToneSamples(2, 22050, frames, hz, 6000);
    const std::vector<std::int16_t> b = ToneSamples(2, 22050, frames, hz * 1.5, 4000);
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<std::int16_t>(a[i] + b[i]);
    return OggVorbisFile(2, 22050, a, 0.1f);
}

}  // namespace

bool WriteSystemFiles(const std::string& hostFolder) {
    bool ok = WriteDataFile(hostFolder, kCursorImage, CBmpWriter::Build(Cursor()));
    double hz = 330;
    for (const SystemSound& sound : kSystemSounds) {
        const bool music = sound.channel >= 31 && sound.channel <= 35;
        ok = WriteDataFile(hostFolder, sound.name, music ? TuneFile(ETune::Title) : Sound(hz, 200)) && ok;
        hz *= 1.25;
    }
    return ok;
}

}  // namespace demo
