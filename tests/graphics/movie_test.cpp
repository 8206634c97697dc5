/*
 * Tests movie playback on the headless backend using small movies from CMovieWriter, whose colour
 * at each time is known. The headless clock is set or advanced to move playback time, and pixels
 * are read back from surfaces as COLORREF values and compared within a tolerance. The RGB24
 * texture renderer is driven directly with fake samples. The stream player is tested for play,
 * pause, seeks, busy and lost surfaces, and its end-of-stream event, and the filter-graph player
 * for frame delivery, looping, seeking and stop time. Other tests cover COM registration per
 * window and movie sound under the mixer's master volume. Tests that need the display run inside a
 * test application that holds a CChangeDisplayDDraw.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/change_display.h"
#include "engine/com_init_registry.h"
#include "graphics/am_stream_movie.h"
#include "graphics/dib_surface.h"
#include "graphics/dshow_movie.h"
#include "graphics/surface.h"
#include "graphics/texture_renderer.h"
#include "platform/audio.h"
#include "platform/audio_mixer.h"
#include "platform/direct_draw.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_backend.h"
#include "platform/movie.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_app.h"
#include "tools/datagen/movie_writer.h"

namespace {

// Frame size used for every written movie and for targets that match it pixel for pixel.
constexpr int kMovieW = 64, kMovieH = 48;

// A movie of the builder in the current folder.
void WriteMovie(const std::string& name, EMovieContainer container, int frames = 60, bool audio = true) {
    CMovieSpec spec;
    spec.container = container;
    spec.width = kMovieW;
    spec.height = kMovieH;
    spec.frames = frames;
    spec.audio = audio;
    std::string error;
    ASSERT_TRUE(CMovieWriter::Write(name, spec, &error)) << error;
}

// The builder's colour at a movie time in ms (mid-block times only).
COLORREF ColourAt(int ms) {
    // Converts ms to a frame index at 30 frames per second, so 750 ms gives frame 22. The 0xRRGGBB
    // result is then unpacked into a COLORREF.
    std::uint32_t rgb = CMovieWriter::FrameColour(ms * 30 / 1000);
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// A surface pixel back to COLORREF.
COLORREF PixelColour(CSurfaceBase& s, int x, int y) {
    s.Lock();
    // The row offset is computed in ptrdiff_t so that y times the pitch is done in pointer-sized
    // arithmetic.
    const BYTE* row = s.GetPixels() + static_cast<std::ptrdiff_t>(y) * s.GetPitch();
    COLORREF c = 0;
    switch (s.GetBpp()) {
        case 32:
        case 24: {
            // 24- and 32-bit pixels are stored blue, green, red; the fourth byte of a 32-bit pixel
            // is not read.
            const BYTE* p = row + x * BytesPerPixel(s.GetBpp());
            c = RGB(p[2], p[1], p[0]);
            break;
        }
        case 16: {
            WORD v;
            std::memcpy(&v, row + x * 2, 2);
            // 565 layout: red and blue are widened by 3 bits and green by 2, so 0xF800 reads as
            // RGB(0xF8, 0, 0).
            c = RGB((v >> 11) << 3, ((v >> 5) & 63) << 2, (v & 31) << 3);
            break;
        }
        case 15: {
            WORD v;
            std::memcpy(&v, row + x * 2, 2);
            // 555 layout: the top bit is masked off and each 5-bit channel is widened by 3, so
            // 0x7C00 reads as RGB(0xF8, 0, 0). Any other depth returns 0.
            c = RGB(((v >> 10) & 31) << 3, ((v >> 5) & 31) << 3, (v & 31) << 3);
            break;
        }
    }
    s.Unlock();
    return c;
}

// Within the loss of lossy video plus a 5-bit channel.
void ExpectNear(COLORREF got, COLORREF want, const std::string& where) {
    // Red, green and blue are each compared on their own with a tolerance of 40, so 0xF8 against
    // 0xFF passes.
    for (int shift : {0, 8, 16}) {
        int a = (got >> shift) & 0xFF, b = (want >> shift) & 0xFF;
        EXPECT_LE(std::abs(a - b), 40) << where << std::hex << " got " << got << " want " << want;
    }
}

// The headless backend's clock sets the playback time in these tests.
CHeadlessBackend& Clock() { return *GetHeadlessBackend(); }

class Movie : public testing::Test {
protected:
    void SetUp() override {
        ResetHeadlessDisplay();
        // Each test starts at clock 1000 ms, so movie times appear as offsets from 1000.
        Clock().SetClock(1000);
    }
    template <class F>
    void WithDisplay(F body) {
        // The display changer lives only for the callback and is destroyed before Run returns.
        CTestApp app([&](CTestApp&) {
            CChangeDisplayDDraw changer;
            body(changer);
        });
        app.Run();
    }
    CTempFolder m_Folder;
};

// A picture handed to the renderer by hand.
class CFakeSample : public IMediaSample {
public:
    // Owns the bytes that GetPointer hands out. Both size queries report the full vector, so the
    // renderer sees the whole vector as the sample's data.
    explicit CFakeSample(std::vector<BYTE> bytes) : m_Bytes(std::move(bytes)) {}
    HRESULT GetPointer(BYTE** data) override {
        *data = m_Bytes.data();
        return S_OK;
    }
    long GetSize() override { return static_cast<long>(m_Bytes.size()); }
    long GetActualDataLength() override { return static_cast<long>(m_Bytes.size()); }
    // Writes no times and still reports success.
    HRESULT GetTime(REFERENCE_TIME*, REFERENCE_TIME*) override { return S_OK; }

private:
    std::vector<BYTE> m_Bytes;
};

// Builds a video RGB24 type in VideoInfo format; a negative height is passed through unchanged.
CMediaType Rgb24(int width, int height) {
    CMediaType t;
    t.majortype = EMediaMajorType::Video;
    t.subtype = EMediaSubtype::RGB24;
    t.formattype = EMediaFormatType::VideoInfo;
    t.format.bmiHeader.biWidth = width;
    t.format.bmiHeader.biHeight = height;
    t.format.bmiHeader.biBitCount = 24;
    return t;
}

}  // namespace

// Only video, RGB24 and VideoInfo are accepted. The pitch is the width times 3 rounded up to 4
// bytes: 321 gives 963, then 964, and 5 gives 15, then 16. A height of -3 is stored as 3 rows, so
// 16 times 3 gives 48 bytes. Sides of zero or beyond kMaxMovieSide are refused either way round.
TEST(TextureRenderer, AcceptsOnlyRgb24VideoAndSizesItsBuffers) {
    HRESULT result = E_FAIL;
    CTextureRenderer r(&result);
    EXPECT_EQ(result, S_OK);
    CMediaType t = Rgb24(320, 240);
    EXPECT_EQ(r.CheckMediaType(t), S_OK);
    CMediaType audio = t, rgb32 = t, noFormat = t;
    audio.majortype = EMediaMajorType::Audio;
    rgb32.subtype = EMediaSubtype::RGB32;
    noFormat.formattype = EMediaFormatType::Unknown;
    for (const CMediaType& bad : {audio, rgb32, noFormat}) EXPECT_EQ(r.CheckMediaType(bad), E_FAIL);
    struct Case {
        int width, height, pitch, height2;
        std::size_t bytes;
    };
    for (Case c : {Case{320, 240, 960, 240, 230400}, Case{321, 2, 964, 2, 1928}, Case{5, -3, 16, 3, 48}}) {
        ASSERT_EQ(r.SetMediaType(Rgb24(c.width, c.height)), S_OK);
        EXPECT_EQ(r.GetPitch(), c.pitch);
        EXPECT_EQ(r.GetHeight(), c.height2);
        EXPECT_EQ(r.GetBufferSize(), c.bytes);
    }
    // Sizes read from a stream are bounded.
    for (int bad : {0, kMaxMovieSide + 1, -kMaxMovieSide - 1}) {
        EXPECT_EQ(r.SetMediaType(Rgb24(16, bad)), E_FAIL);
        EXPECT_EQ(r.SetMediaType(Rgb24(bad, 16)), E_FAIL);
    }
}

// GetFrame returns the frame before the latest delivered one, zero-filled until two samples have
// come in. For 2x2 the pitch is 8 and the buffer is 16 bytes, so the 1000-byte sample fills the
// buffer up to byte 15. After it, one more sample shows its 0x44 bytes.
TEST(TextureRenderer, TheGameSeesTheFrameBeforeTheLatest) {
    CTextureRenderer r(nullptr);
    ASSERT_EQ(r.SetMediaType(Rgb24(2, 2)), S_OK);
    int marker = -1;
    const BYTE* frame = r.GetFrame(&marker);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(marker, 0);
    EXPECT_EQ(frame[0], 0);  // zero-filled before any frame
    CFakeSample first(std::vector<BYTE>(16, 0x11)), second(std::vector<BYTE>(16, 0x22)), third(std::vector<BYTE>(16, 0x33));
    r.DoRenderSample(&first);
    EXPECT_EQ(r.GetFrame(&marker)[0], 0);
    r.DoRenderSample(&second);
    EXPECT_EQ(r.GetFrame(&marker)[0], 0x11);
    EXPECT_EQ(marker, 8);
    r.DoRenderSample(&third);
    EXPECT_EQ(r.GetFrame(&marker)[0], 0x22);
    // A sample longer than a buffer copies only a buffer.
    CFakeSample big(std::vector<BYTE>(1000, 0x44));
    r.DoRenderSample(&big);
    r.DoRenderSample(&first);
    EXPECT_EQ(r.GetFrame(nullptr)[15], 0x44);
}

// At each desktop depth the frame's rows are bottom-up, so with a 3-row frame on a 5-row surface,
// rows 0, 1 and 2 land on surface rows 4, 3 and 2. A 2-row surface keeps only rows 0 and 1. Full
// channels read as 0xFF at 24 and 32 bits and 0xF8 in 5-bit channels, green 0xFC at 565. The alpha
// byte at 32 bits and the top bit at 15 bits are expected to be set.
TEST_F(Movie, CopyFrameToConvertsEachDepthFlipsAndClips) {
    struct Case {
        int desktop;
        bool is555;
        int depth;
    };
    for (Case c : {Case{32, false, 32}, Case{24, false, 24}, Case{16, false, 16}, Case{16, true, 15}}) {
        ResetHeadlessDisplay();
        Headless().SetDesktopDepth(c.desktop);
        Headless().SetSixteenBit555(c.is555);
        WithDisplay([&](CChangeDisplayDDraw&) {
            CTextureRenderer r(nullptr);
            ASSERT_EQ(r.SetMediaType(Rgb24(321, 3)), S_OK);
            // Frame rows (bottom-up): row 0 red, row 1 green, row 2 blue.
            std::vector<BYTE> bytes(964 * 3, 0);
            for (int x = 0; x < 321; ++x) {
                bytes[0 * 964 + 3 * x + 2] = 0xFF;
                bytes[1 * 964 + 3 * x + 1] = 0xFF;
                bytes[2 * 964 + 3 * x + 0] = 0xFF;
            }
            // Two samples are sent because GetFrame returns the one before the latest, so s
            // becomes visible only once next arrives.
            CFakeSample s(bytes), next(bytes);
            r.DoRenderSample(&s);
            r.DoRenderSample(&next);
            CSurface big, small;
            ASSERT_TRUE(big.Create(nullptr, 330, 5, false, true, 0));
            ASSERT_TRUE(small.Create(nullptr, 100, 2, false, true, 0));  // smaller than the frame: clipped
            big.Fill(RGB(1, 2, 3));
            r.CopyFrameTo(&big);
            r.CopyFrameTo(&small);
            ASSERT_EQ(big.GetBpp(), c.depth);
            const int full = c.depth >= 24 ? 0xFF : 0xF8;
            const int fullGreen = c.depth >= 24 ? 0xFF : c.depth == 16 ? 0xFC : 0xF8;
            EXPECT_EQ(PixelColour(big, 0, 4), RGB(full, 0, 0)) << c.depth << ": frame row 0 lands in the last row";
            EXPECT_EQ(PixelColour(big, 320, 3), RGB(0, fullGreen, 0)) << c.depth;
            EXPECT_EQ(PixelColour(big, 320, 2), RGB(0, 0, full)) << c.depth;
            EXPECT_EQ(PixelColour(big, 321, 4), PixelColour(big, 329, 0)) << "beyond the frame: untouched";
            EXPECT_EQ(PixelColour(big, 0, 1), PixelColour(big, 329, 0)) << "above the frame: untouched";
            EXPECT_EQ(PixelColour(small, 99, 1), RGB(full, 0, 0));
            EXPECT_EQ(PixelColour(small, 0, 0), RGB(0, fullGreen, 0));
            big.Lock();
            const BYTE* row = big.GetPixels() + 4 * big.GetPitch();
            if (c.depth == 32) {
                EXPECT_EQ(row[3], 0xFF) << "alpha";
            }
            if (c.depth == 15) {
                EXPECT_NE(row[1] & 0x80, 0) << "top bit";
            }
            big.Unlock();
        });
    }
}

// Runs at desktop depths 16 and 32. Each draw is checked at the centre and at the far corner of
// the 640x480 surface, so the picture must cover it all. Times are in 100 ns units, ms times
// 10000. Past the end, GetTime stays at the duration and the movie still reports playing. Close
// resets the time to 0, after which Reopen fails.
TEST_F(Movie, StreamPlayerShowsTheBuildersColoursAtTheirTimesAndReachesTheEnd) {
    WriteMovie("mv.dat", EMovieContainer::Mpeg1);
    for (int depth : {16, 32}) {
        ResetHeadlessDisplay();
        Headless().SetDesktopDepth(depth);
        Clock().SetClock(1000);
        WithDisplay([&](CChangeDisplayDDraw&) {
            CSurface back;
            ASSERT_TRUE(back.Create(nullptr, 640, 480, false, false, 0));
            CAMStreamMovie movie;
            ASSERT_TRUE(movie.Open("mv.dat"));
            ASSERT_EQ(movie.Play(), S_OK);
            EXPECT_TRUE(movie.IsPlaying());
            const REFERENCE_TIME duration = movie.GetDuration();
            // 60 frames at 30 frames per second give about 2 s, with 0.2 s allowed either way.
            EXPECT_NEAR(static_cast<double>(duration), 2.0 * kMovieUnitsPerSecond, 0.2 * kMovieUnitsPerSecond);
            for (int ms : {250, 750, 1250, 1750}) {
                Clock().SetClock(1000 + ms);
                ASSERT_EQ(movie.Draw(&back), S_OK);
                ExpectNear(PixelColour(back, 320, 240), ColourAt(ms), "at " + std::to_string(ms) + " ms");
                ExpectNear(PixelColour(back, 639, 479), ColourAt(ms), "corner");
                EXPECT_EQ(movie.GetTime(), static_cast<REFERENCE_TIME>(ms) * 10000);
            }
            Clock().AdvanceClock(5000);
            EXPECT_EQ(movie.GetTime(), movie.GetDuration());
            EXPECT_TRUE(movie.IsPlaying());
            movie.Close();
            EXPECT_EQ(movie.GetTime(), 0);
            EXPECT_FALSE(movie.Reopen());
        });
    }
}

// Resume fails unless paused and Pause fails unless playing, but a second Pause while paused
// succeeds. Time stays at 400 ms through the 300 ms pause and then moves on to 500 ms. Reopen
// after Stop leaves the movie open and stopped, and drawing onto a DIB surface fails.
TEST_F(Movie, StreamPlayerPauseResumeAndFailures) {
    WriteMovie("mv.dat", EMovieContainer::Mpeg1);
    WithDisplay([&](CChangeDisplayDDraw&) {
        CAMStreamMovie movie;
        EXPECT_FALSE(movie.Open("none.dat"));
        EXPECT_FALSE(movie.Reopen());
        EXPECT_FALSE(movie.IsOpen());
        ASSERT_TRUE(movie.Open("mv.dat"));
        EXPECT_FALSE(movie.Resume()) << "not paused";
        EXPECT_FALSE(movie.Pause()) << "not playing";
        movie.Play();
        Clock().AdvanceClock(400);
        EXPECT_TRUE(movie.Pause());
        Clock().AdvanceClock(300);
        EXPECT_TRUE(movie.Pause()) << "already paused";
        EXPECT_EQ(movie.GetTime(), 400 * 10000);
        EXPECT_TRUE(movie.Resume());
        Clock().AdvanceClock(100);
        EXPECT_EQ(movie.GetTime(), 500 * 10000);
        EXPECT_FALSE(movie.Resume());

        // Stopped, a reopen leaves it open and stopped.
        movie.Stop();
        EXPECT_TRUE(movie.Reopen());
        EXPECT_TRUE(movie.IsOpen());
        EXPECT_FALSE(movie.IsPlaying());

        // Not a display surface: nothing drawn, failure.
        CDIBSurface dib;
        ASSERT_TRUE(dib.Create(nullptr, 8, 8, false, false, 32));
        EXPECT_TRUE(FAILED(movie.Draw(&dib)));
    });
}

// Drawing while the target is locked returns DDERR_SURFACEBUSY and keeps the same sample surface.
// After all display surfaces are lost, Draw recreates them and succeeds. Playback carries on at
// 750 ms, and the new sample surface is not lost.
TEST_F(Movie, StreamPlayerSkipsABusyTargetAndReopensAfterALostSurface) {
    WriteMovie("mv.dat", EMovieContainer::Mpeg1);
    // 64 MB of video memory lets the sample surface go there, which the IsVideoMemory check below
    // requires.
    Headless().SetVideoMemory(64u << 20);
    WithDisplay([&](CChangeDisplayDDraw&) {
        CSurface back;
        ASSERT_TRUE(back.Create(nullptr, 64, 48, false, true, 0));
        CAMStreamMovie movie;
        ASSERT_TRUE(movie.Open("mv.dat"));
        movie.Play();
        ASSERT_TRUE(movie.GetSampleSurface()->IsVideoMemory());
        Clock().AdvanceClock(250);
        ASSERT_EQ(movie.Draw(&back), S_OK);
        back.Lock();
        IDirectDrawSurface7* sample = movie.GetSampleSurface();
        EXPECT_EQ(movie.Draw(&back), DDERR_SURFACEBUSY);
        EXPECT_EQ(movie.GetSampleSurface(), sample) << "busy does not reopen";
        back.Unlock();

        LoseAllDisplaySurfaces();
        Clock().AdvanceClock(500);  // 750 ms
        EXPECT_EQ(movie.Draw(&back), S_OK) << "reopened";
        EXPECT_TRUE(movie.IsPlaying());
        EXPECT_EQ(movie.GetTime(), 750 * 10000);
        EXPECT_FALSE(movie.GetSampleSurface()->IsLost());
        ASSERT_EQ(movie.Draw(&back), S_OK);
        ExpectNear(PixelColour(back, 10, 10), ColourAt(750), "after the reopen");
    });
}

TEST_F(Movie, FilterGraphPlayerDeliversFramesOnItsThreadAndLoops) {
    for (EMovieContainer container : {EMovieContainer::Mpeg1, EMovieContainer::Asf}) {
        // The ASF file is written with a forward slash but opened with a backslash, so Open must
        // find it through that separator.
        const std::string name = container == EMovieContainer::Mpeg1 ? "a.mpg" : "mov\\x.wmv";
        if (container == EMovieContainer::Asf) std::filesystem::create_directories("mov");
        WriteMovie(container == EMovieContainer::Mpeg1 ? "a.mpg" : "mov/x.wmv", container);
        Clock().SetClock(1000);
        WithDisplay([&](CChangeDisplayDDraw&) {
            CSurface target;
            ASSERT_TRUE(target.Create(nullptr, kMovieW, kMovieH, false, true, 0));
            CDShowMovie movie;
            EXPECT_FALSE(movie.Draw(&target)) << "no graph";
            EXPECT_FALSE(movie.Run());
            EXPECT_TRUE(movie.IsStopped());
            EXPECT_FALSE(movie.Open("missing.wmv"));
            ASSERT_TRUE(movie.Open(name)) << name;
            EXPECT_TRUE(movie.IsReady());
            EXPECT_TRUE(movie.Run());
            EXPECT_TRUE(movie.IsRunning());
            // Waits for each delivery every 33 ms up to 1750 ms, but compares only in the middle
            // of each half-second colour block.
            for (int ms = 0; ms <= 1750; ms += 33) {
                Clock().SetClock(1000 + ms);
                ASSERT_TRUE(movie.GetGraph()->WaitDelivered());
                if (ms % 500 < 200 || ms % 500 > 400) continue;  // mid-block times
                ASSERT_TRUE(movie.Draw(&target));
                ExpectNear(PixelColour(target, 32, 24), ColourAt(ms), name + " at " + std::to_string(ms));
            }
            // Past the end the position is at least the duration and the graph stays running.
            // Seeking to 0 and running 250 ms must show the first block's colour, checked at 200
            // ms.
            Clock().AdvanceClock(3000);
            EXPECT_LE(movie.GetDuration(), movie.GetPosition());
            EXPECT_TRUE(movie.IsRunning()) << "stays running at the end";
            ASSERT_TRUE(movie.SetPosition(0.0));
            EXPECT_EQ(movie.GetPosition(), 0.0);
            Clock().AdvanceClock(250);
            ASSERT_TRUE(movie.GetGraph()->WaitDelivered());
            ASSERT_TRUE(movie.Draw(&target));
            ExpectNear(PixelColour(target, 32, 24), ColourAt(200), name + " after the loop");
        });
    }
}

// A second CDShowMovie in the same window does not raise the COM initialise count. The registry
// finds the changer's window and gains at most one entry.
TEST_F(Movie, OneWindowRegistersOnceAndInitialisesOnce) {
    WithDisplay([&](CChangeDisplayDDraw& changer) {
        const std::size_t before = CComInitRegistry::Get().GetCount();
        CDShowMovie first;
        const int inits = GetComInitializeCount();
        CDShowMovie second;
        EXPECT_EQ(GetComInitializeCount(), inits);
        EXPECT_NE(CComInitRegistry::Get().Find(changer.GetHWnd()), nullptr);
        EXPECT_LE(CComInitRegistry::Get().GetCount(), before + 1);
        EXPECT_GE(GetComInitializeCount(), 1);
    });
}

// Master volume 0 lets the movie's tone through with a peak above 5000, and DSBVOLUME_MIN silences
// it to 0. The volume is set back to 0 afterwards so later tests hear sound.
TEST_F(Movie, SoundGoesIntoTheMixerUnderTheMasterVolume) {
    WriteMovie("mv.dat", EMovieContainer::Mpeg1);
    CHeadlessAudio* audio = GetHeadlessAudio();
    ASSERT_NE(audio, nullptr);
    audio->Reset();
    GetAudioMixer().SetMasterVolume(0);
    // Largest absolute sample in a capture.
    auto peak = [](const std::vector<std::int16_t>& s) {
        int p = 0;
        for (std::int16_t v : s) p = std::max(p, std::abs(static_cast<int>(v)));
        return p;
    };
    {
        std::unique_ptr<CMoviePipeline> movie = CMoviePipeline::Open("mv.dat");
        ASSERT_TRUE(movie && movie->HasAudio());
        movie->Run();
        Clock().AdvanceClock(100);
        ASSERT_TRUE(movie->WaitDelivered());
        bool changed;
        // The buffer is sized to the pipeline's pitch times its height, the size passed to
        // GetCurrentFrame.
        std::vector<std::uint8_t> frame(static_cast<std::size_t>(movie->GetPitch()) * movie->GetHeight());
        movie->GetCurrentFrame(frame.data(), frame.size(), changed);
        audio->StartCapture();
        audio->StepMs(100);
        EXPECT_GT(peak(audio->StopCapture()), 5000) << "a 0.3 tone";
        GetAudioMixer().SetMasterVolume(DSBVOLUME_MIN);
        audio->StartCapture();
        audio->StepMs(100);
        EXPECT_EQ(peak(audio->StopCapture()), 0);
    }
    GetAudioMixer().SetMasterVolume(0);
}

namespace {

// Colours that change every half second, with key pictures only at 0 and 1.5 s
// and a time stamp on every picture: one movie from the builder and one from the
// ffmpeg command line.
struct CSeekMovie {
    std::string name;
    COLORREF (*colourAt)(int ms);
};

// One colour per 500 ms, so 1250 gives index 2, green, and the latest time checked, 2283, gives
// index 4, white.
COLORREF CommandLineColourAt(int ms) {
    constexpr COLORREF kColours[] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0), RGB(255, 255, 0),
                                     RGB(255, 255, 255), RGB(0, 0, 0)};
    return kColours[ms / 500];
}

// The built movie has 90 frames with a key picture every 45, which falls at 0 and 1.5 s at 30
// frames per second. The ffmpeg movie joins six half-second colour clips with the same GOP of 45,
// no B pictures, and a scene-cut threshold high enough to add no key pictures. EXPECT is used so a
// failed write or command is reported without stopping the helper.
std::vector<CSeekMovie> WriteSeekMovies() {
    CMovieSpec spec;
    spec.width = kMovieW;
    spec.height = kMovieH;
    spec.frames = 90;
    spec.keyInterval = 45;
    spec.packetBytes = 100;
    std::string error;
    EXPECT_TRUE(CMovieWriter::Write("built.mpg", spec, &error)) << error;
    std::string command = "ffmpeg -nostdin -v error -y";
    for (const char* c : {"red", "blue", "lime", "yellow", "white", "black"})
        command += std::string(" -f lavfi -i color=c=") + c + ":s=64x48:r=30:d=0.5";
    command += " -filter_complex '[0][1][2][3][4][5]concat=n=6:v=1:a=0,format=yuv420p' -c:v mpeg1video -g 45 -bf 0"
               " -sc_threshold 1000000000 -q:v 2 -packetsize 100 -f mpeg made.mpg";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return {{"built.mpg", ColourAt}, {"made.mpg", CommandLineColourAt}};
}

// Seeks between key pictures, forwards and back.
constexpr int kSeekTargets[] = {1250, 2250, 700, 1400};

}  // namespace

// Each seek must show the target time's colour on the next Draw, then the colour 33 ms later. The
// targets 1250 and 700 fall after the key at 0, 2250 after the one at 1.5 s, and 1400 just before
// it, and the seeks run both forwards and back.
TEST_F(Movie, StreamPlayerShowsThePictureAtTheSeekTimeAtOnce) {
    const std::vector<CSeekMovie> movies = WriteSeekMovies();
    WithDisplay([&](CChangeDisplayDDraw&) {
        CSurface back;
        ASSERT_TRUE(back.Create(nullptr, kMovieW, kMovieH, false, true, 0));
        for (const CSeekMovie& m : movies) {
            CAMStreamMovie movie;
            ASSERT_TRUE(movie.Open(m.name)) << m.name;
            ASSERT_EQ(movie.Play(), S_OK);
            Clock().AdvanceClock(100);
            ASSERT_EQ(movie.Draw(&back), S_OK);
            ExpectNear(PixelColour(back, 32, 24), m.colourAt(100), m.name + " before the seeks");
            for (int ms : kSeekTargets) {
                ASSERT_EQ(movie.Seek(static_cast<REFERENCE_TIME>(ms) * 10000), S_OK);
                ASSERT_EQ(movie.Draw(&back), S_OK);
                ExpectNear(PixelColour(back, 32, 24), m.colourAt(ms), m.name + " at once after a seek to " +
                                                                          std::to_string(ms));
                Clock().AdvanceClock(33);
                ASSERT_EQ(movie.Draw(&back), S_OK);
                ExpectNear(PixelColour(back, 32, 24), m.colourAt(ms + 33), m.name + " a frame later");
            }
        }
    });
}

TEST_F(Movie, FilterGraphPlayerShowsThePictureAtTheSeekTimeWithinAFrame) {
    const std::vector<CSeekMovie> movies = WriteSeekMovies();
    WithDisplay([&](CChangeDisplayDDraw&) {
        CSurface target;
        ASSERT_TRUE(target.Create(nullptr, kMovieW, kMovieH, false, true, 0));
        for (const CSeekMovie& m : movies) {
            CDShowMovie movie;
            ASSERT_TRUE(movie.Open(m.name)) << m.name;
            ASSERT_TRUE(movie.Run());
            for (int ms : kSeekTargets) {
                ASSERT_TRUE(movie.SetPosition(ms / 1000.0));
                // The renderer hands out the picture before its latest one, so
                // the sought picture shows once the next one has arrived.
                Clock().AdvanceClock(34);
                ASSERT_TRUE(movie.GetGraph()->WaitDelivered());
                ASSERT_TRUE(movie.Draw(&target));
                ExpectNear(PixelColour(target, 32, 24), m.colourAt(ms),
                           m.name + " one frame after a seek to " + std::to_string(ms));
            }
        }
    });
}

// The event is null before Open and not signalled at 1 s into a 2 s movie. It is signalled once
// the end is passed and stays set because it is manual reset. Play clears it, and the next end
// sets it again.
TEST_F(Movie, StreamPlayerSignalsTheEndOfTheStream) {
    WriteMovie("mv.dat", EMovieContainer::Mpeg1);
    WithDisplay([&](CChangeDisplayDDraw&) {
        CAMStreamMovie movie;
        EXPECT_EQ(movie.GetEndOfStreamEventHandle(), nullptr) << "not open";
        ASSERT_TRUE(movie.Open("mv.dat"));
        CEvent* end = movie.GetEndOfStreamEventHandle();
        ASSERT_NE(end, nullptr);
        ASSERT_EQ(movie.Play(), S_OK);
        Clock().AdvanceClock(1000);
        EXPECT_EQ(end->Wait(20), static_cast<DWORD>(WAIT_TIMEOUT)) << "halfway";
        Clock().AdvanceClock(3000);
        EXPECT_EQ(end->Wait(5000), static_cast<DWORD>(WAIT_OBJECT_0));
        EXPECT_TRUE(end->IsSignaled()) << "manual reset";
        ASSERT_EQ(movie.Play(), S_OK);
        EXPECT_FALSE(end->IsSignaled()) << "playing again clears it";
        Clock().AdvanceClock(5000);
        EXPECT_EQ(end->Wait(5000), static_cast<DWORD>(WAIT_OBJECT_0)) << "and the end sets it again";
    });
}

// On open the stop time equals the duration. With it set to 1 s, the position is exactly 1.0 after
// 1.5 s of running, and a stop time past the end is clamped to the duration.
TEST_F(Movie, FilterGraphPlayerStopsAtItsStopTime) {
    WriteMovie("a.mpg", EMovieContainer::Mpeg1);
    WithDisplay([&](CChangeDisplayDDraw&) {
        CDShowMovie movie;
        ASSERT_TRUE(movie.Open("a.mpg"));
        CMoviePipeline* graph = movie.GetGraph();
        EXPECT_EQ(graph->GetStopTime(), graph->GetDuration()) << "set to the duration on open";
        graph->SetStopTime(kMovieUnitsPerSecond);
        EXPECT_EQ(graph->GetStopTime(), kMovieUnitsPerSecond);
        ASSERT_TRUE(movie.Run());
        Clock().AdvanceClock(1500);
        EXPECT_EQ(movie.GetPosition(), 1.0);
        graph->SetStopTime(graph->GetDuration() + kMovieUnitsPerSecond);
        EXPECT_EQ(graph->GetStopTime(), graph->GetDuration()) << "past the end is the end";
    });
}
