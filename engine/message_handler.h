// A receiver of window messages; non-zero from OnMessage consumes the message.
#pragma once

#include "platform/wintypes.h"

class CMessageHandler {
public:
    virtual ~CMessageHandler() = default;
    virtual LRESULT OnMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;
};
