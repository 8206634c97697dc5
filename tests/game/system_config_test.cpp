/*
 * Tests CSystemConfig, which keeps two copies of every value, a saved one and a working one, and
 * reads and writes them as save/cfg.sav in the test's folder. Load fills both copies from the
 * file, or from defaults when there is none. Commit copies working into saved and Revert copies
 * saved into working. Values 23 and 24 never cross between the copies, and indexes outside 0 to 49
 * are ignored.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/system_config.h"
#include "tests/support/temp_dir.h"

namespace {

// Packs each value as four little-endian bytes, the layout of the file; 16 becomes 10 00 00 00.
std::string Values(std::initializer_list<std::int32_t> values) {
    std::string bytes;
    for (std::int32_t v : values)
        for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * k)));
    return bytes;
}

class SystemConfig : public testing::Test {
protected:
    CTempFolder m_Folder;
};

}  // namespace

// Value 23 is set before Load so the test shows that a failed Load puts even an earlier value back
// to its default of 0, and that it creates no file.
TEST_F(SystemConfig, AMissingFileGivesTheDefaultsInBothCopies) {
    CSystemConfig config;
    config.SetSaved(23, 7);
    EXPECT_FALSE(config.Load());
    const std::pair<int, int> expected[] = {{0, 0},   {1, 1},  {2, 1},  {3, 0},  {4, 0},  {5, 1},  {6, 75},
                                            {7, 100}, {8, 100}, {9, 1},  {15, 1}, {17, 1}, {18, 0}, {19, 0},
                                            {20, 0},  {21, 1}, {22, 1}, {23, 0}, {24, 0}, {47, 0}, {48, 0}, {49, 1}};
    for (auto [index, value] : expected) {
        EXPECT_EQ(config.GetSaved(index), value) << index;
        EXPECT_EQ(config.GetWorking(index), value) << index;
    }
    EXPECT_FALSE(m_Folder.Exists("save/cfg.sav"));
}

TEST_F(SystemConfig, SavedValuesComeBackAndReachTheWorkingCopyExceptTheTwoKeptApart) {
    {
        CSystemConfig config;
        config.SetSaved(0, 32);
        config.SetSaved(6, -5);
        config.SetSaved(23, 1);
        config.SetSaved(24, 9);
        config.SetSaved(49, 0);
        ASSERT_TRUE(config.Save());
    }
    // 200 bytes is 50 values of four bytes, indexes 0 to 49.
    EXPECT_EQ(m_Folder.ReadFile("save/cfg.sav").size(), 200u);
    CSystemConfig config;
    ASSERT_TRUE(config.Load());
    EXPECT_EQ(config.GetSaved(0), 32);
    EXPECT_EQ(config.GetWorking(0), 32);
    EXPECT_EQ(config.GetWorking(6), -5);
    EXPECT_EQ(config.GetWorking(49), 0);
    EXPECT_EQ(config.GetSaved(23), 1);
    EXPECT_EQ(config.GetSaved(24), 9);
    EXPECT_EQ(config.GetWorking(23), 0);
    EXPECT_EQ(config.GetWorking(24), 0);
}

// Each step is checked both ways: 23 set in working does not reach saved, and 24 set in saved does
// not reach working.
TEST_F(SystemConfig, CommitAndRevertLeaveValues23And24Apart) {
    CSystemConfig config;
    config.SetWorking(2, 2);
    config.SetWorking(23, 1);
    config.SetSaved(24, 5);
    config.Commit();
    EXPECT_EQ(config.GetSaved(2), 2);
    EXPECT_EQ(config.GetSaved(23), 0);
    EXPECT_EQ(config.GetWorking(24), 0);

    config.SetWorking(2, 0);
    config.SetWorking(24, 3);
    config.Revert();
    EXPECT_EQ(config.GetWorking(2), 2);
    EXPECT_EQ(config.GetWorking(23), 1);
    EXPECT_EQ(config.GetWorking(24), 3);
    EXPECT_EQ(config.GetSaved(24), 5);
}

// Three whole values and two bytes of a fourth; values 3, 6 and 49 keep their defaults.
TEST_F(SystemConfig, AShortFileKeepsTheDefaultsOfWhatItLacks) {
    m_Folder.WriteFile("save/cfg.sav", Values({16, 0, 2}) + "\x01\x02");
    CSystemConfig config;
    ASSERT_TRUE(config.Load());
    EXPECT_EQ(config.GetWorking(0), 16);
    EXPECT_EQ(config.GetWorking(1), 0);
    EXPECT_EQ(config.GetWorking(2), 2);
    EXPECT_EQ(config.GetWorking(3), 0);  // the torn fourth value is not taken
    EXPECT_EQ(config.GetWorking(6), 75);
    EXPECT_EQ(config.GetWorking(49), 1);
}

// Nothing calls Save here, yet a later Load finds 48, so the object writes its values by the time
// it ends; 50 and -1 read as 0.
TEST_F(SystemConfig, TheObjectSavesAsItGoesAndIndexesOutsideAreHarmless) {
    {
        CSystemConfig config;
        config.SetSaved(48, 1);
        config.SetSaved(50, 1);
        config.SetWorking(-1, 1);
        EXPECT_EQ(config.GetSaved(50), 0);
        EXPECT_EQ(config.GetWorking(-1), 0);
    }
    CSystemConfig config;
    ASSERT_TRUE(config.Load());
    EXPECT_EQ(config.GetSaved(48), 1);
}
