// The desktop implementation of dialog_box.h: a modal GTK window laid out from
// the template's dialog units.
#pragma once

#include "platform/dialog_box.h"

int RunGtkDialog(HWND owner, const SDialogTemplate& dialogTemplate, const DialogProcedure& procedure);
