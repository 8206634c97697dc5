// An application for tests: runs its body on the calling thread over a fresh
// headless window system, with the test's code as its main routine.
#pragma once

#include <functional>

#include "engine/app_base.h"
#include "platform/headless/headless_window_system.h"

class CTestApp : public CAppBase {
public:
    explicit CTestApp(std::function<void(CTestApp&)> main = {}) : m_Body(std::move(main)) {}
    void Main() override {
        if (m_Body) m_Body(*this);
    }
    // Pumps until the queue is empty (at most limit pumps); returns the last pump's answer.
    bool PumpAll(int limit = 100);

private:
    std::function<void(CTestApp&)> m_Body;
};

// Starts a test with a new headless window system and display.
void ResetHeadlessDisplay();
// The headless window system (after ResetHeadlessDisplay).
CHeadlessWindowSystem& Headless();
