/*
 * Exercises the sound sources: the opener that picks a decoder by extension, the RIFF wave reader,
 * the Ogg Vorbis reader, seeking, and playing a member packed in an archive. Each test writes
 * generated files into a temporary folder with the sound kit helpers, opens them by relative name,
 * and compares what Read returns against the PCM bytes that were written or against a reference
 * decode by libvorbisfile. Read takes a byte count and a loop flag and returns how many bytes it
 * produced; without looping it stops at the end, with looping it carries on from the first sample
 * byte.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/ogg_vorbis_source.h"
#include "engine/sound_source.h"
#include "engine/wave_source.h"
#include "tests/support/sound_kit.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/archive_writer.h"
#include "tools/datagen/sound_writer.h"

namespace {

// Sizes the string for the full request, then shrinks it to the count Read returned, so a read
// that meets the end shows up as a shorter (or empty) string.
std::string ReadAll(CSoundSource& source, DWORD bytes, bool loop) {
    std::string out(bytes, '\0');
    out.resize(source.Read(out.data(), bytes, loop));
    return out;
}

// Binary mode, so the generated bytes reach the disk unchanged.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(SoundFileOpener, ChoosesTheSourceByTheLowerCasedExtension) {
    CTempFolder folder;
    // 800 frames at 8000 Hz is 100 ms, the length every opened case must report.
    std::string wave = WaveFile(MakePcmFormat(1, 8000, 8), CountingPcm(MakePcmFormat(1, 8000, 8), 800));
    struct Case {
        const char* name;
        const std::string* bytes;
        bool opens;
    };
    // The 800 samples at 8000 Hz also give 100 ms, so both file kinds expect the same GetTotalMs.
    std::string ogg = OggVorbisFile(1, 8000, ToneSamples(1, 8000, 800, 440));
    // The upper-case names only open if the extension is lower-cased before matching; the
    // mismatched pairs show that the content must suit the decoder the extension picks.
    const Case cases[] = {
        {"A.WAV", &wave, true},      {"b.wave", &wave, true}, {"c.ogg", &ogg, true}, {"d.OGG", &ogg, true},
        {"e.mp3", &wave, false},     {"f", &wave, false},     {"g.wav", &ogg, false},  // not RIFF
        {"h.ogg", &wave, false},  // libvorbisfile refuses it
        {"missing.wav", nullptr, false},
    };
    for (const Case& c : cases) {
        // A null byte pointer writes nothing, so Open meets a missing file.
        if (c.bytes) WriteFile(c.name, *c.bytes);
        CSoundFileOpener opener;
        EXPECT_EQ(opener.Open(c.name), c.opens) << c.name;
        // A failed Open must leave the length at 0.
        EXPECT_EQ(opener.GetTotalMs(), c.opens ? 100 : 0) << c.name;
        char buffer[4];
        // A failed opener must not yield a full 4-byte read.
        EXPECT_EQ(opener.Read(buffer, 4, false) == 4, c.opens) << c.name;
    }
}

TEST(WaveSource, ReadsTheDataChunkOnlyAndLoopsWithoutHeaderBytes) {
    CTempFolder folder;
    // 1000 stereo 16-bit frames are 4000 bytes of PCM, the expected data size.
    std::string pcm = WriteCountingWave("a.wav", 2, 44100, 16, 1000);
    CWaveSource source;
    ASSERT_TRUE(source.Open("a.wav"));
    WAVEFORMATEX f{};
    source.GetFormat(&f);
    // 44100 frames per second times 4 bytes per frame gives 176400.
    EXPECT_EQ(f.nAvgBytesPerSec, 176400u);
    EXPECT_EQ(f.cbSize, 18);
    // 12 bytes of RIFF header, 24 of "fmt " chunk and 8 of "data" chunk header put the first
    // sample at byte 44.
    EXPECT_EQ(source.GetDataStart(), 44u);
    EXPECT_EQ(source.GetDataSize(), 4000u);
    // A one-shot read stops at the end and goes back to the first sample.
    EXPECT_EQ(ReadAll(source, 3000, false), pcm.substr(0, 3000));
    // Only 1000 of the 4000 bytes remain, so the 3000-byte request comes back cut to 1000.
    EXPECT_EQ(ReadAll(source, 3000, false), pcm.substr(3000));
    EXPECT_EQ(ReadAll(source, 8, false), pcm.substr(0, 8));
    // A looping read goes on from the first sample byte, even more than once round.
    ASSERT_TRUE(source.Seek(0));
    EXPECT_EQ(ReadAll(source, 3000, true), pcm.substr(0, 3000));
    // From byte 3000 a looped 9000-byte read yields the last 1000 bytes, one whole pass of 4000,
    // then 4000 more: it wraps twice.
    EXPECT_EQ(ReadAll(source, 9000, true), pcm.substr(3000) + pcm + pcm.substr(0, 4000));
}

TEST(WaveSource, MalformedFilesAreRefusedOrCutToWhatTheFileHolds) {
    CTempFolder folder;
    WAVEFORMATEX format = MakePcmFormat(2, 22050, 16);
    // 2205 frames of stereo 16-bit at 22050 Hz are 8820 bytes, which is 100 ms.
    std::string pcm = CountingPcm(format, 2205);
    struct Case {
        EWaveDefect defect;
        bool opens;
        DWORD dataSize;
    };
    const Case cases[] = {
        {EWaveDefect::None, true, 8820},
        {EWaveDefect::NotRiff, false, 0},
        {EWaveDefect::NoDataTag, false, 0},  // searched to the end of the file, not for ever
        {EWaveDefect::TruncatedHeader, false, 0},
        {EWaveDefect::SizeBeyondFile, true, 8820},  // the file's end ends the data
        {EWaveDefect::TrailingChunk, true, 8820},   // the "LIST" chunk is not sound
        {EWaveDefect::Compressed, false, 0},
        {EWaveDefect::ZeroByteRate, false, 0},
    };
    for (const Case& c : cases) {
        WriteFile("x.wav", WaveFile(format, pcm, c.defect));
        CWaveSource source;
        EXPECT_EQ(source.Open("x.wav"), c.opens) << static_cast<int>(c.defect);
        EXPECT_EQ(source.GetDataSize(), c.dataSize) << static_cast<int>(c.defect);
        // A refused file is not read.
        if (!c.opens) continue;
        EXPECT_EQ(source.GetTotalMs(), 100);
        // A one-shot read gives exactly the data chunk, however much more is asked for.
        EXPECT_EQ(ReadAll(source, 20000, false), pcm) << static_cast<int>(c.defect);
        // The previous read ended at the end and started again, so this looped read begins at byte
        // 0: 8820 twice is 17640, then 2360 bytes of a third pass fill the 20000.
        EXPECT_EQ(ReadAll(source, 20000, true), pcm + pcm + pcm.substr(0, 20000 - 2 * pcm.size()));
    }
    // An empty data chunk gives nothing, even when looping.
    WriteFile("empty.wav", WaveFile(format, ""));
    CWaveSource empty;
    ASSERT_TRUE(empty.Open("empty.wav"));
    // With no data bytes, a looping read has to return at once instead of going round for ever.
    EXPECT_EQ(ReadAll(empty, 100, true), "");
}

TEST(SoundSources, SeekGoesToWholeSecondsAndTellFollows) {
    CTempFolder folder;
    std::string pcm = WriteCountingWave("a.wav", 1, 8000, 16, 32000);  // 4 s
    // A four-second tone, so both files have the same length as the wave.
    WriteOggTone("b.ogg", 2, 22050, 4000);
    for (const char* name : {"a.wav", "b.ogg"}) {
        CSoundFileOpener source;
        ASSERT_TRUE(source.Open(name)) << name;
        EXPECT_EQ(source.GetTotalMs(), 4000) << name;
        EXPECT_EQ(source.Tell(), 0u) << name;
        ASSERT_TRUE(source.Seek(2500)) << name;
        // 2500 ms lands on the whole second below it, 2000.
        EXPECT_EQ(source.Tell(), 2000u) << name;
        char buffer[1600];
        // For the mono 8 kHz 16-bit wave, 1600 bytes are 100 ms, hence the 2100 ms upper bound.
        source.Read(buffer, sizeof(buffer), false);
        EXPECT_GE(source.Tell(), 2000u) << name;
        EXPECT_LE(source.Tell(), 2100u) << name;
    }
    CWaveSource wave;
    ASSERT_TRUE(wave.Open("a.wav"));
    ASSERT_TRUE(wave.Seek(3999));
    // Seek(3999) goes to 3000 ms, which is byte 3 × 16000 in the 16000-bytes-per-second PCM.
    EXPECT_EQ(ReadAll(wave, 4, false), pcm.substr(3 * 16000, 4));
}

TEST(OggVorbisSource, DecodesWhatLibvorbisfileDecodesAndLoopsAcrossTheEnd) {
    CTempFolder folder;
    WriteOggTone("t.ogg", 2, 44100, 700, 1000);
    std::string reference = DecodeOggWithLibrary("t.ogg");
    // 700 ms at 44100 Hz is 30870 frames of 4 bytes each.
    ASSERT_EQ(reference.size(), 30870u * 4);
    COggVorbisSource source;
    ASSERT_TRUE(source.Open("t.ogg"));
    WAVEFORMATEX f{};
    source.GetFormat(&f);
    EXPECT_EQ(f.nChannels, 2);
    EXPECT_EQ(f.nSamplesPerSec, 44100u);
    EXPECT_EQ(f.nBlockAlign, 4);
    EXPECT_EQ(f.nAvgBytesPerSec, 176400u);
    EXPECT_EQ(f.wBitsPerSample, 16);
    EXPECT_EQ(source.GetTotalMs(), 700);
    // The announced length never exceeds what decodes, so a stream's end is found.
    EXPECT_LE(source.GetTotalBytes(), static_cast<std::int64_t>(reference.size()));
    // The announced total may fall short of the decoded size by at most one 4-byte frame.
    EXPECT_GE(source.GetTotalBytes(), static_cast<std::int64_t>(reference.size()) - 4);
    EXPECT_EQ(ReadAll(source, 200000, false), reference);
    // Once the stream has ended, a one-shot read gives nothing, so the loop test below must seek
    // first.
    EXPECT_EQ(ReadAll(source, 100, false), "");
    // Looping fills the whole request, restarting at 0.
    ASSERT_TRUE(source.Seek(0));
    std::string twice = ReadAll(source, 200000, true);
    // The 200000 bytes are more than the 123480 the stream decodes to, so the read wraps once.
    EXPECT_EQ(twice, reference + reference.substr(0, 200000 - reference.size()));
}

TEST(OggVorbisSource, DamagedStreamsEndTheReadInsteadOfSpinning) {
    CTempFolder folder;
    std::string ogg = WriteOggTone("t.ogg", 2, 44100, 4000);
    std::vector<std::size_t> pages;
    // Notes every position where the "OggS" capture pattern appears.
    for (std::size_t at = 0; (at = ogg.find("OggS", at)) != std::string::npos; ++at) pages.push_back(at);
    ASSERT_GE(pages.size(), 5u);  // two header pages, then sound
    // A sound page with a broken body: decoding ends early, as the library's own does.
    std::string damaged = ogg;
    // Inverts 40 bytes inside the fourth page's body, leaving its header alone.
    for (std::size_t i = pages[3] + 40; i < pages[3] + 80; ++i) damaged[i] = static_cast<char>(~damaged[i]);
    WriteFile("d.ogg", damaged);
    std::string reference = DecodeOggWithLibrary("d.ogg");
    COggVorbisSource source;
    ASSERT_TRUE(source.Open("d.ogg"));
    EXPECT_EQ(ReadAll(source, 1000000, false), reference);
    ASSERT_TRUE(source.Seek(0));
    // The looping read still fills the whole request, going back to the start after the early end.
    EXPECT_EQ(ReadAll(source, 1000000, true).size(), 1000000u);  // restarts after the early end
    // Only the headers: it opens with no sound, and a looping read gives up at once.
    WriteFile("h.ogg", ogg.substr(0, pages[2]));
    COggVorbisSource empty;
    ASSERT_TRUE(empty.Open("h.ogg"));
    EXPECT_EQ(empty.GetTotalMs(), 0);
    EXPECT_EQ(ReadAll(empty, 1000, true), "");
}

TEST(SoundSources, AnArchiveMemberPlaysLikeThePlainFile) {
    CTempFolder folder;
    std::filesystem::create_directories("plain/bgm");
    // 30000 stereo 16-bit frames are 120000 bytes, enough to pass the size check below.
    WriteCountingWave("plain/bgm/a.wav", 2, 44100, 16, 30000);
    WriteOggTone("plain/bgm/b.ogg", 2, 44100, 2500);
    Bytes archive;
    std::string error;
    // The packed folder's bytes go to packed/bgm.dat, so "packed\bgm\..." can only be found inside
    // that archive.
    ASSERT_TRUE(PackHostFolder("plain/bgm", archive, error)) << error;
    std::filesystem::create_directories("packed");
    ASSERT_TRUE(WriteHostFile("packed/bgm.dat", archive));
    for (const char* name : {"bgm\\a.wav", "bgm\\b.ogg"}) {
        CSoundFileOpener plain, packed;
        ASSERT_TRUE(plain.Open(std::string("plain\\") + name)) << name;
        ASSERT_TRUE(packed.Open(std::string("packed\\") + name)) << name;
        EXPECT_EQ(packed.GetTotalMs(), plain.GetTotalMs()) << name;
        std::string expected = ReadAll(plain, 1000000, false);
        // Makes sure the comparison covers a long stretch of sound and not just a few bytes.
        EXPECT_GT(expected.size(), 100000u) << name;
        EXPECT_EQ(ReadAll(packed, 1000000, false), expected) << name;
        // Seeking works inside the member too.
        ASSERT_TRUE(plain.Seek(1000));
        ASSERT_TRUE(packed.Seek(1000));
        // Both have been sent to the same second, so the looped reads from there must match byte
        // for byte.
        EXPECT_EQ(ReadAll(packed, 4000, true), ReadAll(plain, 4000, true)) << name;
    }
}
