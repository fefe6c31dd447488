// The frame window in charge of a window.
#ifndef KOR_FRAMELOOKUP_HPP
#define KOR_FRAMELOOKUP_HPP

#include "classlib/ihandle.hpp"
#include "classlib/iwindow.hpp"

// The preferred window when it is a frame window; else the nearest frame
// window among the start window and its parents, then among its owners.
// Only windows that have a window object count.
IWindow* findFrameWindow(const IWindowHandle& startHandle, const IWindowHandle& preferredHandle);

// Whether a window object is still the one that the class library has for
// the handle that it had: a window object that was deleted, or whose window
// was destroyed, is not. The object itself is not touched.
bool isWindowObjectOf(const IWindow* window, const IWindowHandle& handle);

#endif
