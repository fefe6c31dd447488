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
        // Creation goes on only with a creation record to take the name from.
        return lParam ? TRUE : FALSE;
    case WM_HELP: {
        // Help goes up to the window GetParent names: a child's parent or a
        // popup's owner; an overlapped window's owner is not asked. The parent
        // gets a full-sized copy of the record, not the sender's own.
        HWND parent = GetParent(hWnd);
        if (parent && lParam) {
            HELPINFO copy = *reinterpret_cast<const HELPINFO*>(lParam);
            copy.cbSize = sizeof copy;
            SendMessageA(parent, WM_HELP, wParam, reinterpret_cast<LPARAM>(&copy));
        }
        return 0;
    }
    default:
        return 0;
    }
}

}  // extern "C"
