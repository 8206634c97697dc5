#include "platform/running_programs.h"

#include "platform/backend.h"
#include "platform/encoding.h"
#include "platform/gtk/x11_programs.h"

bool ActivateProgramWindow(const std::string& fileName) {
    if (GetBackend().IsHeadless() || fileName.empty()) return false;
    return ActivateX11ProgramWindow(SjisToUtf8(fileName));
}
