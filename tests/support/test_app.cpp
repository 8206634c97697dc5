/*
 * Pumps messages for tests and resets or reaches the headless window system.
 */
#include "tests/support/test_app.h"

#include "platform/direct_draw.h"
#include "platform/window.h"

bool CTestApp::PumpAll(int limit) {
    bool going = true;
    for (int i = 0; i < limit; ++i) {
        going = PumpMessage();
        MSG m;
        // The peek leaves the message queued for the next pump.
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE)) break;
    }
    return going;
}

void ResetHeadlessDisplay() {
    ResetDisplay();
    ResetWindowSystem();
}

CHeadlessWindowSystem& Headless() { return *GetHeadlessWindowSystem(); }
