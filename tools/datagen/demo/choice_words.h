// What the story's choice pictures say: each picture of the day schedule's
// choice lists reads as what picking it does in the routing tables. An entry
// that counts a route event for a heroine names her and takes her side
// ("風花の想いに応える"); an entry that raises heroines' affection spends the
// time with them ("風花と過ごす", "のどかと風花と過ごす", "みんなと過ごす"); an
// entry that changes neither reads as a neutral act ("ひとりで過ごす",
// "様子を見る", ...). The phrases vary with the entry's number, so that two
// entries of one list never read the same.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace demo::choice_words {

// What picking one entry does.
struct SChoiceMeaning {
    int routeEvent = -1;  // heroine 0..4 whose route event it counts, or -1
    int affection = 0;    // heroines (bit h) whose affection it raises
    int entry = 0;        // the entry's number in the picture's name
    bool operator==(const SChoiceMeaning&) const = default;
};

// Every choice picture of the story flow (the names GetFlowChoicePictureNames
// gives) with what picking it does. A picture that several lists offer with
// different effects is read as changing nothing, which holds for all of them.
const std::map<std::string, SChoiceMeaning>& GetChoiceMeanings();

// Every list of pictures the story flow offers (with and without the entries
// that a heroine's flag A adds), each once.
const std::vector<std::vector<std::string>>& GetChoiceLists();

// The words (UTF-8) of a meaning.
std::string WordsOf(const SChoiceMeaning& meaning);

// The words of a choice picture by its engine name; empty for a picture that
// the story flow does not offer.
std::string WordsOfPicture(const std::string& name);

}  // namespace demo::choice_words
