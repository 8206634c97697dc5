/*
 * Checks qvdata cat against each place a game file can live: a loose file, a single-file pack, a
 * folder pack with a nested subfolder, and the disc folder given by --cdrom. Failures must give
 * the right exit status, an empty stdout and one error line.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <random>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

// Runs qvdata with args (already quoted) in the current folder; the exit status.
int RunQvdata(const std::string& args) {
    int status = std::system((QuotedProgram("qvdata") + " " + args).c_str());
    // A run ended by a signal gives -1, so it can never match an expected status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Noise(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    // About one byte in seven takes any value and the rest are one of four letters, so each seed
    // always gives the same mixed content.
    for (auto& b : bytes) b = static_cast<char>(random() % 7 == 0 ? random() : 'a' + random() % 4);
    return bytes;
}

}  // namespace

TEST(Qvdata, CatReadsEveryFormByteForByte) {
    CTempFolder folder;
    const std::string plain = Noise(3000, 1), once = Noise(70000, 2), member = Noise(5000, 3), deep = Noise(10, 4),
                      disc = Noise(4097, 5);
    folder.WriteFile("game/bg/a.bmp", plain);
    folder.WriteFile("src/b.ogg", once);
    folder.WriteFile("src/se/Hit.WAV", member);
    folder.WriteFile("src/se/sub/表.txt", deep);
    folder.WriteFile("cd/data/kep_game/mv/x.bin", disc);
    ASSERT_EQ(RunQvdata("pack-file src/b.ogg game/se/b.ogg.dat"), 0);
    ASSERT_EQ(RunQvdata("pack-folder src/se game/se.dat"), 0);
    struct Case {
        std::string path, expected;
    };
    // The lookups use backslashes and a different letter case from the stored names, so cat must
    // accept both separators and any case.
    const Case cases[] = {
        {"bg\\a.bmp", plain}, {"se/b.ogg", once}, {"SE\\HIT.wav", member}, {"se\\sub\\表.txt", deep}, {"mv\\x.bin", disc},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(RunQvdata("cat --cdrom cd game '" + c.path + "' > out.bin"), 0) << c.path;
        EXPECT_TRUE(folder.ReadFile("out.bin") == c.expected) << c.path;
    }
}

TEST(Qvdata, CatFailsWithOneLine) {
    CTempFolder folder;
    folder.WriteFile("game/x", "x");
    EXPECT_EQ(RunQvdata("cat game missing.bmp > out.bin 2> err.txt"), 1);
    EXPECT_EQ(folder.ReadFile("out.bin"), "");
    std::string error = folder.ReadFile("err.txt");
    EXPECT_EQ(error, "qvdata cat: cannot open missing.bmp in game\n");
    EXPECT_EQ(RunQvdata("cat nowhere x 2> err.txt"), 1);
    EXPECT_EQ(RunQvdata("cat onlyone 2> err.txt"), 2);
    EXPECT_EQ(RunQvdata("pack-folder nowhere out.dat 2> err.txt"), 1);
    EXPECT_EQ(RunQvdata("pack-file nowhere out.dat 2> err.txt"), 1);
}
