// The message history: every message the story shows, kept for the whole run
// in the order it was added and read back by index from the newest (index 0).
// One history serves the whole process (Global); the day schedule and the
// replay pages empty it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TextHistoryRecord {
    static constexpr std::size_t kVoiceSize = 64;
    static constexpr std::size_t kTextSize = 256;
    std::array<char, kVoiceSize> voice{};  // NUL-terminated; empty for none
    std::int32_t speaker = 0;
    std::array<char, kTextSize> text{};    // NUL-terminated
    std::int32_t pan = 0;                  // the message's pan code
    std::int32_t volume = 0;               // voice volume factor, percent

    // Bounded copies: a longer text is cut before its last whole character.
    void SetVoice(std::string_view value);
    void SetText(std::string_view value);
    std::string GetVoice() const { return voice.data(); }
    std::string GetText() const { return text.data(); }
};

class CTextHistory {
public:
    static CTextHistory& Global();

    // Each returns the new record count.
    int Add(const TextHistoryRecord& record);
    int Add(std::int32_t speaker, std::string_view text, std::string_view voice, std::int32_t pan = 0,
            std::int32_t volume = 0);
    int Add(std::int32_t speaker, std::string_view text) { return Add(speaker, text, {}); }
    int Add(std::string_view text) { return Add(0, text, {}); }

    // Index 0 is the newest; false outside the records.
    bool Get(int index, std::int32_t& speaker, std::string& text, std::string& voice) const;
    bool GetFull(int index, TextHistoryRecord& out) const;
    std::string GetText(int index) const;
    const TextHistoryRecord* Find(int index) const;

    int GetCount() const { return static_cast<int>(m_Records.size()); }
    // Deletes every record and sets the read position to 0.
    void Clear();
    int GetPosition() const { return m_Position; }
    void SetPosition(int position) { m_Position = position; }

private:
    std::vector<TextHistoryRecord> m_Records;  // oldest first
    int m_Position = 0;
};
