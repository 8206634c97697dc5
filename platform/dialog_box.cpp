#include "platform/dialog_box.h"

#include "platform/backend.h"
#include "platform/end_signals.h"
#include "platform/gtk/gtk_dialog_box.h"
#include "platform/headless/headless_dialog_box.h"

int DialogBoxIndirect(HWND owner, const SDialogTemplate& dialogTemplate, const DialogProcedure& procedure) {
    if (!procedure) return IDCANCEL;
    // The program is ending: the dialog is not shown, as an open one closes.
    if (IsEndSignalled()) return IDCANCEL;
    if (GetBackend().IsHeadless()) return GetHeadlessDialogs().Run(owner, dialogTemplate, procedure);
    return RunGtkDialog(owner, dialogTemplate, procedure);
}
