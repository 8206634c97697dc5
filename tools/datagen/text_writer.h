// Definition files as the game reads them: code page 932 with CR LF line ends.
#pragma once

#include <string_view>

#include "tools/datagen/archive_writer.h"

// Converts UTF-8 text to Shift-JIS and every lone LF to CR LF; false (and the
// text up to the first such character) when a character has no CP932 form.
bool BuildDefinitionText(std::string_view utf8, Bytes& out);
Bytes BuildDefinitionText(std::string_view utf8);
