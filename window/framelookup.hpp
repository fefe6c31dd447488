// The frame window in charge of a window.
#ifndef KOR_FRAMELOOKUP_HPP
#define KOR_FRAMELOOKUP_HPP

#include "classlib/ihandle.hpp"
#include "classlib/iwindow.hpp"

// The preferred window when it is a frame window; else the nearest frame
// window among the start window and its parents, then among its owners.
// Only windows that have a window object count.
IWindow* findFrameWindow(const IWindowHandle& startHandle, const IWindowHandle& preferredHandle);

// Sends an event to a frame window and answers whether the frame window is
// still there once it has answered: its answer may delete the window object
// or destroy its window. It is still there when the class library still
// has that object for the handle that it had; nothing of it is read after
// the send.
bool askFrame(IWindow& frame, unsigned long eventId, const IEventData& parameter1, const IEventData& parameter2,
              IEventReply& reply);

#endif
