#include "transitions/white_flash_effect.h"

// The whole target turns white, not only the destination.
void CWhiteFlashEffect::Compose(CSurfaceBase* target, CSurfaceBase*, CSurfaceBase*, RECT, RECT, RECT, RECT, int) {
    target->Fill(RGB(255, 255, 255));
}
