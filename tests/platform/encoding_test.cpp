/*
 * Tests conversion between UTF-8 and Shift JIS as Microsoft's code page 932. It covers round trips
 * and that code page's extra characters. It also covers the strict forms, which report failure,
 * against the lenient ones, which drop what they cannot convert, counting characters instead of
 * bytes, and cutting a byte string only between characters.
 */
#include <gtest/gtest.h>

#include "platform/encoding.h"

TEST(Encoding, RoundTripsJapaneseThroughCp932) {
    std::string sjis;
    ASSERT_TRUE(Utf8ToSjis("ゲームを終了しますか？", sjis));
    EXPECT_EQ(sjis.substr(0, 4), "\x83\x51\x81\x5B");  // ゲ, ー
    std::string back;
    ASSERT_TRUE(SjisToUtf8(sjis, back));
    EXPECT_EQ(back, "ゲームを終了しますか？");
}

TEST(Encoding, Cp932ExtensionsAndTrailBackslash) {
    // ① and ～ exist only in Microsoft's code page; 表 ends in the byte 0x5C.
    EXPECT_EQ(Utf8ToSjis("①～表"), "\x87\x40\x81\x60\x95\x5C");
    // The backslash byte inside the pair is read as part of the pair, and only the lone one after
    // it becomes a backslash.
    EXPECT_EQ(SjisToUtf8(std::string("\x95\x5C\\", 3)), "表\\");
}

TEST(Encoding, StrictConversionRefusesWhatCp932Lacks) {
    std::string out;
    EXPECT_FALSE(Utf8ToSjis("a😀b", out));
    EXPECT_EQ(Utf8ToSjis("a😀b"), "ab");  // lenient form drops it
    // The strict form returns false when a byte sequence has no UTF-8 equivalent.
    EXPECT_FALSE(SjisToUtf8(std::string("a\x85\x40", 3), out));
}

TEST(Encoding, CodePointsCountDoubleBytePairsOnce) {
    EXPECT_EQ(SjisToCodePoints(Utf8ToSjis("aゲ表")), std::u32string(U"aゲ表"));
    // A string cut after the first byte of a pair gives one replacement character.
    EXPECT_EQ(SjisToCodePoints(std::string("\x83", 1)), std::u32string(U"\uFFFD"));
}

TEST(Encoding, PrefixNeverEndsInsideACharacter) {
    std::string text = Utf8ToSjis("aゲーム");  // 1 + 2 + 2 + 2 bytes
    struct Case {
        std::size_t max, expected;
    };
    // For example, max 2 would split ゲ after its first byte, so the length drops to 1. Max 6 would
    // split ム, giving 5. Any max past 7 gives the whole 7.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 3}, Case{6, 5}, Case{7, 7}, Case{99, 7}}) {
        EXPECT_EQ(SjisPrefixLength(text, c.max), c.expected) << c.max;
    }
}
