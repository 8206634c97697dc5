/*
 * Builds a 3 x 2 picture with three pure primaries and a 6-byte alpha file beside it. qvdata
 * picture then loads it by its engine path and saves it at 15, 16, 24 and 32 bits, and the test
 * checks the saved size and the red and blue bytes of the top-left pixel. A missing picture must
 * end with status 1.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "engine/bmp_file.h"
#include "tests/support/temp_dir.h"
#include "tools/datagen/bmp_writer.h"

TEST(QvdataPicture, LoadsThroughTheGameAndSavesAtEachDepth) {
    CTempFolder folder;
    CPicture picture = CPicture::Make(3, 2, 24);
    picture.Set(0, 0, 0xFF0000);
    picture.Set(1, 0, 0x00FF00);
    picture.Set(2, 1, 0x0000FF);
    Bytes bmp = CBmpWriter::Build(picture);
    folder.WriteFile("data/obj/p.bmp", std::string(bmp.begin(), bmp.end()));
    folder.WriteFile("data/obj/p.alp", std::string(6, '\x80'));
    struct Case {
        int depth;
        int red;  // what full red keeps at that depth
    };
    // 15 and 16 bits keep only five bits of red, so 0xFF comes back as its top five bits, 0xF8; 24
    // and 32 bits keep it whole.
    for (const Case& c : {Case{15, 0xF8}, Case{16, 0xF8}, Case{24, 0xFF}, Case{32, 0xFF}}) {
        std::string out = "out" + std::to_string(c.depth) + ".bmp";
        std::string command = QuotedProgram("qvdata") + " picture data 'obj\\p.bmp' " + std::to_string(c.depth) +
                              " " + out + " > /dev/null";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        CBmpFile saved;
        ASSERT_TRUE(saved.Load(out)) << c.depth;
        int w = 0, h = 0;
        saved.GetSize(w, h);
        EXPECT_EQ(w, 3);
        EXPECT_EQ(h, 2);
        const BYTE* top = saved.GetPixels() + saved.GetPitch();  // bottom-up rows
        EXPECT_EQ(top[2], c.red) << c.depth;
        EXPECT_EQ(top[0], 0) << c.depth;
    }
    int status = std::system((QuotedProgram("qvdata") + " picture data obj/none.bmp 16 x.bmp 2>/dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
}
