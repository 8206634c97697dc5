// Touch reactions: the clickable parts of an event picture or a scene picture,
// read from a definition file in "res". Each block names a picture and up to
// four entries (speaker, text, voice) the scene plays when the player clicks it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <string>

class CGameState;
class CViewTable;

struct TouchReactionEntry {
    std::string text;
    std::string voice;
};

struct TouchReaction {
    static constexpr int kMaxEntries = 4;
    std::int32_t kind = 0;      // 1 an event picture ("#cg_click"), 0 a scene picture ("#sc_click")
    std::int32_t number = 0;
    std::string picture;
    std::int32_t speaker = 0;   // the number of the last entry line read
    int entryCount = 0;
    std::array<TouchReactionEntry, kMaxEntries> entries;
};

class CTouchReactionList {
public:
    // Save-state values the load sets: the kind of the last block, and the
    // position and size of an event picture's animated object.
    static constexpr int kKindValue = 14;
    static constexpr int kObjectXValue = 121;
    static constexpr int kObjectYValue = 122;
    static constexpr int kObjectWidthValue = 123;
    static constexpr int kObjectHeightValue = 124;

    // Loads the named animated object; true with its size when it loads.
    using ObjectLoader = std::function<bool(const std::string& name, int& width, int& height)>;

    // Replaces the reactions by those of the definition file at path; every
    // picture named is marked viewed. Event-picture reactions also need the
    // animated object their picture names ("#bg_bast_anime" then "#anime_obj",
    // name, x, y), which loader must load. False (and no reactions) when the
    // file does not open, holds no block, a line is out of place, or the object
    // is missing.
    bool Load(const std::string& path, CViewTable& views, CGameState& state, const ObjectLoader& loader);
    void Clear() { m_Reactions.clear(); }

    // The definition path of the last load, kept so a restored game can reload it.
    const std::string& GetPath() const { return m_Path; }
    const std::list<TouchReaction>& GetReactions() const { return m_Reactions; }
    bool IsEmpty() const { return m_Reactions.empty(); }

private:
    bool _Parse(const std::string& path, CViewTable& views, CGameState& state);
    bool _LoadObject(const std::string& picture, CGameState& state, const ObjectLoader& loader);

    std::string m_Path;
    std::list<TouchReaction> m_Reactions;
};
