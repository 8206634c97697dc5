// The two dictionary readers on any text: the contents list and the word list.
#include <cstdint>

#include "engine/text_reader.h"
#include "screens/dic_entries.h"

// Feeds the same bytes to both readers, reassigning the reader in between. It traps on any entry
// whose tab exceeds 9, whose page or picture is below -1, or whose text exceeds its length limit.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CTextReader reader;
    reader.Assign(data, size);
    const auto contents = ReadDicContents(reader);
    for (const CDicContentsEntry& e : contents)
        if (e.m_Tab > 9 || e.m_Page < -1 || e.m_Text.size() > kDicMaxTitle) __builtin_trap();
    reader.Assign(data, size);
    const auto words = ReadDicWords(reader);
    for (const CDicWordEntry& e : words)
        if (e.m_Tab > 9 || e.m_Picture < -1 || e.m_Body.size() > CDicWordEntry::kMaxBody ||
            e.m_Title.size() > kDicMaxTitle)
            __builtin_trap();
    return 0;
}
