// Messages: synchronous delivery to window procedures and default processing.
#include "hostwin_private.hpp"

extern "C" {

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC procedure = 0;
    if (!hostwin::windowProcedure(hWnd, &procedure))
        return hostwin::fail(ERROR_INVALID_WINDOW_HANDLE, LRESULT(0));
    // Called without the lock: the procedure may do anything, on any thread.
    if (!procedure)
        return DefWindowProcA(hWnd, Msg, wParam, lParam);
    return procedure(hWnd, Msg, wParam, lParam);
}

LRESULT WINAPI CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    switch (Msg) {
    case WM_NCCREATE:
        return TRUE;
    case WM_HELP: {
        // Help goes up: from a child to its parent, from an owned window to its owner.
        HWND parent = GetParent(hWnd);
        if (!parent)
            parent = GetWindow(hWnd, GW_OWNER);
        if (parent)
            SendMessageA(parent, WM_HELP, wParam, lParam);
        return 0;
    }
    default:
        return 0;
    }
}

}  // extern "C"
