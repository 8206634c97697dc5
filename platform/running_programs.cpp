/*
 * Converts the Shift-JIS name to UTF-8 for the backend; an empty name fails at once.
 */
#include "platform/running_programs.h"

#include "platform/backend.h"
#include "platform/encoding.h"

bool ActivateProgramWindow(const std::string& fileName) {
    if (fileName.empty()) return false;
    return GetBackend().ActivateProgramWindow(SjisToUtf8(fileName));
}
