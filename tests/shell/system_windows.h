// Whether the system can make windows of its own (HWNDs): the forwarding
// of file names on Windows is a hidden window. Wine without a display and
// without its null graphics driver makes none; the offscreen Qt platform
// needs none, so the rest of the shell tests run there all the same.
#pragma once

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace fundo::testing {

inline bool SystemMakesWindows() {
#ifdef _WIN32
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) {
        return false;
    }
    ::DestroyWindow(window);
#endif
    return true;
}

}  // namespace fundo::testing

#define FUNDO_SKIP_WITHOUT_SYSTEM_WINDOWS()                                                           \
    do {                                                                                              \
        if (!fundo::testing::SystemMakesWindows()) {                                                  \
            QSKIP("this system makes no windows of its own (wine without a display or null driver)"); \
        }                                                                                             \
    } while (false)
