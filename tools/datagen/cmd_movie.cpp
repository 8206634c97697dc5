// qvdata mpg / wmv: write test movies; qvdata movie: play a movie through the
// game's movie pipeline on the stepped clock and write the picture shown at
// each 1/30 s as a BMP file.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/movie.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "tools/datagen/bmp_writer.h"
#include "tools/datagen/command.h"
#include "tools/datagen/movie_writer.h"

namespace {

// Options start at index 1 because args[0] is the output file; an unknown option, or one missing
// its value, rejects the whole command line.
bool ParseOptions(const std::vector<std::string>& args, CMovieSpec& spec) {
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--silent") {
            spec.audio = false;
        } else if (a == "--size" && hasValue) {
            // The size must be given as two numbers, as in "320x240".
            if (std::sscanf(args[++i].c_str(), "%dx%d", &spec.width, &spec.height) != 2) return false;
        } else if (a == "--frames" && hasValue) {
            spec.frames = std::atoi(args[++i].c_str());
        } else if (a == "--fps" && hasValue) {
            spec.fps = std::atoi(args[++i].c_str());
        } else {
            return false;
        }
    }
    return true;
}

// Shared by mpg and wmv, which differ only in container and in the name used in messages; settings
// that are not given keep CMovieSpec's defaults.
int WriteMovie(const std::vector<std::string>& args, EMovieContainer container, const char* name) {
    CMovieSpec spec;
    spec.container = container;
    if (args.empty() || !ParseOptions(args, spec)) {
        std::fprintf(stderr, "qvdata %s: bad arguments\n", name);
        return 2;
    }
    std::string error;
    if (!CMovieWriter::Write(args[0], spec, &error)) {
        std::fprintf(stderr, "qvdata %s: %s\n", name, error.c_str());
        return 1;
    }
    return 0;
}

int RunMpg(const std::vector<std::string>& args) { return WriteMovie(args, EMovieContainer::Mpeg1, "mpg"); }
int RunWmv(const std::vector<std::string>& args) { return WriteMovie(args, EMovieContainer::Asf, "wmv"); }

int RunMovie(const std::vector<std::string>& args) {
    namespace fs = std::filesystem;
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: qvdata movie FILE OUTDIR\n");
        return 2;
    }
    std::error_code ec;
    // The movie is opened by its engine path; an empty result means the host path has no engine
    // form and is reported as failing to open.
    const std::string path = HostToEnginePath(fs::absolute(args[0], ec).string());
    std::unique_ptr<CMoviePipeline> movie = path.empty() ? nullptr : CMoviePipeline::Open(path);
    if (!movie) {
        std::fprintf(stderr, "qvdata movie: cannot open %s\n", args[0].c_str());
        return 1;
    }
    fs::create_directories(args[1], ec);
    // The headless backend's clock is set by hand, so each step shows the movie at an exact time
    // rather than at wall-clock speed.
    CHeadlessBackend* clock = GetHeadlessBackend();
    // Every step time is counted from this one reading: step k is at start + k*1000/30 ms, so
    // steps 1, 2 and 3 fall at 33, 66 and 100 ms.
    const DWORD start = GetTickCount();
    const int width = movie->GetWidth(), height = movie->GetHeight(), pitch = movie->GetPitch();
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(pitch) * height);
    // Playback must be started before frames are requested.
    movie->Run();
    for (int k = 0;; ++k) {
        clock->SetClock(start + static_cast<DWORD>(k * 1000 / 30));
        bool changed = false;
        // A BMP is written only for steps where a frame is delivered, and the name keeps the step
        // number, so the file numbers can have gaps.
        if (movie->GetCurrentFrame(frame.data(), frame.size(), changed)) {
            CPicture picture = CPicture::Make(width, height, 24);
            for (int y = 0; y < height; ++y) {
                // Picture row y comes from buffer row height-1-y, because the frame buffer holds
                // its rows bottom-up; each pixel is B G R at byte 3*x and is repacked as
                // 0x00RRGGBB.
                const std::uint8_t* row = frame.data() + static_cast<std::size_t>(height - 1 - y) * pitch;
                for (int x = 0; x < width; ++x)
                    picture.Set(x, y, static_cast<std::uint32_t>(row[3 * x + 2]) << 16 | row[3 * x + 1] << 8 | row[3 * x]);
            }
            char name[32];
            // Step 7 is written as "frame0007.bmp".
            std::snprintf(name, sizeof name, "frame%04d.bmp", k);
            Bytes bytes = CBmpWriter::Build(picture);
            std::ofstream out(fs::path(args[1]) / name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            // The stream state after the write also catches a file that failed to open.
            if (!out) {
                std::fprintf(stderr, "qvdata movie: cannot write %s\n", name);
                return 1;
            }
        }
        // The check comes after the step's frame is written, so the frame at the end position is
        // included.
        if (movie->GetDuration() <= movie->GetPosition()) break;
    }
    return 0;
}

}  // namespace

QVDATA_COMMAND("mpg", "OUT [--size WxH] [--frames N] [--fps N] [--silent]",
               "writes an MPEG-1 program stream (MPEG-1 video, MP2 tone) of solid colours, like \"mv.dat\"", RunMpg);
QVDATA_COMMAND("wmv", "OUT [--size WxH] [--frames N] [--fps N] [--silent]",
               "writes an ASF movie (WMV2 video, WMAv2 tone) of solid colours, like \"mov\\x.wmv\"", RunWmv);
QVDATA_COMMAND("movie", "FILE OUTDIR",
               "plays a movie through the game's pipeline and writes the picture shown at each 1/30 s as BMP files",
               RunMovie);
