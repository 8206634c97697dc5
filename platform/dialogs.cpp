#include "platform/dialogs.h"

#include "platform/backend.h"

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    return GetBackend().ShowMessageBox(owner, text ? text : "", caption ? caption : "", type);
}

bool ChooseFolderDialog(HWND owner, const std::string& title, std::string& path) {
    return GetBackend().ChooseFolder(owner, title, path);
}

int DefaultMessageBoxAnswer(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return IDYES;
        case MB_RETRYCANCEL:
            return IDRETRY;
        default:
            return IDOK;
    }
}
