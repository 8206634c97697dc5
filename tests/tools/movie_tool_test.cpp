/*
 * Runs the built data tool as a shell command in a fresh folder. It writes an MPEG and a WMV movie
 * of 45 frames and rejects bad requests with exit status 1. It then extracts each movie to BMP
 * pictures, and their centre colours are compared with the colours the movie writer gives each
 * frame.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tools/datagen/movie_writer.h"

namespace {

int Qvdata(const std::string& args) {
    // Standard error is discarded; a run that did not exit normally gives -1.
    int status = std::system((QuotedProgram("qvdata") + " " + args + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The centre pixel of a 24-bit bottom-up BMP as 0x00RRGGBB.
std::uint32_t CentreColour(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), {});
    if (d.size() < 54) return 0xFFFFFFFFu;
    auto u32 = [&](std::size_t o) { return d[o] | d[o + 1] << 8 | d[o + 2] << 16 | static_cast<std::uint32_t>(d[o + 3]) << 24; };
    // Rows are padded to 4 bytes: a width of 81 gives 243 bytes, rounded up to 244.
    const std::uint32_t offset = u32(10), w = u32(18), h = u32(22), pitch = (w * 3 + 3) & ~3u;
    // Row h/2, counted from the bottom, is the middle row of the bottom-up picture; within a pixel
    // the bytes are blue, green, red.
    const std::size_t p = offset + (h / 2) * pitch + (w / 2) * 3;
    if (p + 3 > d.size()) return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(d[p + 2]) << 16 | d[p + 1] << 8 | d[p];
}

bool Near(std::uint32_t a, std::uint32_t b) {
    for (int s : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > 40) return false;
    return true;
}

}  // namespace

TEST(QvdataMovie, WritesBothFormatsAndThePicturesShownEveryThirtiethOfASecond) {
    CTempFolder folder;
    ASSERT_EQ(Qvdata("mpg mv.dat --size 80x64 --frames 45"), 0);
    // The WMV is written into a subfolder, so the folder is made first.
    std::filesystem::create_directories("mov");
    ASSERT_EQ(Qvdata("wmv mov/x.wmv --size 80x64 --frames 45"), 0);
    EXPECT_EQ(Qvdata("mpg bad.dat --size 8x8"), 1);
    EXPECT_EQ(Qvdata("movie missing.dat out"), 1);
    for (const char* movie : {"mv.dat", "mov/x.wmv"}) {
        // Cleared between movies, so the count covers only this movie's pictures.
        std::filesystem::remove_all("out");
        ASSERT_EQ(Qvdata(std::string("movie ") + movie + " out"), 0) << movie;
        // 1.5 s: pictures at 0, 1/30, ... up to the end.
        EXPECT_GE(std::distance(std::filesystem::directory_iterator("out"), {}), 45) << movie;
        for (int k : {0, 7, 22, 37}) {
            char name[32];
            std::snprintf(name, sizeof name, "out/frame%04d.bmp", k);
            EXPECT_TRUE(Near(CentreColour(name), CMovieWriter::FrameColour(k)))
                << movie << " frame " << k << std::hex << " " << CentreColour(name);
        }
    }
}
