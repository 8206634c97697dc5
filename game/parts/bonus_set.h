// One bonus set of "cfg\omake.txt": a global-variable number that marks it
// obtained, its odds and the files it copies. The file is a list of entries,
// each "id odds name" (one file) or "id odds #set", a file name per line and
// "##" (several files).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTextReader;

class CBonusSet {
public:
    // The set is granted when a draw modulo (odds + 1) equals the odds.
    std::int32_t m_Id = -1;
    std::int32_t m_Odds = 0;
    std::vector<std::string> m_Files;

    // Whether the id names a global variable (0..5999).
    bool HasValidId() const;
    // Whether a draw wins: odds below 0 never do; the modulus is taken in 64
    // bits so that the largest odds do not overflow.
    bool Wins(std::uint32_t draw) const;
};

// Reads every entry of a definition text, in file order. Numbers that do not
// parse read as 0 (as "%d" leaves them); a "#set" block missing its "##" ends
// at the end of the text.
std::vector<std::unique_ptr<CBonusSet>> ReadBonusSets(CTextReader& reader);
