/*
 * Builds a black rectangle image, sets its alpha and places it.
 */
#include "screens/dic_backdrop.h"

bool CDicBackdrop::Make(int x, int y, int width, int height) {
    if (!CreateImage(width, height)) return false;
    FillImage(0);
    SetPosition(x, y);
    SetAlpha(kAlpha);
    return true;
}
