/*
 * Generates waves and an Ogg file with qvdata, then decodes them with qvdata sound by engine path.
 * The raw output is compared with the generator's counting samples or with a libvorbisfile decode.
 * Bad input must give status 1 and bad arguments status 2.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/sound_kit.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/sound_writer.h"

namespace {

int Qvdata(const std::string& args) {
    // stderr goes to /dev/null so the expected failures print nothing.
    int status = std::system((QuotedProgram("qvdata") + " " + args + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(QvdataSound, DecodesWaveToItsSamplesAndOggToWhatLibvorbisfileGives) {
    CTempFolder folder;
    ASSERT_EQ(Qvdata("wave data/se/a.WAV --channels 1 --rate 22050 --bits 16 --ms 300"), 1);  // no folder yet
    std::filesystem::create_directories("data/se");
    ASSERT_EQ(Qvdata("wave data/se/a.WAV --channels 1 --rate 22050 --bits 16 --ms 300"), 0);
    ASSERT_EQ(Qvdata("wave data/se/b.wav --channels 2 --rate 11025 --bits 8 --frames 1000"), 0);
    ASSERT_EQ(Qvdata("ogg data/bgm.ogg --channels 2 --rate 44100 --ms 1200 --hz 660"), 0);

    // Engine paths, matched case-insensitively as the game's file front does.
    ASSERT_EQ(Qvdata("sound data 'se\\a.wav' a.raw"), 0);
    // 300 ms at 22050 Hz is 22050 x 0.3 = 6615 frames.
    EXPECT_EQ(folder.ReadFile("a.raw"), CountingPcm(MakePcmFormat(1, 22050, 16), 6615));
    // 8-bit samples come out widened as the mixer hears them.
    ASSERT_EQ(Qvdata("sound data 'se\\b.wav' b.raw"), 0);
    std::string pcm8 = CountingPcm(MakePcmFormat(2, 11025, 8), 1000);
    std::string wide = folder.ReadFile("b.raw");
    // Each 8-bit sample becomes two bytes: a zero low byte, then a high byte checked against the
    // sample minus 128.
    ASSERT_EQ(wide.size(), 2 * pcm8.size());
    for (std::size_t i = 0; i < pcm8.size(); ++i) {
        ASSERT_EQ(static_cast<unsigned char>(wide[2 * i]), 0) << i;
        ASSERT_EQ(static_cast<unsigned char>(wide[2 * i + 1]), static_cast<unsigned char>(pcm8[i]) - 128) << i;
    }
    ASSERT_EQ(Qvdata("sound data bgm.ogg c.raw"), 0);
    EXPECT_EQ(folder.ReadFile("c.raw"), DecodeOggWithLibrary("data/bgm.ogg"));

    // A missing file, an unknown extension and a wave without its data tag each give 1; a missing
    // argument or 12 bits give 2.
    EXPECT_EQ(Qvdata("sound data 'se\\missing.wav' d.raw"), 1);
    EXPECT_EQ(Qvdata("sound data 'se\\a.mp3' d.raw"), 1);
    EXPECT_EQ(Qvdata("sound data"), 2);
    EXPECT_EQ(Qvdata("wave x.wav --bits 12"), 2);
    ASSERT_EQ(Qvdata("wave broken.wav --defect no-data-tag"), 0);
    EXPECT_EQ(Qvdata("sound . broken.wav d.raw"), 1);
}
