#include "transitions/white_flash_effect.h"

// The destination, already cut to the clip and the target, is what turns white.
void CWhiteFlashEffect::Compose(CSurfaceBase* target, CSurfaceBase*, CSurfaceBase*, RECT dst, RECT, RECT, RECT, int) {
    target->FillRect(RGB(255, 255, 255), dst.left, dst.top, dst.right, dst.bottom);
}
