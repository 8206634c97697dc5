// What the framework's per-thread registry needs of an application skeleton:
// the window it runs. The skeleton with its window thread builds on this.
#pragma once

#include "platform/wintypes.h"

namespace trevlin {

class CAppBase {
public:
    virtual ~CAppBase() = default;
    // The application's window; null while it has none.
    virtual HWND GetHWnd() const = 0;
};

}  // namespace trevlin
