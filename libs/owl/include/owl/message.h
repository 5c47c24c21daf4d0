// The message record that response functions receive.
#pragma once

#include "windows.h"

namespace owl {

struct TMessage {
    HWND Receiver;
    UINT Message;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result;
};
using RTMessage = TMessage&;

// The notification code of a WM_COMMAND from a control: the high word of the long parameter.
inline WORD NotifyCode(const TMessage& msg)
{
    return HIWORD(msg.LParam);
}

}  // namespace owl
