/*
 * Finds the frame window object responsible for a window handle: the preferred one if it is a
 * frame window, else the nearest among the start window and its parents, then among its owners.
 * Null means none was found.
 */
#include "iframelk.hpp"

namespace {

IWindow* frameObjectFor(HWND handle)
{
    IWindow* window = IWindow::windowWithHandle(handle);
    return window && window->isFrameWindow() ? window : 0;
}

}  // namespace

IWindow* findFrameWindow(const IWindowHandle& startHandle, const IWindowHandle& preferredHandle)
{
    if (preferredHandle.isValid()) {
        if (IWindow* preferred = frameObjectFor(preferredHandle))
            return preferred;
    }
    HWND start = startHandle;
    if (start == 0)
        return 0;
    HWND desktop = GetDesktopWindow();
    for (HWND current = start; current != 0 && current != desktop; current = GetParent(current)) {
        if (IWindow* frame = frameObjectFor(current))
            return frame;
    }
    // The owners of the start window itself, not of where the parents ended.
    for (HWND current = GetWindow(start, GW_OWNER); current != 0 && current != desktop;
         current = GetWindow(current, GW_OWNER)) {
        if (IWindow* frame = frameObjectFor(current))
            return frame;
    }
    return 0;
}

// Compares addresses without reading through the pointer, so it can be asked about a window that
// may have been deleted meanwhile.
bool isWindowObjectOf(const IWindow* window, const IWindowHandle& handle)
{
    return handle.isValid() && IWindow::windowWithHandle(handle) == window;
}
