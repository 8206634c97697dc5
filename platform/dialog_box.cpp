#include "platform/dialog_box.h"

#include "platform/backend.h"
#include "platform/gtk/gtk_dialog_box.h"
#include "platform/headless/headless_dialog_box.h"

int DialogBoxIndirect(HWND owner, const SDialogTemplate& dialogTemplate, const DialogProcedure& procedure) {
    if (!procedure) return IDCANCEL;
    if (GetBackend().IsHeadless()) return GetHeadlessDialogs().Run(owner, dialogTemplate, procedure);
    return RunGtkDialog(owner, dialogTemplate, procedure);
}
