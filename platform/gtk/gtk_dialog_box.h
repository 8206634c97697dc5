// The desktop implementation of dialog_box.h: a modal GTK window laid out from
// the template's dialog units. Also where the desktop's modal boxes give way
// to an end signal.
#pragma once

#include "platform/dialog_box.h"

int RunGtkDialog(HWND owner, const SDialogTemplate& dialogTemplate, const DialogProcedure& procedure);

// Makes the GTK thread watch for end signals (platform/end_signals.h), once
// they are caught: when one arrives, every open modal box closes as its
// Cancel or No (message boxes, choosers, the dialogs above), and boxes that
// open while the program ends close the same way. Called before each box.
void CloseGtkBoxesOnEndSignal();
