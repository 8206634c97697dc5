// The heroines' names as the sample's pictures write them. The block and
// small capitals of the picture fonts have no kana or kanji, so the pictures
// spell the names in capitals; the story's lines (story_lines.h) write them
// in Japanese. Heroine n (1 to 5) is entry n - 1: the folders "fuk", "nod",
// "iho", "crs" and "mai" in that order.
#pragma once

namespace demo {

inline constexpr const char* kHeroineCapitals[5] = {"FUUKA", "NODOKA", "IHO", "CHRIS", "MAI"};

}  // namespace demo
