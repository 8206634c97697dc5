// File attributes that the host keeps in its own way: read-only is the absence
// of write permission, hidden is a name beginning with "." or one listed in the
// ".hidden" file of its folder (the list that desktop file managers honour).
#pragma once

#include <string>

#include "platform/wintypes.h"

inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
inline constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x04;

// Sets FILE_ATTRIBUTE_READONLY (write bits removed, or the owner's restored)
// and FILE_ATTRIBUTE_HIDDEN (the name added to or removed from its folder's
// ".hidden"; a name beginning with "." stays hidden). Other bits are ignored.
BOOL SetFileAttributesA(const char* path, DWORD attributes);

// FILE_ATTRIBUTE_HIDDEN when the host file at hostPath is hidden, else 0.
DWORD GetHostHiddenAttribute(const std::string& hostPath);
// A deleted file leaves its folder's ".hidden" list (and an emptied list goes),
// so that the folder can be removed once the rest is gone.
void ForgetHostHiddenName(const std::string& hostPath);
