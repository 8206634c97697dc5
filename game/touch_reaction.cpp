/*
 * Reads a touch-reaction definition file into a list of blocks and, for event pictures, reads the
 * picture's own file for its animated object. Load clears the list and records the path, then
 * calls _Parse. A parse failure or an empty result clears the list again, so a failed load leaves
 * no reactions. When the kind value left in the game state by the last parsed block is 1,
 * _LoadObject scans the first block's picture file and stores the object's position and size in
 * the state.
 */
#include "game/touch_reaction.h"

#include "engine/game_state.h"
#include "engine/text_reader.h"
#include "game/resource_path.h"
#include "game/view_table.h"

namespace {

// A scene picture's variants 1 to 3 share the reactions of variant 1: the
// variant digit sits six places from the end of the name.
void FoldSceneVariant(std::string& picture) {
    // Names under seven characters are left as they are; in "abc3x.bmp" the '3' becomes '1'.
    if (picture.size() < 7) return;
    char& digit = picture[picture.size() - 6];
    if (digit == '1' || digit == '2' || digit == '3') digit = '1';
}

}  // namespace

bool CTouchReactionList::Load(const std::string& path, CViewTable& views, CGameState& state,
                              const ObjectLoader& loader) {
    Clear();
    m_Path = path;
    if (!_Parse(path, views, state) || m_Reactions.empty()) {
        Clear();
        return false;
    }
    // Only the first block's picture is searched for the object, while the kind tested is that of
    // the last block parsed.
    if (state.GetValue(kKindValue) == 1 && !_LoadObject(m_Reactions.front().picture, state, loader)) {
        Clear();
        return false;
    }
    return true;
}

bool CTouchReactionList::_Parse(const std::string& path, CViewTable& views, CGameState& state) {
    CTextReader reader;
    if (!reader.Load(path)) return false;
    std::string a, b, c;
    // Scan3 gives false while it still reads a line, so true ends the loop.
    while (!reader.Scan3(a, b, c)) {
        TouchReaction reaction;
        int numberOffset = 0;
        if (a == "#cg_click") {
            reaction.kind = 1;
            reaction.picture = b;
        } else if (a == "#sc_click") {
            reaction.kind = 0;
            reaction.number = ParseDefinitionNumber(c);
            reaction.picture = b;
            FoldSceneVariant(reaction.picture);
            // Speaker numbers of scene-picture entries are read one higher than written.
            numberOffset = 1;
        } else {
            // Any other first word fails the whole parse, including an entry line found outside a
            // block.
            return false;
        }
        // Written for every block, so after the parse the value holds the last block's kind.
        state.SetValue(kKindValue, reaction.kind);
        views.MarkViewed(reaction.picture);

        // Entry lines up to "##"; after the fourth entry only "##" may follow.
        // A last block may also end with the file.
        while (!reader.Scan3(a, b, c)) {
            if (a == "##") break;
            // A fifth entry line before "##" fails the parse.
            if (reaction.entryCount == TouchReaction::kMaxEntries) return false;
            // Each entry line overwrites the speaker, so the block keeps the last one.
            reaction.speaker = ParseDefinitionNumber(a) + numberOffset;
            reaction.entries[reaction.entryCount++] = TouchReactionEntry{b, c};
        }
        m_Reactions.push_back(reaction);
    }
    return true;
}

bool CTouchReactionList::_LoadObject(const std::string& picture, CGameState& state, const ObjectLoader& loader) {
    CTextReader reader;
    if (!reader.Load(picture)) return false;
    std::string a, b, c, d;
    bool inAnimation = false;
    // Lines before "#bg_bast_anime" are skipped; after it, the first "#anime_obj" decides the
    // result, and reaching the end of the file without one gives false.
    while (!reader.Scan4(a, b, c, d)) {
        if (!inAnimation) {
            inAnimation = a == "#bg_bast_anime";
            continue;
        }
        if (a != "#anime_obj") continue;
        int width = 0;
        int height = 0;
        // An empty loader counts as a failed load.
        if (!loader || !loader(b, width, height)) return false;
        state.SetValue(kObjectXValue, ParseDefinitionNumber(c));
        state.SetValue(kObjectYValue, ParseDefinitionNumber(d));
        state.SetValue(kObjectWidthValue, width);
        state.SetValue(kObjectHeightValue, height);
        return true;
    }
    return false;
}
