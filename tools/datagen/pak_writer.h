// Writers of the updater's packed formats: packed blocks (a zlib stream, the
// length as u32, the head scrambled as the tool unscrambles it), ".pak" archives
// ("CHZURCHC1T", the index of masked entries, the blocks), single ".pak" files
// ("WWJLSINT9U", the replaced file's name, its masked block) and the settings
// file "cfg\init.ini" (key,value lines).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/datagen/archive_writer.h"

Bytes BuildPackedBlock(const Bytes& data, int level = 9);

struct SPakMember {
    std::string name;  // Shift-JIS, relative to the archive's folder, '\' separators
    Bytes data;
};
// Refuses (empty result) names over 259 bytes.
Bytes BuildPakArchive(const std::vector<SPakMember>& members);
// name: the replaced file's "base.ext" (Shift-JIS, at most 259 bytes).
Bytes BuildPakSingle(const std::string& name, const Bytes& data);
// The single packed file's name for "base.ext": base, then "%d" of each
// extension byte as a signed value, then ".pak".
std::string PakSingleName(const std::string& fileName);

// "key,value" lines with CR LF, in the order given.
std::string BuildInitIni(const std::vector<std::pair<std::string, std::string>>& settings);
