/*
 * Sends message boxes and the folder chooser to the installed backend unless an end signal has
 * arrived. It also gives the fixed answers for boxes that nobody answers or that close without a
 * choice.
 */
#include "platform/dialogs.h"

#include "platform/backend.h"
#include "platform/end_signals.h"

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
    // The program is ending: nobody is left to answer.
    if (IsEndSignalled()) return CancelMessageBoxAnswer(type);
    // A null text or caption reaches the backend as an empty string.
    return GetBackend().ShowMessageBox(owner, text ? text : "", caption ? caption : "", type);
}

bool ChooseFolderDialog(HWND owner, const std::string& title, std::string& path) {
    if (IsEndSignalled()) return false;
    return GetBackend().ChooseFolder(owner, title, path);
}

int DefaultMessageBoxAnswer(UINT type) {
    // Only the button-set bits choose the answer: MB_YESNOCANCEL gives IDYES here but IDCANCEL
    // from CancelMessageBoxAnswer.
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

int CancelMessageBoxAnswer(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OK:
            return IDOK;
        case MB_YESNO:
            return IDNO;
        default:
            return IDCANCEL;
    }
}
